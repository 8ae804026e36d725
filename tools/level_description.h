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
#include "level_plan.h"

namespace levels {

// --- ball kinds -------------------------------------------------------------------------------

// One letter of a "balls" string and what it becomes. Templates are under Prefabs/Pieces/.
struct BallKind {
    char letter;
    const char* name;       // for messages and the palette's keys ("valid", "wall", ...)
    const char* piece;      // template of a plain ring
    const char* glowPiece;  // template of a glow ring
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

// The collider radius of the ball pieces' size classes 1, 2 and 3.
inline constexpr double kBallRadius[] = {0.34, 0.54, 0.84};
inline double ballRadius(int size) {
    return kBallRadius[size - 1];
}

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
    double speed =
        30;  // degrees per second; the area turns at minus this (clockwise when positive)
    bool turns = true;
    bool reverseOnHit = false;
    bool stopOnHit = false;
};

// A ring of balls: on its own (a ring), on a turning body (an area), or following a ball of
// another group (a satellite: the group's centre stays on that ball).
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
    std::optional<std::string> follows;  // a satellite's planet: "<group>/Ball (k)"
};

struct Description {
    std::string file;
    int shots = 0;
    int scheme = 6;
    Launcher launcher;
    double timeLimit = 0;  // seconds; 0: none
    double outerRadius = 6.4;
    std::vector<Group> groups;  // rings, then areas, then satellites, in description order
    std::string guide;          // "first" or "second": the tutorial guide it shows; empty: none
    std::optional<Plan> plan;   // the winning taps the level bot stored
    std::string fingerprint;    // of everything but the plan: what a plan's proof must match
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
enum class LineEnd { Next, First, None };

inline LineEnd lineEndOf(const Group& g, const Slot& s) {
    const size_t n = g.balls.size();
    const bool last = s.index + 1 == n;
    if (last && !g.closed) return LineEnd::None;
    const size_t next = last ? 0 : s.index + 1;
    if (g.balls[next] == kGapLetter) return LineEnd::None;
    return last ? LineEnd::First : LineEnd::Next;
}

// --- reading ----------------------------------------------------------------------------------

enum class GroupKind { Ring, Area, Satellite };

namespace detail {

inline const std::set<std::string> kTopKeys = {"shots",       "scheme", "launcher", "timeLimit",
                                               "outerRadius", "rings",  "areas",    "satellites",
                                               "guide",       kPlanKey};
inline const std::set<std::string> kLauncherKeys = {"mode", "speed", "reverseOnShot", "independent",
                                                    "ownAnimation"};
inline const std::set<std::string> kRingKeys = {
    "name", "radius", "balls", "startAngle", "size", "closed", "glow", "fullFollow", "center"};
inline const std::set<std::string> kAreaOnlyKeys = {"speed", "turns", "reverseOnHit", "stopOnHit"};

// The keys a group of this kind takes: a ring's, with the turning switches (areas) or the
// followed ball instead of a centre (satellites).
inline std::set<std::string> groupKeys(GroupKind kind) {
    std::set<std::string> keys = kRingKeys;
    if (kind == GroupKind::Area) keys.insert(kAreaOnlyKeys.begin(), kAreaOnlyKeys.end());
    if (kind == GroupKind::Satellite) {
        keys.erase("center");
        keys.insert("follows");
    }
    return keys;
}

inline Launcher readLauncher(const Fields& top) {
    Launcher l;
    if (!top.has("launcher")) return l;
    const Fields f(top.file(), top.raw("launcher"), "launcher", kLauncherKeys);
    const std::map<std::string, LauncherMode> modes = {{"moving", LauncherMode::Moving},
                                                       {"fireAndStop", LauncherMode::FireAndStop},
                                                       {"still", LauncherMode::Still}};
    const std::string mode = f.text("mode", "moving");
    if (!modes.count(mode))
        f.fail("mode", "unknown mode '" + mode + "' (moving, fireAndStop, still)");
    l.mode = modes.at(mode);
    if (l.mode == LauncherMode::Still && f.has("speed"))
        f.fail("speed", "a still launcher does not turn");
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
            f.fail("balls",
                   std::string("unknown ball letter '") + c + "' (letters: " + ballLetters() + ")");
        count += c != kGapLetter;
    }
    if (count == 0) f.fail("balls", "no ball at all");
    if (g.closed && count == static_cast<int>(g.balls.size()) && count < 3)
        f.fail("closed", "a closed ring without gaps needs at least 3 balls");
    const double diameter = 2 * ballRadius(g.size);
    const double spacing =
        2 * g.radius * std::sin(std::numbers::pi / static_cast<double>(g.balls.size()));
    if (g.balls.size() > 1 && spacing < diameter) {
        const int most =
            diameter >= 2 * g.radius
                ? 1
                : static_cast<int>(std::numbers::pi / std::asin(diameter / (2 * g.radius)));
        f.fail("balls", "the balls overlap: a ring of radius " + shortNumber(g.radius) +
                            " has room for " + std::to_string(most) + " places of size " +
                            std::to_string(g.size));
    }
}

inline AreaMotion readMotion(const Fields& f) {
    AreaMotion m;
    m.speed = f.number("speed", -720, 720, 30.0);
    m.turns = f.flag("turns", true);
    m.reverseOnHit = f.flag("reverseOnHit", false);
    m.stopOnHit = f.flag("stopOnHit", false);
    if (m.reverseOnHit && m.stopOnHit)
        f.fail("stopOnHit", "an area either reverses or stops when hit, not both");
    return m;
}

inline Group readGroup(const Fields& f, const std::string& key, GroupKind kind) {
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
    if (kind != GroupKind::Satellite) g.center = f.pair("center", {0, 0});
    // An area's hinge is fixed to the world where the level's entry animation first puts it (at
    // a fraction of its place), so an area off the centre would turn about the wrong point.
    if (kind == GroupKind::Area && (g.center.first != 0 || g.center.second != 0))
        f.fail("center", "an area turns about the level's centre; off-centre groups are rings");
    if (kind == GroupKind::Area) g.area = readMotion(f);
    if (kind == GroupKind::Satellite) g.follows = f.text("follows");
    checkBalls(f, g);
    return g;
}

// Reads the list `listKey` of groups of one kind onto `out`.
inline void readGroups(const Fields& top, const std::string& listKey, GroupKind kind,
                       std::vector<Group>& out) {
    const Json& list = top.list(listKey);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = listKey + "[" + std::to_string(i) + "]";
        out.push_back(readGroup(Fields(top.file(), list[i], key, groupKeys(kind)), key, kind));
    }
}

// Every group name once, none that the level's own objects use (look-ups by name would find the
// wrong object).
inline void checkNames(const Description& d, const std::set<std::string>& reserved) {
    std::set<std::string> seen;
    for (const Group& g : d.groups) {
        if (reserved.count(g.name))
            throw DescriptionError(d.file, g.key + ".name",
                                   "'" + g.name + "' is the name of an object of the level itself");
        if (!seen.insert(g.name).second)
            throw DescriptionError(d.file, g.key + ".name",
                                   "the group name '" + g.name + "' is used twice");
    }
}

// How far from the screen's centre a group's centre can get: a satellite's centre rides on its
// planet, which circles its own group's centre.
inline double centreReach(const Description& d, const Group& g) {
    if (!g.follows) return std::hypot(g.center.first, g.center.second);
    const std::string planetGroup = g.follows->substr(0, g.follows->find('/'));
    for (const Group& other : d.groups)
        if (other.name == planetGroup) return centreReach(d, other) + other.radius;
    return 0;  // checked before: every planet exists
}

// A ball a satellite may follow: its size, where it sits from its group's centre, and the ball
// that group follows when it is a satellite too ("" otherwise).
struct PlanetBall {
    int size;
    double x, y;
    std::string follows;
};

// A satellite follows a ball of a group listed before it (so a chain of satellites ends), and its
// ring clears that ball. A satellite only moves its centre onto its planet and never turns, so a
// moon of a moon keeps the same place beside every ball up its chain: its balls must clear those
// too.
inline void checkSatellites(const Description& d) {
    std::map<std::string, PlanetBall> balls;  // path -> the ball
    for (const Group& g : d.groups) {
        if (g.follows) {
            const auto planet = balls.find(*g.follows);
            if (planet == balls.end())
                throw DescriptionError(d.file, g.key + ".follows",
                                       "no ball '" + *g.follows +
                                           "' in the groups before (balls are named Ball (k) "
                                           "or BallGlow (k) by child index; gaps take no number)");
            const double clear = ballRadius(planet->second.size) + ballRadius(g.size);
            if (g.radius < clear)
                throw DescriptionError(
                    d.file, g.key + ".radius",
                    "the satellite's balls would touch the ball it follows (radius " +
                        shortNumber(round4(clear)) + " or more)");
            // From each ball up the chain to this satellite's centre.
            double dx = planet->second.x, dy = planet->second.y;
            for (std::string up = planet->second.follows; !up.empty();) {
                const PlanetBall& above = balls.at(up);
                const double room = ballRadius(above.size) + ballRadius(g.size);
                for (const Slot& s : slotsOf(g))
                    if (std::hypot(dx + s.x, dy + s.y) < room)
                        throw DescriptionError(d.file, g.key + ".balls",
                                               "the satellite's " + ballName(g.glow, s.child) +
                                                   " would touch '" + up +
                                                   "', a ball up its chain of planets");
                dx += above.x;
                dy += above.y;
                up = above.follows;
            }
        }
        for (const Slot& s : slotsOf(g))
            balls[g.name + "/" + ballName(g.glow, s.child)] = {g.size, s.x, s.y,
                                                               g.follows.value_or("")};
    }
}

// Room left between a group's farthest ball and the outer ring: a bullet's width, so no ball ever
// touches the ring's drawn line and every way out stays open.
inline constexpr double kOuterRoom = 0.4;

// Every group, wherever its turning or its planet takes it, stays inside the outer ring.
inline void checkOuterRing(const Description& d) {
    for (const Group& g : d.groups) {
        const double reach = centreReach(d, g) + g.radius + ballRadius(g.size);
        if (reach + kOuterRoom > d.outerRadius)
            throw DescriptionError(
                d.file, "outerRadius",
                "the outer ring must lie outside every group with room for the balls: '" + g.name +
                    "' (" + g.key + ") reaches " + shortNumber(round4(reach)) +
                    ", so the outer ring needs a radius of at least " +
                    shortNumber(round4(reach + kOuterRoom)));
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
    detail::readGroups(top, "rings", GroupKind::Ring, d.groups);
    detail::readGroups(top, "areas", GroupKind::Area, d.groups);
    detail::readGroups(top, "satellites", GroupKind::Satellite, d.groups);
    d.guide = top.text("guide", "");
    if (!d.guide.empty() && d.guide != "first" && d.guide != "second")
        throw DescriptionError(file, "guide", "unknown guide '" + d.guide + "' (first, second)");
    if (d.groups.empty())
        throw DescriptionError(file, "rings", "a level needs at least one ring or area");
    d.plan = readPlan(top, d.shots);
    d.fingerprint = levelFingerprint(json);
    detail::checkNames(d, reserved);
    detail::checkSatellites(d);
    detail::checkOuterRing(d);
    return d;
}

}  // namespace levels
