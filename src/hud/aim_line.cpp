#include "hud/aim_line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "level/game_manager.h"
#include "services/motion.h"

namespace {
constexpr const char* kAimLineOff = "AimLineOff";
constexpr float kStartAlpha = 0.6f, kEndAlpha = 0.15f;
constexpr float kFadeIn = 0.25f;   // seconds
constexpr float kShortOf = 0.3f;   // world units left between its end and the nearest ball
constexpr float kShortest = 0.4f;  // world units: a ring close round the launcher still gets this
constexpr float kWidth = 0.13f;    // launcher units
constexpr float kNoBall = 1e9f;

// Every ball under `group` (an object with a sprite and a circle collider), shown or not.
void collectBalls(eng::GameObject& group, std::vector<AimLine::Ball>& out) {
    for (auto& child : group.children()) {
        auto* sprite = child->getComponent<eng::SpriteRenderer>();
        auto* collider = child->getComponent<eng::CircleCollider>();
        if (sprite && collider) out.push_back({child.get(), sprite, collider});
        collectBalls(*child, out);
    }
}
}  // namespace

void AimLine::Start() {
    line_ = &requireComponent<eng::LineRenderer>();
    line_->setEnabled(false);
    line_->setPositionCount(2);
    if (engine().prefs().getInt(kAimLineOff) == 1) {
        setEnabled(false);
        return;
    }
    const eng::GameObject* launcher = gameObject().parent();
    const auto* picture = launcher ? launcher->getComponent<eng::SpriteRenderer>() : nullptr;
    colour_ = picture ? picture->color() : eng::Color{1, 1, 1, 1};
}

std::optional<float> AimLine::reach() const {
    // The level's balls are found once (finding them by name and component walks the scene,
    // every frame); the areas gain none while the level plays.
    if (!areas_ || !areas_->activeInHierarchy()) {
        areas_ = engine().find("Alanlar");
        balls_.clear();
        if (areas_) collectBalls(*areas_, balls_);
    }
    const eng::Vec3 from = gameObject().position();
    float best = kNoBall;
    for (const Ball& b : balls_) {
        // Still in play: shown, its sprite on, its collider there.
        const eng::GameObject* ball = b.object.get();
        const eng::SpriteRenderer* sprite = b.sprite.get();
        if (!ball || !sprite || !b.collider || !ball->activeInHierarchy() || !sprite->enabled())
            continue;
        const float radius = sprite->size().x * std::fabs(ball->lossyScale().x) / 2;
        best = std::min(best, (ball->position() - from).length() - radius);
    }
    if (best >= kNoBall) return std::nullopt;
    return best - kShortOf;
}

void AimLine::Update() {
    if (!shown_) {
        if (!GameManager::GamePlaying) return;
        shown_ = true;
        fade_ = reducedMotion(engine()) ? 1.0f : 0.0f;
    }
    fade_ = std::min(1.0f, fade_ + engine().unscaledDeltaTime() / kFadeIn);
    // With no ball left to aim at there is no ring to reach.
    const std::optional<float> far = reach();
    line_->setEnabled(far.has_value());
    if (!far) return;
    // Local units: the line turns and scales with the launcher.
    const float scale = std::max(std::fabs(gameObject().lossyScale().x), 1e-3f);
    const float end = std::max(*far / scale, muzzle + kShortest / scale);
    line_->setPosition(0, {muzzle, 0, 0});
    line_->setPosition(1, {end, 0, 0});
    line_->setWidths(kWidth, kWidth);
    eng::Color start = colour_, tip = colour_;
    start.a = kStartAlpha * fade_;
    tip.a = kEndAlpha * fade_;
    line_->setColors(start, tip);
}
