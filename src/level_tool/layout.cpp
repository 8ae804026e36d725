#include "level_tool/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace levels {

namespace {

struct Placed {
    double x, y;
};

// One group as it stands at the start, in level coordinates.
struct PlacedGroup {
    const Group* group;
    Placed centre;
    std::vector<std::pair<Placed, char>> balls;
    std::vector<std::pair<Placed, Placed>> lines;
};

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
            if (end != LineEnd::None)
                p.lines.push_back(
                    {at(slots[k]), at(end == LineEnd::First ? slots[0] : slots[k + 1])});
        }
        out.push_back(std::move(p));
    }
    return out;
}

// A value with the noise of its computing taken off (millionths), so that a value that lies on
// a rounding step (4.59 times a half is 2.295) rounds one way however it was computed.
double settled(double v) {
    return std::round(v * 1e6) / 1e6;
}

// Hundredths of a unit: finer than any two designs differ, coarse enough to absorb rounding.
std::string coordinate(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", settled(v));
    return std::string(buf) == "-0.00" ? "0.00" : buf;
}

std::string pointText(Placed p, double turn) {
    const double c = std::cos(turn), s = std::sin(turn);
    return coordinate(p.x * c - p.y * s) + "," + coordinate(p.x * s + p.y * c);
}

std::string motionText(const Group& g) {
    if (!g.area) return g.follows ? "satellite" : "ring";
    const AreaMotion& m = *g.area;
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

// --- the turn a level is written at ------------------------------------------------------------
// The text of every turn that puts a ball on the +x axis, sorted, took time in the square of the
// balls. Instead each ball gets a mark of what it is seen from its own place (distance from the
// centre, letter, group, the group's centre and its lines, all relative to the ball's own angle),
// the marks go round the centre in angular order with the gaps between them, and the level is
// written at the turn where that ring of marks reads first (its least rotation): a turn of the
// whole level turns the ring of marks and nothing else, so both land on the same ball.

// Angles closer than this are one place round the centre (far below what the text tells apart).
constexpr double kSameAngle = 1e-7;

long quantized(double v, double unit) {
    return std::lround(settled(v) / unit);
}

// An angle wrapped into [0, 2 pi).
double wrapped(double a) {
    const double turn = 2 * std::numbers::pi;
    a = std::fmod(a, turn);
    return a < 0 ? a + turn : a;
}

struct Mark {
    double angle;
    std::string text;
};

// An angle in steps of 1e-4 radians, 0 to a full turn's steps less one: an angle a hair below a
// full turn is the same step as one a hair above none.
long angleSteps(double a) {
    constexpr double kStep = 1e-4;
    const long turn = std::lround(2 * std::numbers::pi / kStep);
    return quantized(wrapped(a), kStep) % turn;
}

// A point as seen from a ball at angle `angle`: its distance from the centre and its angle past
// the ball's.
std::string relative(Placed q, double angle) {
    const double r = std::hypot(q.x, q.y);
    return std::to_string(quantized(r, 0.01)) + "@" +
           std::to_string(r > 1e-6 ? angleSteps(std::atan2(q.y, q.x) - angle) : 0);
}

// The marks of a group's balls.
void markGroup(const PlacedGroup& p, std::vector<Mark>& marks) {
    const Group& g = *p.group;
    const std::string kind = motionText(g) + std::to_string(g.size) + (g.glow ? "g" : "") +
                             (g.fullFollow ? "f" : "") + " " + std::to_string(p.balls.size()) +
                             "/" + std::to_string(p.lines.size());
    // Each ball's lines, found by their ends once for the whole group.
    std::map<std::pair<double, double>, std::vector<Placed>> ends;
    for (const auto& [a, b] : p.lines) {
        ends[{a.x, a.y}].push_back(b);
        ends[{b.x, b.y}].push_back(a);
    }
    for (const auto& [at, letter] : p.balls) {
        if (std::hypot(at.x, at.y) <= 1e-6) continue;  // on the centre: the same at any turn
        const double angle = wrapped(std::atan2(at.y, at.x));
        std::string mark = std::to_string(quantized(std::hypot(at.x, at.y), 0.01)) + letter + " " +
                           kind + " c" + relative(p.centre, angle);
        std::vector<std::string> lines;
        if (const auto found = ends.find({at.x, at.y}); found != ends.end())
            for (Placed other : found->second) lines.push_back(relative(other, angle));
        std::sort(lines.begin(), lines.end());
        for (const std::string& l : lines) mark += " l" + l;
        marks.push_back({angle, std::move(mark)});
    }
}

// The index at which the cyclic sequence `s` reads first (the least rotation, in linear time).
size_t leastRotation(const std::vector<std::string>& s) {
    const size_t n = s.size();
    size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const int c = s[(i + k) % n].compare(s[(j + k) % n]);
        if (c == 0) {
            ++k;
            continue;
        }
        (c > 0 ? i : j) += k + 1;
        if (i == j) ++j;
        k = 0;
    }
    return std::min(i, j);
}

// The turn the level is written at: minus the angle of the place its ring of marks starts from.
double canonicalTurn(const std::vector<PlacedGroup>& groups) {
    std::vector<Mark> marks;
    for (const PlacedGroup& p : groups) markGroup(p, marks);
    if (marks.empty()) return 0;
    std::sort(marks.begin(), marks.end(),
              [](const Mark& a, const Mark& b) { return a.angle < b.angle; });
    // Places round the centre: the marks at one angle (a place's start is its first mark's).
    struct Place {
        double start;
        std::vector<const Mark*> marks;
    };
    std::vector<Place> places;
    for (const Mark& m : marks) {
        if (places.empty() || m.angle - places.back().marks.back()->angle > kSameAngle)
            places.push_back({m.angle, {}});
        places.back().marks.push_back(&m);
    }
    // One place across the start of the circle.
    if (places.size() > 1 &&
        places.front().start + 2 * std::numbers::pi - places.back().marks.back()->angle <=
            kSameAngle) {
        Place& last = places.back();
        last.marks.insert(last.marks.end(), places.front().marks.begin(),
                          places.front().marks.end());
        places.erase(places.begin());
    }
    std::vector<std::string> ring;
    for (size_t i = 0; i < places.size(); ++i) {
        std::vector<std::string> texts;
        for (const Mark* m : places[i].marks) texts.push_back(m->text);
        std::sort(texts.begin(), texts.end());
        const double before = places[(i + places.size() - 1) % places.size()].start;
        std::string text = std::to_string(angleSteps(places[i].start - before));
        for (const std::string& t : texts) text += "|" + t;
        ring.push_back(std::move(text));
    }
    return -places[leastRotation(ring)].start;
}

}  // namespace

std::string normalizedLayout(const Description& d) {
    const std::vector<PlacedGroup> groups = placedGroups(d);
    return layoutText(groups, d.outerRadius, canonicalTurn(groups));
}

}  // namespace levels
