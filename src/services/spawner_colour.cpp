/*
 * Walks an effect's object tree and recolours each marked part from the spawner's colour, blended
 * towards white.
 */
#include "services/spawner_colour.h"

#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"

namespace {
eng::Color lifted(eng::Color c, float toWhite, float alpha) {
    const eng::Color white{1, 1, 1, 1};
    eng::Color out = eng::lerpColor(c, white, toWhite);
    // Set after the blend, so the part's own alpha replaces whatever the blend gave.
    out.a = alpha;
    return out;
}
}  // namespace

void TakesSpawnerColour::paint(eng::GameObject& effect, eng::Color spawner) {
    for (auto& c : effect.components())
        if (auto* marked = dynamic_cast<TakesSpawnerColour*>(c.get())) marked->apply(spawner);
    for (auto& child : effect.children()) paint(*child, spawner);
}

void TakesSpawnerColour::apply(eng::Color spawner) {
    if (auto* particles = getComponent<eng::ParticleSystem>()) {
        eng::ParticleSettings& s = particles->settings();
        s.startColor = lifted(spawner, toWhite, s.startColor.a);
        // Without its own `toWhite2` the second colour is lifted as far as the first. Where the
        // template has no second colour, the first one's alpha is used, which the step above left
        // unchanged.
        s.startColor2 = lifted(spawner, toWhite2.value_or(toWhite),
                               s.startColor2 ? s.startColor2->a : s.startColor.a);
    }
    if (auto* sprite = getComponent<eng::SpriteRenderer>())
        sprite->setColor(lifted(spawner, toWhite, sprite->color().a));
}
