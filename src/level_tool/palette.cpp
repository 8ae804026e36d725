/*
 * Turns the palette's JSON into a Palette and answers the colour and sprite lookups made on it.
 * The folder overload of readPalette only wraps a directory in PaletteAssets callbacks and hands
 * over to the JSON overload, which reads one section after another through the helpers here. Each
 * helper checks its input and reports a bad value with Fields::fail, and the code after such a
 * check counts on that call not returning. Scheme aliases are settled last, once the schemes with
 * colours of their own are in the map.
 */
#include "level_tool/palette.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace levels {

// The member pointers let readScheme fill a Scheme in one loop and ballColour pick a field by the
// kind's name. A ball kind's name therefore has to be a key here, or the at() in ballColour
// throws.
const std::map<std::string, Rgba Scheme::*> kSchemeColours = {
    {"background", &Scheme::background},
    {"backdrop", &Scheme::backdrop},
    {"valid", &Scheme::valid},
    {"wall", &Scheme::wall},
    {"bomb", &Scheme::bomb},
    {"shielded", &Scheme::shielded},
    {"ring", &Scheme::ring},
    {"launcher", &Scheme::launcher},
    {"counter", &Scheme::counter},
};

std::string Palette::sprite(const std::string& piece) const {
    auto it = sprites.find(piece);
    return it == sprites.end() ? std::string() : it->second;
}

// Returns a reference, into this palette or to the static plain look, so a caller must not keep it
// longer than the palette lives.
const LineLook& Palette::lineLook(int scheme, bool glow) const {
    static const LineLook plain;
    if (glow) return glowLines;
    const auto it = lines.find(scheme);
    return it == lines.end() ? plain : it->second;
}

Rgba ballColour(const Palette& p, const Scheme& s, const BallKind& kind, bool glow) {
    Rgba c = s.*kSchemeColours.at(kind.name);
    // Moves red, green and blue the same share of their distance to 1 and leaves alpha alone: with
    // glowLift 0.3 a channel of 0.5 becomes 0.5 + 0.5 * 0.3 = 0.65, and one already at 1 stays
    // there.
    if (glow)
        for (size_t i = 0; i < 3; ++i) c[i] = round4(c[i] + (1 - c[i]) * p.glowLift);
    return c;
}

// spriteKeys builds the accepted palette keys with this same function, so a changed suffix changes
// which keys a palette may use.
std::string ballSpriteKey(const BallKind& kind, bool glow) {
    return std::string(kind.name) + (glow ? "Glow" : "");
}

namespace {

Rgba readHex(const Fields& f, const std::string& key) {
    const std::string hex = f.text(key);
    // The length is tested first, so indexing is valid, and the digit test keeps std::stoi below
    // from throwing or stopping early.
    const bool ok = hex.size() == 7 && hex[0] == '#' &&
                    hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) f.fail(key, "expected a colour \"#RRGGBB\", got \"" + hex + "\"");
    Rgba c{0, 0, 0, 1};
    // Digit pairs start at offsets 1, 3 and 5: "#FF8000" gives 255, 128 and 0, each divided by
    // 255. Alpha stays 1.
    for (size_t i = 0; i < 3; ++i)
        c[i] = round4(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0);
    return c;
}

std::set<std::string> colourKeys() {
    std::set<std::string> keys;
    for (const auto& entry : kSchemeColours) keys.insert(entry.first);
    return keys;
}

Scheme readScheme(const Fields& f) {
    Scheme s;
    for (const auto& [key, member] : kSchemeColours) s.*member = readHex(f, key);
    return s;
}

std::set<std::string> spriteKeys() {
    std::set<std::string> keys = {"launcher", "ring", "backdrop"};
    for (const BallKind& k : kBallKinds) {
        keys.insert(ballSpriteKey(k, false));
        keys.insert(ballSpriteKey(k, true));
    }
    return keys;
}

// Sprites must exist: a missing picture would stop every level's load.
std::map<std::string, std::string> readSprites(const Fields& top, const PaletteAssets& assets) {
    std::map<std::string, std::string> out;
    if (!top.has("sprites")) return out;
    const Fields f(top.file(), top.raw("sprites"), "sprites", spriteKeys());
    // Sprites are optional one by one; a key left out stays out of the map, and Palette::sprite
    // then returns an empty string for it.
    for (const std::string& key : spriteKeys()) {
        if (!f.has(key)) continue;
        const std::string path = f.text(key);
        if (!assets.picture(path)) f.fail(key, "no picture " + path + ".png " + assets.where);
        out[key] = path;
    }
    return out;
}

// A line drawn with the material at `path` (a resource path): the game draws lines mid grey,
// tinted by the material's colour times its intensity, and textured by its picture.
LineLook lineMaterial(const Fields& f, const std::string& key, const PaletteAssets& assets) {
    const std::string path = f.text(key);
    const std::optional<PaletteAssets::File> found = assets.material(path);
    if (!found) f.fail(key, "no material " + path + ".json " + assets.where);
    const Fields m(found->file, found->json, "",
                   {"picture", "color", "blending", "tiling", "intensity"});
    const double intensity = m.number("intensity", 0, 100, 1);
    LineLook look;
    look.striped = m.has("picture");
    // A material without a colour counts as white. The conditional yields a temporary Json, which
    // the const reference keeps alive to the end of the function.
    const Json& colour = m.has("color") ? m.raw("color") : Json::array({1, 1, 1, 1});
    if (!colour.is_array() || colour.size() < 3)
        m.fail("color", "expected [r, g, b, a], got " + shown(colour));
    for (size_t i = 0; i < 3; ++i) {
        if (!colour[i].is_number()) m.fail("color", "expected numbers, got " + shown(colour));
        // The 0.5 is the lines' mid grey, and the cap holds strong intensities at full colour: a
        // channel of 0.8 gives 0.8 at intensity 2, but 1.2, cut to 1, at intensity 3. A fourth
        // component is not read.
        look.colour[i] = std::min(1.0, 0.5 * intensity * colour[i].get<double>());
    }
    return look;
}

std::set<std::string> lineKeys() {
    std::set<std::string> keys = {"glow"};
    for (int i = 0; i <= 7; ++i) keys.insert(std::to_string(i));
    return keys;
}

std::array<double, 2> shades(const Fields& f, const std::string& key,
                             std::array<double, 2> fallback) {
    if (!f.has(key)) return fallback;
    const Json& v = f.raw(key);
    // The order matters: array and size come before indexing, and the number tests before get.
    // Equal shades pass, so one flat grey can be given as a pair.
    const bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
                    v[0].get<double>() >= 0 && v[0].get<double>() <= v[1].get<double>() &&
                    v[1].get<double>() <= 1;
    if (!ok) f.fail(key, "expected [darkest, lightest], greys from 0 to 1, got " + shown(v));
    return {v[0].get<double>(), v[1].get<double>()};
}

ContrastRule readContrast(const Fields& top) {
    ContrastRule rule;
    if (!top.has("contrast")) return rule;
    const Fields f(top.file(), top.raw("contrast"), "contrast",
                   {"minimum", "backdropShades", "lineShades", "wallShades"});
    // Each read passes the rule's present value as the fallback, so the defaults stand in the
    // ContrastRule struct alone.
    rule.minimum = f.number("minimum", 1, 21, rule.minimum);
    rule.backdropShades = shades(f, "backdropShades", rule.backdropShades);
    rule.lineShades = shades(f, "lineShades", rule.lineShades);
    rule.wallShades = shades(f, "wallShades", rule.wallShades);
    return rule;
}

std::set<std::string> schemeKeys() {
    std::set<std::string> keys;
    for (int i = 0; i <= 7; ++i) keys.insert(std::to_string(i));
    return keys;
}

}  // namespace

Palette readPalette(const std::string& file, const std::string& assets) {
    const std::filesystem::path folder(assets);
    PaletteAssets files;
    files.where = "under " + assets;
    // The callbacks hold their own copy of the folder path and do not depend on this function's
    // locals.
    files.picture = [folder](const std::string& path) {
        // With an error code, exists() returns false on a file system error instead of throwing,
        // so an unreadable place counts as a missing picture.
        std::error_code ec;
        return std::filesystem::exists(folder / (path + ".png"), ec);
    };
    files.material = [folder](const std::string& path) -> std::optional<PaletteAssets::File> {
        const std::string material = (folder / (path + ".json")).string();
        std::error_code ec;
        if (!std::filesystem::exists(material, ec)) return std::nullopt;
        return PaletteAssets::File{material, readJsonFile(material)};
    };
    return readPalette(file, readJsonFile(file), files);
}

Palette readPalette(const std::string& file, const Json& json, const PaletteAssets& assets) {
    const Fields top(file, json, "", {"glowLift", "sprites", "schemes", "lines", "contrast"});
    Palette p;
    p.glowLift = top.number("glowLift", 0, 1, 0.3);
    p.sprites = readSprites(top, assets);
    p.contrast = readContrast(top);
    if (top.has("lines")) {
        const Fields lines(file, top.raw("lines"), "lines", lineKeys());
        for (const std::string& key : lineKeys()) {
            if (!lines.has(key)) continue;
            LineLook look = lineMaterial(lines, key, assets);
            // "glow" has to be split off before std::stoi, which throws on text that is not a
            // number.
            if (key == "glow")
                p.glowLines = look;
            else
                p.lines[std::stoi(key)] = look;
        }
    }
    const Fields schemes(file, top.raw("schemes"), "schemes", schemeKeys());
    // Aliases wait until all keys have been read, so a scheme may share the colours of a later
    // one, as in "1": "4".
    std::map<int, std::string> aliases;
    for (const std::string& key : schemeKeys()) {
        if (!schemes.has(key))
            schemes.fail(key, "missing (the colours of this scheme, or the number of another)");
        const Json& v = schemes.raw(key);
        if (v.is_string()) {
            aliases[std::stoi(key)] = v.get<std::string>();
            continue;
        }
        p.schemes[std::stoi(key)] = readScheme(Fields(file, v, schemes.key(key), colourKeys()));
    }
    // The schemeKeys test runs before std::stoi, so a name such as "red" ends in the message below
    // and not in an exception from the conversion. A scheme naming itself is not in the map yet
    // and fails the same way.
    for (const auto& [scheme, other] : aliases) {
        const auto it =
            schemeKeys().count(other) ? p.schemes.find(std::stoi(other)) : p.schemes.end();
        if (it == p.schemes.end())
            schemes.fail(std::to_string(scheme),
                         "'" + other + "' is not a scheme with colours of its own");
        // Inserting into a std::map leaves its iterators valid, so `it` still points at the source
        // while the new entry is made.
        p.schemes[scheme] = it->second;
    }
    return p;
}

}  // namespace levels
