/*
 * Loads a palette file into sprite paths and numbered colour schemes, and works out the colour and
 * sprite key of a ball from them. Bad input ends in a DescriptionError that names the key. Schemes
 * with their own colours are read first, and those that only name another scheme are filled in
 * afterwards by copying.
 */
#include "level_tool/palette.h"

#include <filesystem>
#include <set>

namespace levels {

// Drives both the keys a scheme accepts and the members they fill. A ball kind's name must be
// listed here too, because ballColour looks it up with at(), which throws on an unknown name.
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

// An empty result means the palette sets no picture for this piece.
std::string Palette::sprite(const std::string& piece) const {
    auto it = sprites.find(piece);
    return it == sprites.end() ? std::string() : it->second;
}

Rgba ballColour(const Palette& p, const Scheme& s, const BallKind& kind, bool glow) {
    Rgba c = s.*kSchemeColours.at(kind.name);
    // Moves each channel part of the way to white: 0.5 with a lift of 0.3 becomes 0.5 + 0.5 * 0.3
    // = 0.65. The fourth component, alpha, is left alone.
    if (glow)
        for (size_t i = 0; i < 3; ++i) c[i] = round4(c[i] + (1 - c[i]) * p.glowLift);
    return c;
}

std::string ballSpriteKey(const BallKind& kind, bool glow) {
    return std::string(kind.name) + (glow ? "Glow" : "");
}

namespace {

Rgba readHex(const Fields& f, const std::string& key) {
    const std::string hex = f.text(key);
    // Checking every digit first matters because stoi would accept a half-valid pair such as "1g"
    // as 1.
    const bool ok = hex.size() == 7 && hex[0] == '#' &&
                    hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) f.fail(key, "expected a colour \"#RRGGBB\", got \"" + hex + "\"");
    Rgba c{0, 0, 0, 1};
    // Takes two digits per channel: "#FF8000" gives 1, 0.502 and 0, with alpha staying 1.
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
    // Every colour is required, since readHex passes no fallback and a missing key fails.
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

// Sprites must exist under the asset folder: a missing picture would stop every level's load.
std::map<std::string, std::string> readSprites(const Fields& top, const std::string& assets) {
    std::map<std::string, std::string> out;
    if (!top.has("sprites")) return out;
    const Fields f(top.file(), top.raw("sprites"), "sprites", spriteKeys());
    for (const std::string& key : spriteKeys()) {
        if (!f.has(key)) continue;
        const std::string path = f.text(key);
        // With the error code, a path that cannot be checked counts as missing instead of throwing
        // a filesystem exception.
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(assets) / (path + ".png"), ec))
            f.fail(key, "no picture " + path + ".png under " + assets);
        out[key] = path;
    }
    return out;
}

std::set<std::string> schemeKeys() {
    std::set<std::string> keys;
    for (int i = 0; i <= 7; ++i) keys.insert(std::to_string(i));
    return keys;
}

}  // namespace

Palette readPalette(const std::string& file, const std::string& assets) {
    // Must stay alive while top and schemes are in use, as Fields keeps only a reference to its
    // object.
    const Json json = readJsonFile(file);
    const Fields top(file, json, "", {"glowLift", "sprites", "schemes"});
    Palette p;
    p.glowLift = top.number("glowLift", 0, 1, 0.3);
    p.sprites = readSprites(top, assets);
    const Fields schemes(file, top.raw("schemes"), "schemes", schemeKeys());
    // Held back until all schemes are read, so that scheme 0 may name scheme 5.
    std::map<int, std::string> aliases;
    for (const std::string& key : schemeKeys()) {
        if (!schemes.has(key))
            schemes.fail(key, "missing (the colours of this scheme, or the number of another)");
        const Json& v = schemes.raw(key);
        if (v.is_string()) {
            aliases[std::stoi(key)] = v.get<std::string>();
            continue;
        }
        // The nested path makes messages name the full key, such as "schemes.3.wall".
        p.schemes[std::stoi(key)] = readScheme(Fields(file, v, schemes.key(key), colourKeys()));
    }
    for (const auto& [scheme, other] : aliases) {
        // The key check comes before stoi, so text such as "red" gets the error below and not a
        // conversion exception.
        const auto it =
            schemeKeys().count(other) ? p.schemes.find(std::stoi(other)) : p.schemes.end();
        if (it == p.schemes.end())
            schemes.fail(std::to_string(scheme),
                         "'" + other + "' is not a scheme with colours of its own");
        p.schemes[scheme] = it->second;
    }
    return p;
}

}  // namespace levels
