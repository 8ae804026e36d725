/*
 * Tints a burst by walking its object tree and letting each marker recolour the particles and
 * sprite on its own object, working from the ball's colour and not the current tint.
 */
#include "pieces/takes_ball_colour.h"

#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"

namespace {
eng::Color lifted(eng::Color c, float toWhite, float alpha) {
    const eng::Color white{1, 1, 1, 1};
    // Half way to white turns red (1,0,0) into (1,0.5,0.5); alpha is then replaced, not blended.
    eng::Color out = eng::lerpColor(c, white, toWhite);
    out.a = alpha;
    return out;
}
}  // namespace

void TakesBallColour::paint(eng::GameObject& burst, eng::Color ball) {
    for (auto& c : burst.components())
        if (auto* marked = dynamic_cast<TakesBallColour*>(c.get())) marked->apply(ball);
    for (auto& child : burst.children()) paint(*child, ball);
}

void TakesBallColour::apply(eng::Color ball) {
    if (auto* particles = getComponent<eng::ParticleSystem>()) {
        eng::ParticleSettings& s = particles->settings();
        s.startColor = lifted(ball, toWhite, s.startColor.a);
        // startColor has been overwritten by now, but its alpha is still the template's, so it can
        // stand in when there is no second colour.
        s.startColor2 = lifted(ball, toWhite2.value_or(toWhite),
                               s.startColor2 ? s.startColor2->a : s.startColor.a);
    }
    if (auto* sprite = getComponent<eng::SpriteRenderer>())
        sprite->setColor(lifted(ball, toWhite, sprite->color().a));
}
