// Scene-file fields of the drawing and animation components. Their data sits behind setters
// (game code changes it at run time), so each field reads its value and hands it to the setter.
#include "engine/graphics_types.h"

#include <type_traits>

#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "engine/type_registry.h"

namespace eng {
namespace {

// A field read with the codec of the setter's value type and passed to the setter.
template <class C, class T>
void setterField(TypeBuilder<C>& type, const std::string& name, void (C::*set)(T)) {
    using Value = std::decay_t<T>;
    type.fieldFn(name, FieldCodec<Value>::name(), [set](C& c, const Json& j, LoadContext& ctx) {
        Value value{};
        FieldCodec<Value>::read(j, value, ctx);
        (c.*set)(std::move(value));
    });
}

}  // namespace

SortingLayer readSortingLayer(const Json& j, LoadContext& ctx) {
    const std::string name = readFieldValue<std::string>(j, ctx);
    const auto layer = sortingLayerNamed(name);
    if (!layer) ctx.fail("unknown sorting layer '" + name + "' (Background, Default, Foreground)");
    return *layer;
}

void registerGraphicsTypes(TypeRegistry& registry) {
    auto sprite = registry.add<SpriteRenderer>("SpriteRenderer");
    setterField(sprite, "sprite", &SpriteRenderer::setSprite);
    setterField(sprite, "color", &SpriteRenderer::setColor);
    setterField(sprite, "size", &SpriteRenderer::setSize);
    sprite.fieldFn("sortingLayer", "sorting layer name", [](SpriteRenderer& r, const Json& j, LoadContext& ctx) {
        r.setSortingLayer(readSortingLayer(j, ctx));
    });
    setterField(sprite, "sortingOrder", &SpriteRenderer::setSortingOrder);
    setterField(sprite, "material", &SpriteRenderer::setMaterial);
    setterField(sprite, "flipX", &SpriteRenderer::setFlipX);
    setterField(sprite, "flipY", &SpriteRenderer::setFlipY);

    auto animator = registry.add<Animator>("Animator");
    setterField(animator, "animations", &Animator::setAnimations);
}

}  // namespace eng
