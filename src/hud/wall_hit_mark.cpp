/*
 * Start builds four hidden drawings once; Update then watches the recorded loss cause until it
 * names a wall with a known shape. From that frame show() places the pair that fits, two lines for
 * a straight wall or two pictures for a ball, and setStrength() fades them by age_. When the time
 * is up the component hides the drawings and switches itself off, so it marks one loss in its
 * life.
 */
#include "hud/wall_hit_mark.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "level/loss_cause.h"
#include "services/motion.h"

namespace {
constexpr float kShownFor = 0.5f;  // real seconds
constexpr float kPulses = 2;
constexpr eng::Color kWarning{1, 0.24f, 0.2f, 1};
constexpr eng::Color kHot{1, 0.85f, 0.55f, 1};
constexpr float kGlowWidth = 0.85f, kCoreWidth = 0.24f;  // world units
constexpr float kRingReach = 2.3f, kHaloReach = 3.4f;    // times the ball's drawn radius

eng::Color withAlpha(eng::Color c, float a) {
    c.a = a;
    return c;
}
}  // namespace

void WallHitMark::Start() {
    auto line = [this](const char* name, float width, int order) {
        auto* drawing =
            engine().createObject(name, &gameObject())->addComponent<eng::LineRenderer>();
        drawing->setPositionCount(2);
        drawing->setWidths(width, width);
        // The end points given in show() are world positions, so the line must not be shifted by
        // this object's own transform.
        drawing->setUseWorldSpace(true);
        drawing->setSortingLayer(eng::SortingLayer::Overlay);
        drawing->setSortingOrder(order);
        drawing->setEnabled(false);
        return drawing;
    };
    auto picture = [this](const char* name, const char* sprite, int order) {
        auto* drawing =
            engine().createObject(name, &gameObject())->addComponent<eng::SpriteRenderer>();
        drawing->setSprite(engine().resources().load<eng::Sprite>(sprite));
        drawing->setSortingLayer(eng::SortingLayer::Overlay);
        drawing->setSortingOrder(order);
        drawing->setEnabled(false);
        return drawing;
    };
    glow_ = line("Glow", kGlowWidth, 0);
    core_ = line("Core", kCoreWidth, 1);
    halo_ = picture("Halo", "Sprites/Particle", 0);
    ring_ = picture("Ring", "Sprites/Pulse", 1);
}

void WallHitMark::show() {
    const auto& wall = struckWall();
    if (!wall) return;
    steady_ = reducedMotion(engine());
    if (wall->line) {
        for (eng::LineRenderer* drawing : {glow_.get(), core_.get()}) {
            drawing->setPosition(0, wall->from);
            drawing->setPosition(1, wall->to);
            drawing->setEnabled(true);
        }
    } else {
        ring_->gameObject().setPosition(wall->centre);
        halo_->gameObject().setPosition(wall->centre);
        // The size is a full width, hence the doubling: a ball of radius 1 gets a ring 4.6 units
        // across and a halo 6.8 across.
        ring_->setSize({kRingReach * wall->radius * 2, kRingReach * wall->radius * 2});
        halo_->setSize({kHaloReach * wall->radius * 2, kHaloReach * wall->radius * 2});
        ring_->setEnabled(true);
        halo_->setEnabled(true);
    }
}

// Colours all four drawings, whichever pair is showing; the other pair stays disabled, so its
// colour does not matter.
void WallHitMark::setStrength(float s) {
    glow_->setColors(withAlpha(kWarning, 0.55f * s), withAlpha(kWarning, 0.55f * s));
    core_->setColors(withAlpha(kHot, s), withAlpha(kHot, s));
    ring_->setColor(withAlpha(kWarning, s));
    halo_->setColor(withAlpha(kWarning, 0.7f * s));
}

// The frame that finds the loss leaves age_ at 0, so the mark is first drawn at full strength.
// Later frames add unscaled time, because the loss slows the time scale and would otherwise
// stretch the mark.
void WallHitMark::Update() {
    if (!shown_) {
        if (lossCause() != LossCause::Wall || !struckWall()) return;
        shown_ = true;
        show();
    } else {
        age_ += engine().unscaledDeltaTime();
    }
    if (age_ >= kShownFor) {
        glow_->setEnabled(false);
        core_->setEnabled(false);
        ring_->setEnabled(false);
        halo_->setEnabled(false);
        setEnabled(false);
        return;
    }
    // Full at once, then two beats that fade; steady and full under reduced motion.
    const float u = age_ / kShownFor;
    // With two pulses, u = 0 gives strength 1, u = 0.25 (0.125 s) drops to 0.45 * 0.875 = about
    // 0.39, u = 0.5 is back up at 0.75, and the end nears 0.5 before the drawings go off.
    const float beat = 0.5f + 0.5f * std::cos(2 * eng::kPi * kPulses * u);
    setStrength(steady_ ? 1.0f : (0.45f + 0.55f * beat) * (1 - 0.5f * u));
}
