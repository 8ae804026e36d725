#include "level_tool/description.h"

#include <cmath>
#include <map>
#include <numbers>

namespace levels {

namespace {

// The letter (a whole UTF-8 sequence) that begins at byte `at` of `text`.
std::string letterAt(const std::string& text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(at, end - at);
}

}  // namespace

const BallKind* ballKind(char letter) {
    for (const BallKind& k : kBallKinds)
        if (k.letter == letter) return &k;
    return nullptr;
}

std::vector<Slot> slotsOf(const Group& g) {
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

std::string ballName(bool glow, int child) {
    return std::string(glow ? "BallGlow" : "Ball") + " (" + std::to_string(child) + ")";
}

LineEnd lineEndOf(const Group& g, const Slot& s) {
    const size_t n = g.balls.size();
    const bool last = s.index + 1 == n;
    if (last && !g.closed) return LineEnd::None;
    const size_t next = last ? 0 : s.index + 1;
    if (g.balls[next] == kGapLetter) return LineEnd::None;
    return last ? LineEnd::First : LineEnd::Next;
}

namespace {

enum class GroupKind { Ring, Area, Satellite };

const std::set<std::string> kTopKeys = {"shots", "scheme", "launcher",   "timeLimit", "outerRadius",
                                        "rings", "areas",  "satellites", "guide",     kPlanKey};
const std::set<std::string> kLauncherKeys = {"mode", "speed", "reverseOnShot", "independent",
                                             "ownAnimation"};
const std::set<std::string> kRingKeys = {"name",   "radius", "balls",      "startAngle", "size",
                                         "closed", "glow",   "fullFollow", "center"};
const std::set<std::string> kAreaOnlyKeys = {"speed", "turns", "reverseOnHit", "stopOnHit"};

std::string ballLetters() {
    std::string out;
    for (const BallKind& k : kBallKinds) out += std::string(1, k.letter) + " (" + k.name + "), ";
    return out + "- (no ball)";
}

// The keys a group of this kind takes: a ring's, with the turning switches (areas) or the
// followed ball instead of a centre (satellites).
std::set<std::string> groupKeys(GroupKind kind) {
    std::set<std::string> keys = kRingKeys;
    if (kind == GroupKind::Area) keys.insert(kAreaOnlyKeys.begin(), kAreaOnlyKeys.end());
    if (kind == GroupKind::Satellite) {
        keys.erase("center");
        keys.insert("follows");
    }
    return keys;
}

Launcher readLauncher(const Fields& top) {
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

void checkBalls(const Fields& f, const Group& g) {
    int count = 0;
    for (size_t i = 0; i < g.balls.size(); ++i) {
        const char c = g.balls[i];
        if (c != kGapLetter && !ballKind(c))
            f.fail("balls", "unknown ball letter '" + letterAt(g.balls, i) +
                                "' (letters: " + ballLetters() + ")");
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

AreaMotion readMotion(const Fields& f) {
    AreaMotion m;
    m.speed = f.number("speed", -720, 720, 30.0);
    m.turns = f.flag("turns", true);
    m.reverseOnHit = f.flag("reverseOnHit", false);
    m.stopOnHit = f.flag("stopOnHit", false);
    if (m.reverseOnHit && m.stopOnHit)
        f.fail("stopOnHit", "an area either reverses or stops when hit, not both");
    return m;
}

Group readGroup(const Fields& f, const std::string& key, GroupKind kind) {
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
void readGroups(const Fields& top, const std::string& listKey, GroupKind kind,
                std::vector<Group>& out) {
    const Json& list = top.list(listKey);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = listKey + "[" + std::to_string(i) + "]";
        out.push_back(readGroup(Fields(top.file(), list[i], key, groupKeys(kind)), key, kind));
    }
}

// Every group name once, none that the level's own objects use (look-ups by name would find the
// wrong object).
void checkNames(const Description& d, const std::set<std::string>& reserved) {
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
double centreReach(const Description& d, const Group& g) {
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
void checkSatellites(const Description& d) {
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

// Every group, wherever its turning or its planet takes it, stays inside the outer ring.
void checkOuterRing(const Description& d) {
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

}  // namespace

Description readDescription(const std::string& file, const std::set<std::string>& reserved) {
    return readDescription(file, readJsonFile(file), reserved);
}

Description readDescription(const std::string& file, const Json& json,
                            const std::set<std::string>& reserved) {
    const Fields top(file, json, "", kTopKeys);
    Description d;
    d.file = file;
    d.shots = top.integer("shots", 1, 99);
    d.scheme = top.integer("scheme", 0, 7, 6);
    d.launcher = readLauncher(top);
    d.timeLimit = top.number("timeLimit", 0, 3600, 0.0);
    d.outerRadius = top.number("outerRadius", 1, 60, 6.4);
    readGroups(top, "rings", GroupKind::Ring, d.groups);
    readGroups(top, "areas", GroupKind::Area, d.groups);
    readGroups(top, "satellites", GroupKind::Satellite, d.groups);
    d.guide = top.text("guide", "");
    if (!d.guide.empty() && d.guide != "first" && d.guide != "second")
        throw DescriptionError(file, "guide", "unknown guide '" + d.guide + "' (first, second)");
    if (d.groups.empty())
        throw DescriptionError(file, "rings", "a level needs at least one ring or area");
    d.plan = readPlan(top, d.shots);
    d.fingerprint = levelFingerprint(json);
    checkNames(d, reserved);
    checkSatellites(d);
    checkOuterRing(d);
    return d;
}

bool planIsCurrent(const Description& d) {
    return d.plan && d.plan->proof == proofOf(d.fingerprint, d.plan->taps);
}

}  // namespace levels
