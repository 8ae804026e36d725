// Scene-file fields of the sprite drawing and the camera. The sprite's data sits behind setters
// (game code changes it at run time), so each field reads its value and hands it to the setter.
#include "engine/graphics/types.h"

#include "engine/core/type_registry.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/graphics/view_cover.h"

namespace eng {

// Turns the text of a scene field into a layer through sortingLayerNamed, whose match is exact, so
// "overlay" in lower case is refused.
SortingLayer readSortingLayer(const Json& j, LoadContext& ctx) {
    const std::string name = readFieldValue<std::string>(j, ctx);
    const auto layer = sortingLayerNamed(name);
    if (!layer)
        ctx.fail("unknown sorting layer '" + name + "' (Background, Default, Foreground, Overlay)");
    // Dereferencing an empty optional is undefined, so this line counts on fail not returning.
    return *layer;
}

// The quoted names are the keys scene files use, so changing one here breaks the files that hold
// it.
void registerGraphicsTypes(TypeRegistry& registry) {
    auto sprite = registry.add<SpriteRenderer>("SpriteRenderer");
    sprite.setter("sprite", &SpriteRenderer::setSprite);
    sprite.setter("color", &SpriteRenderer::setColor);
    sprite.setter("size", &SpriteRenderer::setSize);
    sprite.fieldFn("sortingLayer", "sorting layer name",
                   [](SpriteRenderer& r, const Json& j, LoadContext& ctx) {
                       r.setSortingLayer(readSortingLayer(j, ctx));
                   });
    sprite.setter("sortingOrder", &SpriteRenderer::setSortingOrder);
    sprite.setter("material", &SpriteRenderer::setMaterial);
    sprite.setter("flipX", &SpriteRenderer::setFlipX);
    sprite.setter("flipY", &SpriteRenderer::setFlipY);

    // Both camera fields are bound straight to their members, with no setter between.
    registry.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
    // Takes no fields, since its only setting is the scale its object has at Start.
    registry.add<CoverView>("CoverView");
    registry.add<TrailRenderer>("TrailRenderer")
        .fieldFn("time", "seconds",
                 [](TrailRenderer& t, const Json& j, LoadContext& ctx) {
                     const float seconds = readFieldValue<float>(j, ctx);
                     // Written as a negated range so that NaN, which fails every comparison, is
                     // refused too. 0.12 and 10 pass, 0 and 10.5 do not.
                     if (!(seconds > 0 && seconds <= 10))
                         ctx.fail("expected seconds above 0, up to 10, got " + j.dump());
                     t.time = seconds;
                 })
        .fieldFn("minVertexDistance", "world units",
                 [](TrailRenderer& t, const Json& j, LoadContext& ctx) {
                     const float d = readFieldValue<float>(j, ctx);
                     // Negated for NaN as well. Zero is allowed: record() then adds a place at
                     // every update, even while the object stands still, because a distance of 0
                     // meets the minimum.
                     if (!(d >= 0)) ctx.fail("expected a distance of 0 or more, got " + j.dump());
                     t.minVertexDistance = d;
                 })
        .field("linger", &TrailRenderer::linger);
}

}  // namespace eng
