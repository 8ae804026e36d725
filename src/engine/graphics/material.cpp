// Material files, read key by key through the same field codecs scene files use, so a bad value
// reads the same way there and here; and the small colour helpers drawing code shares.
#include "engine/graphics/material.h"

#include <fstream>
#include <utility>

#include "engine/base/load_error.h"
#include "engine/core/field_codec.h"

namespace eng {
namespace {

// Where a codec stands while it reads one key of a material file.
class MaterialKeyContext : public LoadContext {
public:
    MaterialKeyContext(std::string where, Resources& resources)
        : where_(std::move(where)), resources_(resources) {}
    // Throws and never returns, so callers need no way out of their own: readBlending leaves `out`
    // unset once it gets here. The message is prefixed with the file and key in `where_`.
    [[noreturn]] void fail(const std::string& what) const override {
        throw LoadError(where_ + ": " + what);
    }
    GameObject* resolve(const std::string&) const override {
        throw LoadError(where_ + ": a material cannot refer to scene objects");
    }
    Resources& resources() const override { return resources_; }

private:
    std::string where_;
    // Held by reference, so a context must not outlive the resources it was given; load makes a
    // fresh one on the stack for each key.
    Resources& resources_;
};

// Compares the JSON value itself, so the match is case sensitive and a value that is no string
// fails too.
void readBlending(const Json& j, BlendMode& out, const LoadContext& ctx) {
    if (j == "normal") {
        out = BlendMode::Normal;
    } else if (j == "additive") {
        out = BlendMode::Additive;
    } else {
        ctx.fail("unknown blending " + brief(j) + " (expected \"normal\" or \"additive\")");
    }
}

void checkColor(Color c, const LoadContext& ctx) {
    for (float v : {c.r, c.g, c.b, c.a})
        if (v < 0 || v > 1) ctx.fail("colour channels run from 0 to 1");
}

}  // namespace

// Leaves `path` and `file` empty and intensity at 1, so tint() gives back exactly `color`. The
// range check that load makes is not applied here.
std::shared_ptr<Material> Material::plain(Color color, BlendMode blending) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->blending = blending;
    return m;
}

std::shared_ptr<Material> ResourceKind<Material>::load(const std::string& file,
                                                       const std::string& path,
                                                       Resources& resources) {
    const Json json = readJsonFile(file, "material");
    if (!json.is_object())
        throw LoadError(file + ": a material holds {\"picture\": ..., \"color\": ..., ...}");
    auto m = std::make_shared<Material>();
    m->path = path;
    m->file = file;
    // Only keys present in the file are visited; an absent one keeps the default set in Material.
    for (auto& [key, value] : json.items()) {
        MaterialKeyContext ctx(file + ": key '" + key + "'", resources);
        if (key == "picture") {
            // Null is turned away before the codec sees it; plain colour is asked for by leaving
            // the key out.
            if (value.is_null()) ctx.fail("expected a sprite resource path");
            FieldCodec<std::shared_ptr<Sprite>>::read(value, m->picture, ctx);
        } else if (key == "color") {
            FieldCodec<Color>::read(value, m->color, ctx);
            // The limit of 1 holds for the stored colour only. Intensity has no upper limit, so a
            // red of 0.5 at intensity 4 tints with 2.
            checkColor(m->color, ctx);
        } else if (key == "blending") {
            readBlending(value, m->blending, ctx);
        } else if (key == "tiling") {
            FieldCodec<Vec2>::read(value, m->tiling, ctx);
            // Written as a negated comparison so that a NaN would fail as well as zero and
            // negative values.
            if (!(m->tiling.x > 0) || !(m->tiling.y > 0)) ctx.fail("tiling must be above 0");
        } else if (key == "intensity") {
            FieldCodec<float>::read(value, m->intensity, ctx);
            if (!(m->intensity >= 0)) ctx.fail("intensity must be at least 0");
        } else {
            ctx.fail("unknown key (expected picture, color, blending, tiling, intensity)");
        }
    }
    return m;
}

// Sets how and where the batch is drawn but not its colour: the caller works the material's tint
// into the colours of the quads it adds, as ParticleSystem::appendGeometry does.
DrawBatch batchFor(const Material* material, SortingLayer layer, int order) {
    DrawBatch batch;
    if (material) {
        batch.texture = material->textureFile();
        batch.blend = material->blending;
    }
    batch.layer = static_cast<int>(layer);
    batch.order = order;
    return batch;
}

// Nothing is clamped, so a tint above 1 carries through: 0.5 times 2 gives 1. White leaves the
// other colour unchanged.
Color modulate(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// `t` is not clamped, so the caller keeps it within 0 to 1. From 1 to 0 at t = 0.25 gives 0.75.
Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace eng
