/*
 * Works out how well each group's lines and wall balls stand out from the backdrop and rejects a
 * level where one falls short. wallContrasts picks the colours, leastRatio tries each pairing of
 * wall and backdrop shade and keeps the worst, and checkWallContrast holds that against the
 * palette's minimum. Shades scale the sRGB values, before relativeLuminance converts them to
 * linear light.
 */
#include "level_tool/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levels {
namespace {

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgba shaded(const Rgba& c, double shade) {
    return {c[0] * shade, c[1] * shade, c[2] * shade, c[3]};
}

// The least ratio of `wall`, drawn in each of `shades`, against the backdrop in each of its.
double leastRatio(const Rgba& wall, const std::vector<double>& shades, const Rgba& backdrop,
                  const std::array<double, 2>& backdropShades) {
    // 21 is white against black, (1 + 0.05) / (0 + 0.05), the top of the scale, so a pairing can
    // only lower it.
    double least = 21;
    for (double w : shades)
        for (double b : backdropShades)
            least = std::min(least, contrastRatio(relativeLuminance(shaded(wall, w)),
                                                  relativeLuminance(shaded(backdrop, b))));
    return least;
}

// One joined pair is enough: "v-v" has no line when open, but when closed its last ball joins back
// to the first.
bool hasLines(const Group& g) {
    for (const Slot& s : slotsOf(g))
        if (lineEndOf(g, s) != LineEnd::None) return true;
    return false;
}

bool hasWallBalls(const Group& g) {
    return g.balls.find('w') != std::string::npos;
}

std::string ratioText(double r) {
    char text[32];
    // Cut down rather than rounded, so 2.999 reads 2.99:1 and not 3.00:1, which would look like a
    // pass.
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(r * 100) / 100);
    return text;
}

}  // namespace

double relativeLuminance(const Rgba& c) {
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

double contrastRatio(double a, double b) {
    // Max over min makes the argument order irrelevant, and 0.05 keeps the divisor above zero for
    // black.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<WallContrast> wallContrasts(const Description& d, const Palette& p) {
    const Scheme& scheme = p.schemes.at(d.scheme);
    const ContrastRule& rule = p.contrast;
    // kBallKinds holds 'w', so the pointer is not null here.
    const BallKind& wallKind = *ballKind('w');
    std::vector<WallContrast> out;
    for (const Group& g : d.groups) {
        const std::string glow = g.glow ? "glow " : "";
        if (hasLines(g)) {
            // A striped line is measured in both its shades, a plain one once at 1.0, its colour
            // unchanged.
            const LineLook& look = p.lineLook(d.scheme, g.glow);
            const std::vector<double> tones =
                look.striped ? std::vector<double>{rule.lineShades[0], rule.lineShades[1]}
                             : std::vector<double>{1.0};
            out.push_back({g.name, g.key, glow + "lines",
                           leastRatio(look.colour, tones, scheme.backdrop, rule.backdropShades)});
        }
        if (hasWallBalls(g))
            out.push_back({g.name, g.key, glow + "wall balls",
                           leastRatio(ballColour(p, scheme, wallKind, g.glow),
                                      {rule.wallShades[0], rule.wallShades[1]}, scheme.backdrop,
                                      rule.backdropShades)});
    }
    return out;
}

// Stops at the first wall below the minimum; a ratio equal to it passes.
void checkWallContrast(const Description& d, const Palette& p) {
    for (const WallContrast& w : wallContrasts(d, p))
        if (w.ratio < p.contrast.minimum)
            throw DescriptionError(d.file, w.key,
                                   "the " + w.wall + " of group '" + w.group + "' stand " +
                                       ratioText(w.ratio) + " against scheme " +
                                       std::to_string(d.scheme) + "'s backdrop, at least " +
                                       ratioText(p.contrast.minimum) +
                                       " is needed to see them (tools/levels/palette.json)");
}

}  // namespace levels
