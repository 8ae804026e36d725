#include "level_tool/generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "level_tool/contrast.h"
#include "level_tool/description.h"
#include "level_tool/dice.h"

namespace levels {

namespace {

// Radii are whole steps of this (as the hand-made levels' are), so groups line up and layouts
// stay readable.
constexpr double kRadiusStep = 0.27;
constexpr double kOuterRadius = 8.64;
// Room between neighbouring balls beyond their own width: places never crowd.
constexpr double kPlaceRoom = 0.45;
// A moon's ring round its planet, and the orbit that carries three of them.
constexpr double kMoonRadius = 1.35;
constexpr int kMoonSize = 1;
const std::string kOrbit = "v-www-v-www-v-www-";

// Patterns of balls a group repeats, with how often each is taken. The first group round the
// launcher always holds valid or exploding balls, so the first shot has something to crush.
const std::vector<std::pair<std::string, int>> kFirstPatterns = {
    {"v", 4}, {"vvvw", 3}, {"vvw", 2}, {"vvvvw", 2}, {"vvww", 1}, {"xww", 1}};
const std::vector<std::pair<std::string, int>> kOuterPatterns = {
    {"v", 2},    {"vvvw", 3}, {"vvw", 2}, {"vvvvw", 2}, {"vvww", 1},
    {"www-", 2}, {"ww-", 1},  {"xww", 2}, {"xwww", 1},  {"sww", 1}};
// Schemes 0 and 1 look the same: one of them is enough.
const std::vector<int> kSchemes = {0, 2, 3, 4, 5, 6, 7};

struct GroupPlan {
    std::string name;
    int steps = 0;  // radius in kRadiusStep
    std::string balls;
    int size = 2;
    bool glow = false;
    bool closed = true;
    int startAngle = 0;
    bool area = false;
    int speed = 0;
    bool reverseOnHit = false, stopOnHit = false;
};

double radiusOf(int steps) {
    return round4(steps * kRadiusStep);
}

// The most places a ring of this radius holds for balls of this size, with room between them.
int mostPlaces(double radius, int size) {
    const double width = 2 * ballRadius(size) + kPlaceRoom;
    if (width >= 2 * radius) return 1;
    return static_cast<int>(std::numbers::pi / std::asin(width / (2 * radius)));
}

// The radii (in steps) of `count` groups from the inside out, far enough apart for a bullet
// between any two of them.
std::vector<int> radii(Dice& dice, int count) {
    if (count == 1) return {dice.between(14, 24)};
    if (count == 2) {
        const int inner = dice.between(9, 14);
        return {inner, dice.between(std::max(inner + 8, 17), 25)};
    }
    return {dice.between(9, 11), dice.between(16, 18), dice.between(23, 25)};
}

// A pattern repeated round the ring, filling between a little over half and all of its places.
std::string ballsOf(Dice& dice, const std::string& pattern, double radius, int size) {
    const int most = mostPlaces(radius, size);
    const int len = static_cast<int>(pattern.size());
    if (most / len < 1 || (pattern == "v" && most < 4)) return std::string(std::max(3, most), 'v');
    const int least = std::max(pattern == "v" ? 4 : 1, (most * 11 / 20 + len - 1) / len);
    const int reps = dice.between(std::min(least, most / len), most / len);
    std::string out;
    for (int i = 0; i < reps; ++i) out += pattern;
    return out;
}

void planMotion(Dice& dice, GroupPlan& g) {
    g.area = true;
    g.stopOnHit = dice.chance(15);
    g.reverseOnHit = !g.stopOnHit && dice.chance(20);
    // A spinner that stops when hit turns fast; the others at a pace a player can follow.
    g.speed = g.stopOnHit ? 10 * dice.between(9, 15) : 5 * dice.between(3, 10);
    if (dice.chance(50)) g.speed = -g.speed;
}

std::vector<GroupPlan> planGroups(Dice& dice, bool& moons) {
    const int count = dice.weighted<int>({{1, 25}, {2, 55}, {3, 20}});
    const std::vector<int> steps = radii(dice, count);
    // Three moons ride on an orbit with holes beside its valid balls; their rings stay clear of
    // the group inside the orbit and of the outer ring.
    moons = count <= 2 && steps.back() >= 22 && steps.back() <= 24 &&
            (count == 1 || steps.back() - steps.front() >= 11) && dice.chance(15);
    std::vector<GroupPlan> groups;
    for (int i = 0; i < count; ++i) {
        GroupPlan g;
        g.name = std::string(1, static_cast<char>('A' + i));
        g.steps = steps[static_cast<size_t>(i)];
        const bool outermost = i + 1 == count;
        const bool orbit = moons && outermost;
        if (!orbit && dice.chance(12)) g.size = 1;
        if (!orbit && outermost && g.size == 2 && dice.chance(12)) g.size = 3;
        g.glow = !orbit && dice.chance(15);
        const std::string& pattern = dice.weighted(i == 0 ? kFirstPatterns : kOuterPatterns);
        g.balls = orbit ? kOrbit : ballsOf(dice, pattern, radiusOf(g.steps), g.size);
        g.closed = orbit || !dice.chance(10);
        g.startAngle = 5 * dice.between(-9, 9);
        if (dice.chance(i == 0 ? 50 : 40)) planMotion(dice, g);
        groups.push_back(std::move(g));
    }
    return groups;
}

Json groupJson(const GroupPlan& g) {
    Json o = {{"name", g.name}, {"radius", radiusOf(g.steps)}, {"balls", g.balls}};
    if (g.startAngle != 0) o["startAngle"] = g.startAngle;
    if (g.size != 2) o["size"] = g.size;
    if (!g.closed) o["closed"] = false;
    if (g.glow) o["glow"] = true;
    if (!g.area) return o;
    o["speed"] = g.speed;
    if (g.reverseOnHit) o["reverseOnHit"] = true;
    if (g.stopOnHit) o["stopOnHit"] = true;
    return o;
}

// Three moons of six small valid balls, one on each valid ball of the orbit.
Json moonsOf(Dice& dice, const GroupPlan& orbit) {
    Json moons = Json::array();
    int child = 0, k = 0;
    for (char c : orbit.balls) {
        if (c == kGapLetter) continue;
        if (c == 'v') {
            moons.push_back({{"name", "Moon" + std::to_string(++k)},
                             {"follows", orbit.name + "/" + ballName(orbit.glow, child)},
                             {"radius", kMoonRadius},
                             {"balls", "vvvvvv"},
                             {"size", kMoonSize},
                             {"startAngle", 10 * dice.between(0, 5)}});
        }
        ++child;
    }
    return moons;
}

Json launcherJson(Dice& dice, bool anyArea) {
    const int roll = dice.below(100);
    Json l;
    if (anyArea && roll < 15) return {{"mode", "still"}};
    if (roll < 30) {
        l = {{"mode", "fireAndStop"}, {"speed", 2 * dice.between(6, 8)}};
    } else {
        l = {{"mode", "moving"}, {"speed", 2 * dice.between(7, 15)}};
    }
    if (dice.chance(15)) l["reverseOnShot"] = true;
    return l;
}

// Whether every wall of the level stands against its scheme's backdrop.
bool wallsStand(const Json& d, const Palette& palette) {
    const Description read = readDescription("a generated level", d, {});
    for (const WallContrast& w : wallContrasts(read, palette))
        if (w.ratio < palette.contrast.minimum) return false;
    return true;
}

// The schemes in an order of the dice's (Fisher and Yates' shuffle).
std::vector<int> shuffledSchemes(Dice& dice) {
    std::vector<int> schemes = kSchemes;
    for (int i = static_cast<int>(schemes.size()) - 1; i > 0; --i)
        std::swap(schemes[static_cast<size_t>(i)], schemes[static_cast<size_t>(dice.below(i + 1))]);
    return schemes;
}

}  // namespace

Json generatedLevel(uint64_t seed, const Palette& palette) {
    Dice dice(seed);
    bool moons = false;
    const std::vector<GroupPlan> groups = planGroups(dice, moons);
    const bool anyArea =
        std::any_of(groups.begin(), groups.end(), [](const GroupPlan& g) { return g.area; });
    // A shot for each group's gap, one to go out, and one or two to spare (one more with moons,
    // which catch bullets).
    const int shots = static_cast<int>(groups.size()) + 1 + dice.between(1, 2) + (moons ? 1 : 0);
    Json d = {{"shots", shots}, {"scheme", 0}, {"launcher", launcherJson(dice, anyArea)}};
    if (dice.chance(10)) d["timeLimit"] = 2 * dice.between(6, 10);
    d["outerRadius"] = kOuterRadius;
    Json rings = Json::array(), areas = Json::array();
    for (const GroupPlan& g : groups) {
        Json& list = g.area ? areas : rings;
        list.push_back(groupJson(g));
    }
    if (!rings.empty()) d["rings"] = rings;
    if (!areas.empty()) d["areas"] = areas;
    if (moons) d["satellites"] = moonsOf(dice, groups.back());
    // Glow walls are pale: a light scheme would hide them. The first scheme of the dice's order
    // that shows every wall is the level's.
    for (int scheme : shuffledSchemes(dice)) {
        d["scheme"] = scheme;
        if (wallsStand(d, palette)) break;
    }
    return d;
}

uint64_t levelSeed(long day, int attempt) {
    Dice dice(static_cast<uint64_t>(day) * 0x100000001b3ull + static_cast<uint64_t>(attempt));
    return dice.next();
}

}  // namespace levels
