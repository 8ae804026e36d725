/*
 * Loads the ball's resources, finds its parts and hands one fixed burst to the shared start step,
 * which needs findParts first.
 */
#include "pieces/toplar_glow.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite_renderer.h"

void ToplarGlow::Start() {
    auto& res = engine().resources();
    patlayanTopParticle = res.load<eng::Template>("ExpoTopPatlama");
    CrushSound_ = res.load<eng::AudioClip>("Music/crush2");
    findParts();
    startBall(res.load<eng::Template>("TopPatlama5"));
}
