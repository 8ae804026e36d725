// A level description (tools/levels/LevelN.json, format in tools/levels/README.md) read into
// plain values: shots, colour scheme, launcher, time limit, outer ring, and the ball groups
// (rings, turning areas, satellites). Everything the scene needs is checked here, so a bad
// description stops with one message naming the file and the key.
#pragma once

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "level_json.h"

namespace levels {

// --- ball kinds -------------------------------------------------------------------------------

// One letter of a "balls" string and what it becomes. Templates are under Prefabs/Pieces/.
struct BallKind {
    char letter;
    const char* name;          // for messages and the palette's keys ("valid", "wall", ...)
    const char* piece;         // template of a plain ring
    const char* glowPiece;     // template of a glow ring
};

inline constexpr BallKind kBallKinds[] = {
    {'v', "valid", "Ball", "BallGlow"},
    {'w', "wall", "BallWall", "BallWallGlow"},
    {'x', "bomb", "BallBomb", "BallBombGlow"},
    {'s', "shielded", "BallBombShielded", "BallBombShieldedGlow"},
};
inline constexpr char kGapLetter = '-';

inline const BallKind* ballKind(char letter) {
    for (const BallKind& k : kBallKinds)
        if (k.letter == letter) return &k;
    return nullptr;
}

inline std::string ballLetters() {
    std::string out;
    for (const BallKind& k : kBallKinds) out += std::string(1, k.letter) + " (" + k.name + "), ";
    return out + "- (no ball)";
}

// The ball templates' collider is 0.54 across each side: neighbours closer than this overlap.
inline constexpr double kBallDiameter = 1.08;

// --- the description --------------------------------------------------------------------------

enum class LauncherMode { Moving, FireAndStop, Still };

struct Launcher {
    LauncherMode mode = LauncherMode::Moving;
    int speed = 20;  // the game turns it at 3 * (speed / 2) degrees per second
    bool reverseOnShot = false;
    bool independent = false;   // PlayerBagimsiz: the launcher script does not turn it
    bool ownAnimation = false;  // PlayerinKendiAnim: no entry animation from the level
};

struct AreaMotion {
    double speed = 30;  // degrees per second; the area turns at minus this (clockwise when positive)
    bool turns = true;
    bool reverseOnHit = false;
    bool stopOnHit = false;
};

// A ring of balls: on its own (a ring) or on a turning body (an area).
struct Group {
    std::string name;
    std::string key;  // where it is in the description ("rings[1]"), for messages
    double radius = 0;
    std::string balls;
    double startAngle = 0;
    int size = 2;
    bool closed = true;
    bool glow = false;
    bool fullFollow = false;
    std::pair<double, double> center{0, 0};
    std::optional<AreaMotion> area;
};

// One ball that follows another (UyduScript), in a group of its own.
struct Satellite {
    std::string name;
    std::string key;
    std::string follows;  // "<group>/Ball (k)"
    char ball = 'v';
    int size = 2;
    double distance = 1.5;
    std::optional<double> angle;  // from +x; default: straight out from the centre
    bool linked = true;           // a line joins it to the ball it follows
    bool glow = false;
};

struct Description {
    std::string file;
    int shots = 0;
    int scheme = 6;
    Launcher launcher;
    double timeLimit = 0;  // seconds; 0: none
    double outerRadius = 6.4;
    std::vector<Group> groups;  // rings, then areas, in description order
    std::vector<Satellite> satellites;
};

// --- ball slots -------------------------------------------------------------------------------

// One letter of a group's string that holds a ball: its child index (gaps take no number) and
// where it sits around the group's centre.
struct Slot {
    size_t index;  // in the string
    int child;     // child index in the group, hence its name
    char letter;
    double angle;  // degrees, counter-clockwise from +x
    double x, y;   // relative to the group's centre
};

inline std::vector<Slot> slotsOf(const Group& g) {
    std::vector<Slot> out;
    const double n = static_cast<double>(g.balls.size());
    for (size_t i = 0; i < g.balls.size(); ++i) {
        if (g.balls[i] == kGapLetter) continue;
        const double angle = g.startAngle + 360.0 * static_cast<double>(i) / n;
        const double rad = angle * std::numbers::pi / 180.0;
        out.push_back({i, static_cast<int>(out.size()), g.balls[i], angle, g.radius * std::cos(rad),
                       g.radius * std::sin(rad)});
    }
    return out;
}

inline std::string ballName(bool glow, int child) {
    return std::string(glow ? "BallGlow" : "Ball") + " (" + std::to_string(child) + ")";
}

// Where a ball's line goes: on to the next ball by the game's own look-up, back to the ring's
// first ball (the closing line, a reference), or nowhere (the end of a chain).
struct LineEnd {
    enum Kind { Next, First, None } kind;
};

inline LineEnd lineEndOf(const Group& g, const Slot& s) {
    const size_t n = g.balls.size();
    const bool last = s.index + 1 == n;
    if (last && !g.closed) return {LineEnd::None};
    const size_t next = last ? 0 : s.index + 1;
    if (g.balls[next] == kGapLetter) return {LineEnd::None};
    return {last ? LineEnd::First : LineEnd::Next};
}

// --- reading ----------------------------------------------------------------------------------

namespace detail {

inline const std::set<std::string> kTopKeys = {"shots", "scheme", "launcher", "timeLimit", "outerRadius",
                                               "rings", "areas", "satellites"};
inline const std::set<std::string> kLauncherKeys = {"mode", "speed", "reverseOnShot", "independent",
                                                    "ownAnimation"};
inline const std::set<std::string> kRingKeys = {"name", "radius", "balls", "startAngle", "size",
                                                "closed", "glow", "fullFollow", "center"};
inline const std::set<std::string> kAreaKeys = {"name", "radius", "balls", "startAngle", "size", "closed",
                                                "glow", "fullFollow", "center", "speed", "turns",
                                                "reverseOnHit", "stopOnHit"};
inline const std::set<std::string> kSatelliteKeys = {"name", "follows", "ball", "size", "distance",
                                                     "angle", "linked", "glow"};

inline Launcher readLauncher(const Fields& top) {
    Launcher l;
    if (!top.has("launcher")) return l;
    const Fields f(top.file(), top.raw("launcher"), "launcher", kLauncherKeys);
    const std::map<std::string, LauncherMode> modes = {
        {"moving", LauncherMode::Moving}, {"fireAndStop", LauncherMode::FireAndStop}, {"still", LauncherMode::Still}};
    const std::string mode = f.text("mode", "moving");
    if (!modes.count(mode)) f.fail("mode", "unknown mode '" + mode + "' (moving, fireAndStop, still)");
    l.mode = modes.at(mode);
    if (l.mode == LauncherMode::Still && f.has("speed")) f.fail("speed", "a still launcher does not turn");
    l.speed = l.mode == LauncherMode::Still ? 0 : f.integer("speed", 2, 400, 20);
    l.reverseOnShot = f.flag("reverseOnShot", false);
    l.independent = f.flag("independent", false);
    l.ownAnimation = f.flag("ownAnimation", false);
    return l;
}

inline void checkBalls(const Fields& f, const Group& g) {
    int count = 0;
    for (char c : g.balls) {
        if (c != kGapLetter && !ballKind(c))
            f.fail("balls", std::string("unknown ball letter '") + c + "' (letters: " + ballLetters() + ")");
        count += c != kGapLetter;
    }
    if (count == 0) f.fail("balls", "no ball at all");
    if (g.closed && count == static_cast<int>(g.balls.size()) && count < 3)
        f.fail("closed", "a closed ring without gaps needs at least 3 balls");
    const double n = static_cast<double>(g.balls.size());
    const double spacing = 2 * g.radius * std::sin(std::numbers::pi / n);
    if (g.balls.size() > 1 && spacing < kBallDiameter)
        f.fail("balls", "the balls overlap: a ring of radius " + shortNumber(g.radius) + " holds at most " +
                            std::to_string(static_cast<int>(std::numbers::pi / std::asin(kBallDiameter / (2 * g.radius)))) +
                            " places");
}

inline Group readGroup(const Fields& f, const std::string& key, bool isArea) {
    Group g;
    g.key = key;
    g.name = f.text("name");
    if (g.name.find('/') != std::string::npos) f.fail("name", "a group name cannot hold '/'");
    g.radius = f.number("radius", 0.5, 50);
    g.balls = f.text("balls");
    g.startAngle = f.number("startAngle", -360, 360, 0.0);
    g.size = f.integer("size", 1, 3, 2);
    g.closed = f.flag("closed", true);
    g.glow = f.flag("glow", false);
    g.fullFollow = f.flag("fullFollow", false);
    g.center = f.pair("center", {0, 0});
    checkBalls(f, g);
    if (isArea) {
        AreaMotion m;
        m.speed = f.number("speed", -720, 720, 30.0);
        m.turns = f.flag("turns", true);
        m.reverseOnHit = f.flag("reverseOnHit", false);
        m.stopOnHit = f.flag("stopOnHit", false);
        if (m.reverseOnHit && m.stopOnHit) f.fail("stopOnHit", "an area either reverses or stops when hit, not both");
        g.area = m;
    }
    return g;
}

inline Satellite readSatellite(const Fields& f, const std::string& key) {
    Satellite s;
    s.key = key;
    s.name = f.text("name");
    if (s.name.find('/') != std::string::npos) f.fail("name", "a group name cannot hold '/'");
    s.follows = f.text("follows");
    const std::string letter = f.text("ball", "v");
    if (letter.size() != 1 || !ballKind(letter[0]))
        f.fail("ball", "unknown ball letter '" + letter + "' (letters: " + ballLetters() + " but no gap)");
    s.ball = letter[0];
    s.size = f.integer("size", 1, 3, 2);
    s.distance = f.number("distance", kBallDiameter, 20, 1.5);
    if (f.has("angle")) s.angle = f.number("angle", -360, 360);
    s.linked = f.flag("linked", true);
    s.glow = f.flag("glow", false);
    return s;
}

// Reads a list of objects with `read(fields, key)`.
template <class T, class Read>
std::vector<T> readList(const Fields& top, const std::string& listKey, const std::set<std::string>& keys, Read read) {
    std::vector<T> out;
    const Json& list = top.list(listKey);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = listKey + "[" + std::to_string(i) + "]";
        out.push_back(read(Fields(top.file(), list[i], key, keys), key));
    }
    return out;
}

// Every group name once, none that the level's own objects use (look-ups by name would find the
// wrong object).
inline void checkNames(const Description& d, const std::set<std::string>& reserved) {
    std::set<std::string> seen;
    auto check = [&](const std::string& name, const std::string& key) {
        if (reserved.count(name))
            throw DescriptionError(d.file, key + ".name", "'" + name + "' is the name of an object of the level itself");
        if (!seen.insert(name).second)
            throw DescriptionError(d.file, key + ".name", "the group name '" + name + "' is used twice");
    };
    for (const Group& g : d.groups) check(g.name, g.key);
    for (const Satellite& s : d.satellites) check(s.name, s.key);
}

// Every ball path a satellite may follow: "<group>/Ball (k)"; a satellite may follow an earlier one.
inline void checkSatellites(const Description& d) {
    std::set<std::string> balls;
    for (const Group& g : d.groups)
        for (const Slot& s : slotsOf(g)) balls.insert(g.name + "/" + ballName(g.glow, s.child));
    for (const Satellite& s : d.satellites) {
        if (!balls.count(s.follows))
            throw DescriptionError(d.file, s.key + ".follows",
                                   "no ball '" + s.follows + "' (balls are named Ball (k) or BallGlow (k) by "
                                   "child index; gaps take no number)");
        balls.insert(s.name + "/" + ballName(s.glow, 0));
    }
}

inline void checkOuterRing(const Description& d) {
    for (const Group& g : d.groups) {
        const double reach = std::hypot(g.center.first, g.center.second) + g.radius + kBallDiameter / 2;
        if (reach >= d.outerRadius)
            throw DescriptionError(d.file, "outerRadius",
                                   "the outer ring must lie outside every group ('" + g.name + "' reaches " +
                                       shortNumber(round4(reach)) + ")");
    }
}

}  // namespace detail

// Reads and checks one description. `reserved` holds the names of the level's own objects.
inline Description readDescription(const std::string& file, const std::set<std::string>& reserved) {
    const Json json = readJsonFile(file);
    const Fields top(file, json, "", detail::kTopKeys);
    Description d;
    d.file = file;
    d.shots = top.integer("shots", 1, 99);
    d.scheme = top.integer("scheme", 0, 7, 6);
    d.launcher = detail::readLauncher(top);
    d.timeLimit = top.number("timeLimit", 0, 3600, 0.0);
    d.outerRadius = top.number("outerRadius", 1, 60, 6.4);
    d.groups = detail::readList<Group>(top, "rings", detail::kRingKeys,
                                       [](const Fields& f, const std::string& k) { return detail::readGroup(f, k, false); });
    for (Group& g : detail::readList<Group>(top, "areas", detail::kAreaKeys, [](const Fields& f, const std::string& k) {
             return detail::readGroup(f, k, true);
         }))
        d.groups.push_back(std::move(g));
    d.satellites = detail::readList<Satellite>(top, "satellites", detail::kSatelliteKeys, detail::readSatellite);
    if (d.groups.empty()) throw DescriptionError(file, "rings", "a level needs at least one ring or area");
    detail::checkNames(d, reserved);
    detail::checkSatellites(d);
    detail::checkOuterRing(d);
    return d;
}

}  // namespace levels
