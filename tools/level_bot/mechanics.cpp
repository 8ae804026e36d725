/*
 * Derives the names of the mechanics a level uses from its description, and finds the level where
 * each first appears. mechanicsOf tests every group, then the launcher and the time limit, and
 * rootOf lets it judge a satellite by the area that carries its planet. firstAppearances runs it
 * over a list of levels.
 */
#include "mechanics.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace bot {
namespace {

// An area this fast makes its moons fly (degrees per second).
constexpr double kFastArea = 90;

// The group a satellite's planet belongs to, up its chain to the first that is not a satellite.
const levels::Group* rootOf(const levels::Description& d, const levels::Group& g) {
    const levels::Group* at = &g;
    // The hop limit ends the loop even if groups follow each other in a circle; a proper chain
    // among n groups needs at most n - 1 hops. A planet name that matches no group gives null.
    for (size_t hops = 0; at->follows && hops < d.groups.size(); ++hops) {
        // Only the part before '/' names the planet; without a '/' the whole string does.
        const std::string planet = at->follows->substr(0, at->follows->find('/'));
        const auto it = std::find_if(d.groups.begin(), d.groups.end(),
                                     [&](const levels::Group& o) { return o.name == planet; });
        if (it == d.groups.end()) return nullptr;
        at = &*it;
    }
    return at;
}

}  // namespace

std::vector<std::string> mechanicsOf(const levels::Description& d) {
    std::set<std::string> found;
    int rings = 0;  // rings and areas of two balls or more: a lone ball is a planet, not a ring
    bool satellites = false;
    for (const levels::Group& g : d.groups) {
        int balls = 0;
        for (char c : g.balls) balls += c != levels::kGapLetter;
        if (!g.follows && balls >= 2) ++rings;
        // Shielded bombs count too, so a satellite with either letter is listed under exploding
        // moons.
        const bool exploding = g.balls.find_first_of("xs") != std::string::npos;
        if (g.balls.find('w') != std::string::npos) found.insert("wall balls");
        if (g.balls.find('x') != std::string::npos) found.insert("exploding balls");
        if (g.balls.find('s') != std::string::npos) found.insert("shielded bombs");
        if (g.balls.find('-') != std::string::npos) found.insert("holes");
        if (!g.closed && balls >= 2) found.insert("open rings");
        if (g.glow) found.insert("glow rings");
        if (g.size == 1) found.insert("small balls");
        if (g.size == 3) found.insert("large balls");
        if (g.center.first != 0 || g.center.second != 0) found.insert("off-centre groups");
        if (g.follows) {
            satellites = true;
            found.insert("satellites");
            if (exploding) found.insert("exploding moons");
            if (g.size == 3) found.insert("large moons");
            const levels::Group* root = rootOf(d, g);
            if (root && root->area && root->area->turns) {
                if (root->area->stopOnHit) found.insert("stopping orbits");
                // The sign of the speed is ignored: -120 is fast, 80 is not.
                if (std::fabs(root->area->speed) >= kFastArea) found.insert("fast satellites");
            }
        }
        if (g.area) {
            found.insert(g.area->turns ? "turning areas" : "still areas");
            if (g.area->reverseOnHit) found.insert("reversing areas");
            if (g.area->stopOnHit) found.insert("stopping areas");
        }
    }
    if (rings >= 3) found.insert("three or more rings");
    if (d.timeLimit > 0) found.insert("time limits");
    if (d.launcher.mode == levels::LauncherMode::FireAndStop) found.insert("fire and stop");
    if (d.launcher.mode == levels::LauncherMode::Still) found.insert("still launcher");
    if (d.launcher.reverseOnShot) found.insert("reversing launcher");
    // Needs the whole loop to have run, since any group may be the satellite.
    if (d.launcher.reverseOnShot && satellites) found.insert("reversing launcher with satellites");
    if (d.launcher.independent) found.insert("free launcher");
    // The set drops duplicates and leaves the names in alphabetical order.
    return {found.begin(), found.end()};
}

// Keeps the number of the first entry that has a mechanic, not the lowest number, so the list must
// come in playing order. If level 1 has holes and level 2 has holes and open rings, the result is
// holes at 1 and open rings at 2.
std::vector<MechanicStart> firstAppearances(
    const std::vector<std::pair<int, levels::Description>>& levels) {
    std::vector<MechanicStart> out;
    for (const auto& [number, d] : levels)
        for (const std::string& m : mechanicsOf(d))
            if (std::none_of(out.begin(), out.end(),
                             [&](const MechanicStart& s) { return s.mechanic == m; }))
                out.push_back({m, number});
    return out;
}

}  // namespace bot
