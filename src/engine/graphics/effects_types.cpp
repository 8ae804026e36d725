// Scene-file fields of the line drawing and the particle system. Each value is read with the
// engine's field codecs, then checked, so a bad one stops the load with the file, the object
// and the field named; particle fields go straight into the system's settings.
#include "engine/graphics/effects_types.h"

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/type_registry.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/types.h"

namespace eng {
namespace {

// Adds the three drawing-order and material fields both effect types share. C needs no common base
// for this, only setSortingLayer, setSortingOrder and setMaterial, since the calls are resolved
// when the template is compiled for each type.
template <class C>
void sortingFields(TypeBuilder<C>& type) {
    type.fieldFn("sortingLayer", "sorting layer name", [](C& c, const Json& j, LoadContext& ctx) {
        c.setSortingLayer(readSortingLayer(j, ctx));
    });
    type.fieldFn("sortingOrder", FieldCodec<int>::name(),
                 [](C& c, const Json& j, LoadContext& ctx) {
                     c.setSortingOrder(readFieldValue<int>(j, ctx));
                 });
    type.fieldFn("material", "material resource path", [](C& c, const Json& j, LoadContext& ctx) {
        c.setMaterial(readFieldValue<std::shared_ptr<Material>>(j, ctx));
    });
}

// --- LineRenderer

float width(const Json& j, LoadContext& ctx) {
    // Shared by both ends of the line. A width of 0 passes, so a line may taper to a point.
    const float w = readFieldValue<float>(j, ctx);
    if (w < 0) ctx.fail("a width cannot be below 0");
    return w;
}

void registerLine(TypeRegistry& registry) {
    using L = LineRenderer;
    auto line = registry.add<L>("LineRenderer");
    line.fieldFn("points", FieldCodec<std::vector<Vec3>>::name(),
                 [](L& l, const Json& j, LoadContext& ctx) {
                     l.setPositions(readFieldValue<std::vector<Vec3>>(j, ctx));
                 });
    line.fieldFn("startWidth", "width", [](L& l, const Json& j, LoadContext& ctx) {
        // setWidths takes both ends at once, so each width field hands back the other end's
        // current value unchanged. That lets the two fields arrive in either order, or one alone,
        // without one wiping out the other. The two colour fields work the same way through
        // setColors.
        l.setWidths(width(j, ctx), l.endWidth());
    });
    line.fieldFn("endWidth", "width", [](L& l, const Json& j, LoadContext& ctx) {
        l.setWidths(l.startWidth(), width(j, ctx));
    });
    line.fieldFn("startColor", FieldCodec<Color>::name(),
                 [](L& l, const Json& j, LoadContext& ctx) {
                     l.setColors(readFieldValue<Color>(j, ctx), l.endColor());
                 });
    line.fieldFn("endColor", FieldCodec<Color>::name(), [](L& l, const Json& j, LoadContext& ctx) {
        l.setColors(l.startColor(), readFieldValue<Color>(j, ctx));
    });
    line.fieldFn("useWorldSpace", FieldCodec<bool>::name(),
                 [](L& l, const Json& j, LoadContext& ctx) {
                     l.setUseWorldSpace(readFieldValue<bool>(j, ctx));
                 });
    line.fieldFn("tileTexture", FieldCodec<bool>::name(),
                 [](L& l, const Json& j, LoadContext& ctx) {
                     l.setTileTexture(readFieldValue<bool>(j, ctx));
                 });
    sortingFields(line);
}

// --- ParticleSystem

using P = ParticleSystem;

// Caps that keep an effect's cost bounded, far above what any effect of the game uses: live
// particles, particles per second, bursts per cycle.
constexpr int kMaxParticles = 10000;
// The error text of the "rate" field spells this number out, as that of "maxParticles" does with
// its cap, so a changed limit needs its message changed too. The burst messages build theirs from
// the constants.
constexpr float kMaxRate = 100000;
constexpr size_t kMaxBursts = 64;

// A setting read with its codec; `check` returns what is wrong with a value, or null.
template <class T>
void setting(TypeBuilder<P>& type, const std::string& name, T ParticleSettings::*member,
             std::type_identity_t<const char* (*)(const T&)> check = nullptr) {
    // T is deduced from the member pointer alone: type_identity_t keeps `check` out of deduction,
    // which lets callers pass a plain lambda that converts to the function pointer. Such a lambda
    // therefore cannot capture anything.
    type.fieldFn(name, FieldCodec<T>::name(),
                 [member, check](P& p, const Json& j, LoadContext& ctx) {
                     T value = readFieldValue<T>(j, ctx);
                     if (check)
                         if (const char* wrong = check(value)) ctx.fail(wrong);
                     // Reached only by a value that passed its check, so a refused one never gets
                     // into the settings.
                     p.settings().*member = std::move(value);
                 });
}

// A setting named by one of a few words.
template <class E, size_t N>
void choice(TypeBuilder<P>& type, const std::string& name, E ParticleSettings::*member,
            const std::pair<const char*, E> (&words)[N]) {
    // Joins the words for both the field's type name and the error text; for the shapes it gives
    // "point", "circle", "box", each in its quotes.
    std::string list;
    for (auto& w : words) list += (list.empty() ? "\"" : ", \"") + std::string(w.first) + "\"";
    // The reader keeps this address rather than a copy and uses it whenever a field is read, long
    // after this call has returned. A table declared inside a function without `static` would
    // leave it dangling.
    const auto* table = &words;  // the tables below live as long as the program
    type.fieldFn(name, "one of " + list,
                 [member, table, name, list](P& p, const Json& j, LoadContext& ctx) {
                     const std::string word = readFieldValue<std::string>(j, ctx);
                     // The match is exact, including case: "circle" is found, "Circle" falls
                     // through to the error below.
                     for (auto& w : *table)
                         if (word == w.first) {
                             p.settings().*member = w.second;
                             return;
                         }
                     ctx.fail("unknown " + name + " '" + word + "' (expected " + list + ")");
                 });
}

// A number or [min, max]; `check` returns what is wrong with a range, or null.
void range(TypeBuilder<P>& type, const std::string& name, FloatRange ParticleSettings::*member,
           const char* (*check)(const FloatRange&) = nullptr) {
    type.fieldFn(name, "number or [min, max]",
                 [member, check](P& p, const Json& j, LoadContext& ctx) {
                     // A single number becomes a range with equal ends: 2 gives min 2 and max 2,
                     // while [1, 3] gives min 1 and max 3.
                     FloatRange r;
                     if (j.is_array()) {
                         const Vec2 v = readFieldValue<Vec2>(j, ctx);
                         r = {v.x, v.y};
                     } else {
                         r.min = r.max = readFieldValue<float>(j, ctx);
                     }
                     // Tested before `check`, so a check for a lower bound need only look at min.
                     // Equal ends pass.
                     if (r.min > r.max) ctx.fail("the range's min is above its max");
                     if (check)
                         if (const char* wrong = check(r)) ctx.fail(wrong);
                     p.settings().*member = r;
                 });
}

// Collects the bursts in a local list and stores it only once every entry has passed, so a bad
// entry leaves the earlier bursts as they were. A good list replaces them whole, and an empty one
// clears them.
void readBursts(P& p, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of {\"time\": seconds, \"count\": n}");
    if (j.size() > kMaxBursts) ctx.fail("at most " + std::to_string(kMaxBursts) + " bursts");
    std::vector<ParticleBurst> bursts;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        const std::string which = "burst " + std::to_string(i) + ": ";
        // The size test comes after both keys are known to be present, so it refuses any extra
        // key, such as a misspelt option, instead of silently ignoring it.
        if (!b.is_object() || !b.contains("time") || !b.contains("count") || b.size() != 2)
            ctx.fail(which + "expected {\"time\": seconds, \"count\": n}, got " + brief(b));
        ParticleBurst burst;
        // The range is written as a negated "inside" test so that a NaN, which fails every
        // comparison, is refused as well.
        if (!b["time"].is_number() ||
            !(b["time"].get<double>() >= 0 && b["time"].get<double>() <= kLargestNumber))
            ctx.fail(which + "time must be a number of seconds, at least 0");
        burst.time = b["time"].get<float>();
        // Compared as a double before the conversion to int, so a count like 5000000000 is refused
        // rather than cut down to some int that might pass. A number written as 3.0 is refused
        // too, since it is not stored as an integer.
        if (!b["count"].is_number_integer() || b["count"].get<double>() < 0 ||
            b["count"].get<double>() > kMaxParticles)
            ctx.fail(which + "count must be a whole number from 0 to " +
                     std::to_string(kMaxParticles));
        burst.count = b["count"].get<int>();
        bursts.push_back(burst);
    }
    p.settings().bursts = std::move(bursts);
}

// These words are the spellings scene files use, so renaming one breaks the files that contain it.
const std::pair<const char*, EmitterShape> kShapes[] = {
    {"point", EmitterShape::Point}, {"circle", EmitterShape::Circle}, {"box", EmitterShape::Box}};
const std::pair<const char*, SimulationSpace> kSpaces[] = {{"world", SimulationSpace::World},
                                                           {"local", SimulationSpace::Local}};
const std::pair<const char*, StopAction> kStopActions[] = {{"none", StopAction::None},
                                                           {"destroy", StopAction::Destroy}};

void registerParticles(TypeRegistry& registry) {
    auto ps = registry.add<P>("ParticleSystem");
    setting<float>(ps, "duration", &ParticleSettings::duration, [](const float& v) -> const char* {
        return v > 0 ? nullptr : "must be above 0";
    });
    setting(ps, "looping", &ParticleSettings::looping);
    setting<float>(ps, "rate", &ParticleSettings::rate, [](const float& v) -> const char* {
        if (v < 0) return "cannot be below 0";
        return v <= kMaxRate ? nullptr : "at most 100000 particles per second";
    });
    ps.fieldFn("bursts", "list of bursts", readBursts);
    choice(ps, "shape", &ParticleSettings::shape, kShapes);
    setting<float>(ps, "radius", &ParticleSettings::radius, [](const float& v) -> const char* {
        return v >= 0 ? nullptr : "cannot be below 0";
    });
    setting(ps, "emitFromEdge", &ParticleSettings::emitFromEdge);
    setting<Vec3>(ps, "boxSize", &ParticleSettings::boxSize, [](const Vec3& v) -> const char* {
        return v.x >= 0 && v.y >= 0 && v.z >= 0 ? nullptr : "sizes cannot be below 0";
    });
    // Testing min covers the whole range: [0, 2] is refused, [0.5, 2] passes.
    range(ps, "lifetime", &ParticleSettings::lifetime, [](const FloatRange& r) -> const char* {
        return r.min > 0 ? nullptr : "a lifetime must be above 0 seconds";
    });
    // Has no bound of its own, so negative speeds pass, but the ends must still be in order: [-2,
    // -1] is accepted, [-1, -2] is not.
    range(ps, "speed", &ParticleSettings::speed);
    range(ps, "size", &ParticleSettings::size, [](const FloatRange& r) -> const char* {
        return r.min >= 0 ? nullptr : "a size cannot be below 0";
    });
    setting(ps, "startColor", &ParticleSettings::startColor);
    // This colour is optional, so it needs a reader of its own: null empties it, which also takes
    // back a colour set earlier, and anything else must read as a colour.
    ps.fieldFn("startColor2", FieldCodec<Color>::name(), [](P& p, const Json& j, LoadContext& ctx) {
        if (j.is_null())
            p.settings().startColor2.reset();
        else
            p.settings().startColor2 = readFieldValue<Color>(j, ctx);
    });
    setting<Vec2>(ps, "sizeOverLife", &ParticleSettings::sizeOverLife,
                  [](const Vec2& v) -> const char* {
                      return v.x >= 0 && v.y >= 0 ? nullptr : "multipliers cannot be below 0";
                  });
    setting(ps, "endColor", &ParticleSettings::endColor);
    setting(ps, "gravity", &ParticleSettings::gravity);
    choice(ps, "simulationSpace", &ParticleSettings::space, kSpaces);
    setting(ps, "playOnAwake", &ParticleSettings::playOnAwake);
    // Both ends of the span are allowed: 0 and 10000 pass.
    setting<int>(ps, "maxParticles", &ParticleSettings::maxParticles,
                 [](const int& v) -> const char* {
                     if (v < 0) return "cannot be below 0";
                     return v <= kMaxParticles ? nullptr : "at most 10000 live particles";
                 });
    choice(ps, "stopAction", &ParticleSettings::stopAction, kStopActions);
    sortingFields(ps);
    // Makes the two methods callable by name from buttons, pointer events and animation events.
    ps.action("Play", &P::Play).action("Stop", &P::Stop);
}

}  // namespace

void registerEffectsTypes(TypeRegistry& registry) {
    registerLine(registry);
    registerParticles(registry);
}

}  // namespace eng
