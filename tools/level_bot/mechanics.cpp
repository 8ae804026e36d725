#include "mechanics.h"

#include <algorithm>
#include <set>

namespace bot {

std::vector<std::string> mechanicsOf(const levels::Description& d) {
    std::set<std::string> found;
    int rings = 0;  // rings and areas of two balls or more: a lone ball is a planet, not a ring
    for (const levels::Group& g : d.groups) {
        int balls = 0;
        for (char c : g.balls) balls += c != levels::kGapLetter;
        if (!g.follows && balls >= 2) ++rings;
        if (g.balls.find('w') != std::string::npos) found.insert("wall balls");
        if (g.balls.find('x') != std::string::npos) found.insert("exploding balls");
        if (g.balls.find('s') != std::string::npos) found.insert("shielded bombs");
        if (g.balls.find('-') != std::string::npos) found.insert("holes");
        if (!g.closed && balls >= 2) found.insert("open rings");
        if (g.glow) found.insert("glow rings");
        if (g.size == 1) found.insert("small balls");
        if (g.size == 3) found.insert("large balls");
        if (g.center.first != 0 || g.center.second != 0) found.insert("off-centre groups");
        if (g.follows) found.insert("satellites");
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
    if (d.launcher.independent) found.insert("free launcher");
    return {found.begin(), found.end()};
}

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
