/*
 * Turns a level description into a text that describes its starting layout regardless of rotation
 * about the origin or the order in which groups, balls and lines are listed. Groups are first
 * placed in level coordinates, then the whole level is written out once for each candidate
 * rotation, with sorted parts, and the alphabetically smallest text wins. Two descriptions can
 * then be compared by comparing strings. Group names are left out of the text.
 */
#include "level_tool/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace levels {

namespace {

struct Placed {
    double x, y;
};

// One group as it stands at the start, in level coordinates.
struct PlacedGroup {
    // Borrowed from the Description, which must outlive this object.
    const Group* group;
    Placed centre;
    std::vector<std::pair<Placed, char>> balls;
    std::vector<std::pair<Placed, Placed>> lines;
};

// A following group is centred on the start of the ball it names, looked up in the places filled
// so far. The followed group must therefore come earlier in d.groups, or at() throws.
std::vector<PlacedGroup> placedGroups(const Description& d) {
    std::vector<PlacedGroup> out;
    std::map<std::string, Placed> places;  // "<group>/<ball>" -> where it starts
    for (const Group& g : d.groups) {
        PlacedGroup p{&g,
                      g.follows ? places.at(*g.follows) : Placed{g.center.first, g.center.second},
                      {},
                      {}};
        const std::vector<Slot> slots = slotsOf(g);
        auto at = [&](const Slot& s) { return Placed{p.centre.x + s.x, p.centre.y + s.y}; };
        for (size_t k = 0; k < slots.size(); ++k) {
            p.balls.push_back({at(slots[k]), slots[k].letter});
            places[g.name + "/" + ballName(g.glow, slots[k].child)] = at(slots[k]);
            const LineEnd end = lineEndOf(g, slots[k]);
            // First closes the line back to slot 0; any other end reads slots[k + 1], so the last
            // slot must have None or First.
            if (end != LineEnd::None)
                p.lines.push_back(
                    {at(slots[k]), at(end == LineEnd::First ? slots[0] : slots[k + 1])});
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Hundredths of a unit: finer than any two designs differ, coarse enough to absorb rounding.
std::string coordinate(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // A tiny negative such as -0.001 prints as "-0.00", which would make equal positions differ as
    // text.
    return std::string(buf) == "-0.00" ? "0.00" : buf;
}

// Rotates about the level origin: (0, 2) with a turn of -pi/2 becomes "2.00,0.00".
std::string pointText(Placed p, double turn) {
    const double c = std::cos(turn), s = std::sin(turn);
    return coordinate(p.x * c - p.y * s) + "," + coordinate(p.x * s + p.y * c);
}

std::string motionText(const Group& g) {
    if (!g.area) return g.follows ? "satellite" : "ring";
    const AreaMotion& m = *g.area;
    // The speed is dropped for an area that does not turn, so it cannot set two layouts apart.
    if (!m.turns) return "area still";
    return "area " + coordinate(m.speed) + (m.reverseOnHit ? " reverses" : "") +
           (m.stopOnHit ? " stops" : "");
}

std::string groupText(const PlacedGroup& p, double turn) {
    const Group& g = *p.group;
    std::vector<std::string> balls, lines;
    for (const auto& [where, letter] : p.balls) balls.push_back(pointText(where, turn) + letter);
    for (const auto& [a, b] : p.lines) {
        const std::string ta = pointText(a, turn), tb = pointText(b, turn);
        // Ordering the two ends makes a line read the same whichever ball it was drawn from.
        lines.push_back(std::min(ta, tb) + "-" + std::max(ta, tb));
    }
    std::sort(balls.begin(), balls.end());
    std::sort(lines.begin(), lines.end());
    std::string out = motionText(g) + " size " + std::to_string(g.size) + (g.glow ? " glow" : "") +
                      (g.fullFollow ? " follows" : "") + " at " + pointText(p.centre, turn) +
                      " balls";
    for (const std::string& b : balls) out += " " + b;
    out += " lines";
    for (const std::string& l : lines) out += " " + l;
    return out;
}

std::string layoutText(const std::vector<PlacedGroup>& groups, double outerRadius, double turn) {
    std::vector<std::string> parts;
    for (const PlacedGroup& p : groups) parts.push_back(groupText(p, turn));
    std::sort(parts.begin(), parts.end());
    std::string out = "outer " + coordinate(outerRadius);
    for (const std::string& part : parts) out += "\n" + part;
    return out;
}

}  // namespace

std::string normalizedLayout(const Description& d) {
    const std::vector<PlacedGroup> groups = placedGroups(d);
    std::vector<double> turns;
    // Each candidate turn brings one ball onto the positive x axis, so rotated copies of a level
    // offer the same set of views. A ball at the origin has no usable angle and is passed over.
    for (const PlacedGroup& p : groups)
        for (const auto& ball : p.balls)
            if (std::hypot(ball.first.x, ball.first.y) > 1e-6)
                turns.push_back(-std::atan2(ball.first.y, ball.first.x));
    // With no ball off the origin, one unrotated view still gives a text.
    if (turns.empty()) turns.push_back(0);
    std::string best;
    for (double turn : turns) {
        std::string text = layoutText(groups, d.outerRadius, turn);
        if (best.empty() || text < best) best = std::move(text);
    }
    return best;
}

}  // namespace levels
