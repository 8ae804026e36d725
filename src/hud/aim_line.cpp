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

// The nearest edge of a ball still in play under `group`, from `from`, in world units.
void nearestBall(const eng::GameObject& group, eng::Vec3 from, float& best) {
    for (auto& child : group.children()) {
        if (!child->activeSelf()) continue;
        const auto* sprite = child->getComponent<eng::SpriteRenderer>();
        if (sprite && sprite->enabled() && child->getComponent<eng::CircleCollider>()) {
            const float radius = sprite->size().x * std::fabs(child->lossyScale().x) / 2;
            best = std::min(best, (child->position() - from).length() - radius);
        }
        nearestBall(*child, from, best);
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
    float best = kNoBall;
    if (const eng::GameObject* areas = engine().find("Alanlar"))
        nearestBall(*areas, gameObject().position(), best);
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
