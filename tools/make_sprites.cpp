// Draws the game's pictures: the three kinds of ball and their glowing variants, the launcher, the
// bullet with its trail and particles, the lethal-wall texture, the outer ring, the backdrop and
// the interface plates and icons. Almost everything is white or grey on transparent, so that each
// level's colour scheme tints it; the kinds of ball differ in shape and pattern, not only in shade.
// Remake them with:
//   cmake --build build/release --target make_sprites && build/release/make_sprites assets/Sprites
// and the app's icon (in colour, for the desktop entry and the web page) with:
//   build/release/make_sprites --icons dist/icons
// Every shape is a signed distance field, anti-aliased by how much of each pixel it covers. Nothing
// is random, so every run writes the same files. The tests include this file with
// MAKE_SPRITES_AS_LIBRARY defined to redraw the pictures and compare them with the committed ones.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/guarded_main.h"
#include "engine/render/surface.h"

namespace sprites {

constexpr double kPi = 3.141592653589793;

// ---- geometry ---------------------------------------------------------------------------------

// A point in pixels; y grows downwards, so positive angles turn clockwise on screen.
struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double length(Vec a) {
    return std::sqrt(dot(a, a));
}
Vec polar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
double smoothstep01(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

double segmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a, ap = p - a;
    const double t = clamp01(dot(ap, ab) / dot(ab, ab));
    return length(ap - ab * t);
}

// ---- shapes: signed distance in pixels, negative inside ---------------------------------------

using Shape = std::function<double(Vec)>;

Shape everywhere() {
    return [](Vec) { return -1e9; };
}
Shape circle(Vec centre, double radius) {
    return [=](Vec p) { return length(p - centre) - radius; };
}
// The band of `halfWidth` on each side of the circle of `radius`.
Shape ring(Vec centre, double radius, double halfWidth) {
    return [=](Vec p) { return std::abs(length(p - centre) - radius) - halfWidth; };
}
Shape roundedRect(Vec min, Vec max, double radius) {
    const Vec centre = (min + max) * 0.5, half = (max - min) * 0.5;
    return [=](Vec p) {
        const double qx = std::abs(p.x - centre.x) - half.x + radius;
        const double qy = std::abs(p.y - centre.y) - half.y + radius;
        const double outside = length({std::max(qx, 0.0), std::max(qy, 0.0)});
        return outside + std::min(std::max(qx, qy), 0.0) - radius;
    };
}
Shape capsule(Vec a, Vec b, double radius) {
    return [=](Vec p) { return segmentDistance(p, a, b) - radius; };
}
Shape polygon(std::vector<Vec> corners) {
    return [corners = std::move(corners)](Vec p) {
        double nearest = 1e30;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vec a = corners[j], b = corners[i];
            nearest = std::min(nearest, segmentDistance(p, a, b));
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}
// A stroke of `halfWidth` with round ends along the circle of `radius`, from angle `start` turning
// `sweep` radians clockwise.
Shape arc(Vec centre, double radius, double start, double sweep, double halfWidth) {
    const Vec from = centre + polar(radius, start), to = centre + polar(radius, start + sweep);
    return [=](Vec p) {
        const Vec d = p - centre;
        double turn = std::fmod(std::atan2(d.y, d.x) - start, 2 * kPi);
        if (turn < 0) turn += 2 * kPi;
        const double gap = turn <= sweep ? std::abs(length(d) - radius)
                                         : std::min(length(p - from), length(p - to));
        return gap - halfWidth;
    };
}

Shape unite(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vec p) {
        double d = 1e30;
        for (const Shape& part : parts) d = std::min(d, part(p));
        return d;
    };
}
Shape subtract(Shape from, Shape cut) {
    return [=](Vec p) { return std::max(from(p), -cut(p)); };
}
Shape intersect(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}
// Grows the shape by `by` pixels all round, which also rounds its corners.
Shape grow(Shape s, double by) {
    return [=](Vec p) { return s(p) - by; };
}
Shape moved(Shape s, Vec by) {
    return [=](Vec p) { return s(p - by); };
}
Shape mirroredX(Shape s, double axis) {
    return [=](Vec p) { return s({2 * axis - p.x, p.y}); };
}

// The corners of a star of `tips` points, the first tip at angle `first`.
std::vector<Vec> starCorners(Vec centre, int tips, double outer, double inner, double first) {
    std::vector<Vec> corners;
    for (int i = 0; i < 2 * tips; ++i)
        corners.push_back(centre + polar(i % 2 == 0 ? outer : inner, first + kPi * i / tips));
    return corners;
}

// ---- paints -----------------------------------------------------------------------------------

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};
Color grey(double value, double alpha = 1) {
    return {value, value, value, alpha};
}
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

using Paint = std::function<Color(Vec)>;

Paint solid(Color c) {
    return [=](Vec) { return c; };
}
// `inner` up to `innerRadius` from the centre, easing into `outer` at `outerRadius` and beyond.
Paint radialGradient(Vec centre, double innerRadius, double outerRadius, Color inner, Color outer) {
    return [=](Vec p) {
        const double t = (length(p - centre) - innerRadius) / (outerRadius - innerRadius);
        return mix(inner, outer, smoothstep01(t));
    };
}
// `start` at `from`, easing into `end` at `to`, constant across.
Paint linearGradient(Vec from, Vec to, Color start, Color end) {
    const Vec along = to - from;
    return [=](Vec p) {
        return mix(start, end, smoothstep01(dot(p - from, along) / dot(along, along)));
    };
}

// How soft light fades over its reach: 1 at the shape's edge, 0 at t = 1.
double lightFalloff(double t) {
    return t >= 1 ? 0 : std::pow(1 - t, 1.8);
}

// Light of `c` over the shape that fades out `reach` pixels beyond its edge.
Paint halo(Shape shape, Color c, double reach) {
    return [=](Vec p) {
        const double d = shape(p);
        Color lit = c;
        if (d > 0) lit.a *= lightFalloff(d / reach);
        return lit;
    };
}

// ---- canvas -----------------------------------------------------------------------------------

struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    Vec centre() const { return {width_ * 0.5, height_ * 0.5}; }
    // A point given in fractions of the width and height.
    Vec at(double fx, double fy) const { return {fx * width_, fy * height_}; }
    const Premultiplied& pixel(int x, int y) const { return pixels_[index(x, y)]; }

    // The shape, anti-aliased by its coverage of each pixel.
    void fill(const Shape& shape, const Paint& paint) {
        paintByDistance(
            shape, [](double d) { return clamp01(0.5 - d); }, paint);
    }
    void fill(const Shape& shape, Color c) { fill(shape, solid(c)); }
    // Light of `c` over the shape, fading out `reach` pixels beyond its edge.
    void glow(const Shape& shape, Color c, double reach) {
        fill(everywhere(), halo(shape, c, reach));
    }
    // The shape blurred by `blur` pixels on each side of its edge, as a shadow.
    void shadow(const Shape& shape, Color c, double blur) {
        paintByDistance(
            shape, [blur](double d) { return 1 - smoothstep01((d + blur) / (2 * blur)); },
            solid(c));
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    // Composites `paint` "over" every pixel, weighted by `weight` of the shape's distance there.
    void paintByDistance(const Shape& shape, const std::function<double(double)>& weight,
                         const Paint& paint) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Vec p{x + 0.5, y + 0.5};
                const double w = weight(shape(p));
                if (w > 0) over(pixels_[index(x, y)], paint(p), w);
            }
        }
    }
    static void over(Premultiplied& dst, Color src, double coverage) {
        const double a = src.a * coverage;
        dst.r = src.r * a + dst.r * (1 - a);
        dst.g = src.g * a + dst.g * (1 - a);
        dst.b = src.b * a + dst.b * (1 - a);
        dst.a = a + dst.a * (1 - a);
    }

    int width_, height_;
    std::vector<Premultiplied> pixels_;
};

// ---- balls ------------------------------------------------------------------------------------
// Each kind is drawn around a centre within `extent` pixels of it; its outline is what the halo of
// its glowing variant follows.

// A disc lit from the top left: light body, darker rim, soft highlight.
void shadedDisc(Canvas& canvas, Vec c, double r, double light, double dark) {
    const Shape body = circle(c, r);
    const Vec lit = c + Vec{-0.34 * r, -0.40 * r};
    canvas.fill(body, radialGradient(lit, 0, 1.6 * r, grey(light), grey(dark)));
    canvas.fill(body, radialGradient(c, 0.72 * r, r, grey(0, 0), grey(0, 0.20)));
    canvas.fill(body, radialGradient(lit, 0, 0.55 * r, grey(1, 0.80), grey(1, 0)));
}

// The valid ball: a plain, smooth, light disc.
constexpr double kValidRadius = 0.96;
Shape validOutline(Vec c, double extent) {
    return circle(c, kValidRadius * extent);
}
void drawValid(Canvas& canvas, Vec c, double extent) {
    shadedDisc(canvas, c, kValidRadius * extent, 0.97, 0.74);
}

// The wall ball: a dark core in a thick hard ring, with eight spikes.
Shape wallSpikes(Vec c, double extent) {
    std::vector<Shape> spikes;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4, spread = 0.21;
        spikes.push_back(grow(
            polygon({c + polar(0.70 * extent, angle - spread), c + polar(0.965 * extent, angle),
                     c + polar(0.70 * extent, angle + spread)}),
            0.015 * extent));
    }
    return unite(std::move(spikes));
}
constexpr double kWallRadius = 0.80;
Shape wallOutline(Vec c, double extent) {
    return unite({circle(c, kWallRadius * extent), wallSpikes(c, extent)});
}
void drawWall(Canvas& canvas, Vec c, double extent) {
    canvas.fill(wallSpikes(c, extent),
                radialGradient(c, 0.7 * extent, extent, grey(0.82), grey(0.66)));
    const Vec lit = c + Vec{-0.3 * extent, -0.35 * extent};
    canvas.fill(circle(c, kWallRadius * extent),
                radialGradient(lit, 0, 1.5 * extent, grey(0.95), grey(0.68)));
    canvas.fill(ring(c, 0.60 * extent, 0.025 * extent), grey(0, 0.35));
    shadedDisc(canvas, c, 0.58 * extent, 0.46, 0.22);
}

// The exploding ball: a light disc marked with a dark burst, a fuse with a spark at its top right.
constexpr double kBombRadius = 0.88, kFuseAngle = -kPi / 4;
Vec sparkCentre(Vec c, double extent) {
    return c + polar(1.05 * extent, kFuseAngle);
}
Shape bombOutline(Vec c, double extent) {
    return unite({circle(c, kBombRadius * extent), circle(sparkCentre(c, extent), 0.10 * extent)});
}
void drawSpark(Canvas& canvas, Vec c, double radius) {
    canvas.glow(circle(c, 0.30 * radius), grey(1, 0.9), 0.7 * radius);
    canvas.fill(polygon(starCorners(c, 4, radius, 0.26 * radius, 0)), grey(1));
    canvas.fill(polygon(starCorners(c, 4, 0.55 * radius, 0.2 * radius, kPi / 4)), grey(1));
}
void drawBomb(Canvas& canvas, Vec c, double extent) {
    const Vec out = polar(1, kFuseAngle);
    canvas.fill(capsule(c + out * (0.8 * extent), c + out * (1.02 * extent), 0.045 * extent),
                grey(0.40));
    canvas.fill(capsule(c + out * (0.78 * extent), c + out * (0.9 * extent), 0.14 * extent),
                linearGradient(c + out * (0.8 * extent), c + out * (0.95 * extent), grey(0.42),
                               grey(0.64)));
    shadedDisc(canvas, c, kBombRadius * extent, 0.97, 0.74);
    const Shape burst =
        grow(polygon(starCorners(c, 8, 0.58 * extent, 0.30 * extent, -kPi / 2)), 0.02 * extent);
    canvas.fill(burst, radialGradient(c, 0.2 * extent, 0.6 * extent, grey(0.34), grey(0.24)));
    canvas.fill(circle(c, 0.13 * extent), grey(0.9));
    drawSpark(canvas, sparkCentre(c, extent), 0.19 * extent);
}

struct BallKind {
    Shape (*outline)(Vec centre, double extent);
    void (*draw)(Canvas&, Vec centre, double extent);
};
constexpr BallKind kValidBall{validOutline, drawValid};
constexpr BallKind kWallBall{wallOutline, drawWall};
constexpr BallKind kBombBall{bombOutline, drawBomb};

// Pictures keep this many pixels of clear border, so nothing is cut off when scaled.
constexpr double kMargin = 2;

void drawBall(Canvas& canvas, const BallKind& kind) {
    kind.draw(canvas, canvas.centre(), canvas.width() * 0.5 - kMargin);
}
// The ball nearly as large as the plain one (it sits on the same trigger), in a soft halo that
// fades out before the picture's edge.
void drawGlowingBall(Canvas& canvas, const BallKind& kind) {
    const double extent = canvas.width() * 0.5 - kMargin, core = 0.80 * extent;
    canvas.glow(kind.outline(canvas.centre(), core), grey(1, 0.75), 0.19 * extent);
    kind.draw(canvas, canvas.centre(), core);
}

// ---- play pieces ------------------------------------------------------------------------------

// Seen from above, pointing to +x so its aim reads at a glance: a long, broad barrel that narrows
// to a muzzle with a dark bore near the picture's edge, a round base with a notch at the back, and
// a hub marked with a chevron along the barrel. The level draws it 2.6 units across, so its base
// is a unit wide and its muzzle ends past the fire point (0.7 units out): a bullet leaves the
// barrel within its first step.
void drawLauncher(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double s = canvas.width();
    const Shape barrel = grow(polygon({c + Vec{0.04 * s, -0.085 * s}, c + Vec{0.44 * s, -0.056 * s},
                                       c + Vec{0.44 * s, 0.056 * s}, c + Vec{0.04 * s, 0.085 * s}}),
                              0.011 * s);
    const Shape muzzle =
        roundedRect(c + Vec{0.375 * s, -0.08 * s}, c + Vec{0.455 * s, 0.08 * s}, 0.026 * s);
    const Shape notch = grow(polygon({c + Vec{-0.245 * s, -0.056 * s}, c + Vec{-0.14 * s, 0},
                                      c + Vec{-0.245 * s, 0.056 * s}}),
                             0.009 * s);
    const Shape base = subtract(circle(c, 0.2 * s), notch);
    canvas.shadow(moved(unite({barrel, muzzle, base}), {0, 0.022 * s}), grey(0, 0.35), 0.018 * s);
    canvas.fill(barrel, linearGradient(c + Vec{0, -0.095 * s}, c + Vec{0, 0.095 * s}, grey(0.98),
                                       grey(0.62)));
    // A bright line along the barrel's top catches the light and runs the way it fires.
    canvas.fill(capsule(c + Vec{0.18 * s, -0.047 * s}, c + Vec{0.35 * s, -0.037 * s}, 0.011 * s),
                grey(1));
    canvas.fill(muzzle,
                linearGradient(c + Vec{0, -0.08 * s}, c + Vec{0, 0.08 * s}, grey(0.9), grey(0.55)));
    canvas.fill(
        roundedRect(c + Vec{0.425 * s, -0.038 * s}, c + Vec{0.455 * s, 0.038 * s}, 0.013 * s),
        grey(0.15));
    canvas.fill(base,
                radialGradient(c + Vec{-0.09 * s, -0.1 * s}, 0, 0.4 * s, grey(0.92), grey(0.62)));
    canvas.fill(subtract(ring(c, 0.175 * s, 0.008 * s), grow(notch, 0.018 * s)), grey(0, 0.22));
    shadedDisc(canvas, c, 0.115 * s, 1.0, 0.80);
    const Shape chevron =
        unite({capsule(c + Vec{-0.035 * s, -0.057 * s}, c + Vec{0.045 * s, 0}, 0.021 * s),
               capsule(c + Vec{0.045 * s, 0}, c + Vec{-0.035 * s, 0.057 * s}, 0.021 * s)});
    canvas.fill(chevron, grey(0.30));
}

// The aim line's texture: one round dot in the middle of a strip, so a line tiled with it is a
// row of dots; it repeats along x.
void drawAimDots(Canvas& canvas) {
    const double h = canvas.height();
    canvas.fill(circle(canvas.centre(), 0.5 * h - kMargin), grey(1));
}

// A crosshair: a ring, four ticks and a centre dot, with a faint dark edge to read on any ground.
void drawAimIcon(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double s = canvas.width();
    std::vector<Shape> parts{ring(c, 0.30 * s, 0.035 * s), circle(c, 0.045 * s)};
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            capsule(c + polar(0.16 * s, i * kPi / 2), c + polar(0.41 * s, i * kPi / 2), 0.03 * s));
    const Shape mark = unite(std::move(parts));
    canvas.shadow(grow(mark, 0.02 * s), grey(0, 0.4), 0.02 * s);
    canvas.fill(mark, grey(1));
}

// A hard white core in a bright soft glow.
void drawBullet(Canvas& canvas) {
    const double s = canvas.width();
    const Shape core = circle(canvas.centre(), 0.16 * s);
    canvas.glow(core, grey(1, 0.75), 0.34 * s - kMargin);
    canvas.fill(core, grey(1));
}

// A streak along x: clear at the left, brightest and widest at the right, soft above and below.
void drawTrail(Canvas& canvas) {
    const double w = canvas.width(), h = canvas.height();
    canvas.fill(everywhere(), [w, h](Vec p) {
        const double u = p.x / w;
        const double halfWidth = h * (0.10 + 0.28 * u);
        const double across = 1 - smoothstep01(std::abs(p.y - 0.5 * h) / halfWidth);
        return grey(1, across * std::pow(u, 1.6));
    });
}

// A round dot whose alpha falls like a bell curve and reaches zero before the edge.
void drawParticle(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double reach = canvas.width() * 0.5 - kMargin;
    canvas.fill(everywhere(), [c, reach](Vec p) {
        const double t = length(p - c) / reach;
        const double window = t >= 1 ? 0 : (1 - t * t) * (1 - t * t);
        return grey(1, std::exp(-4.0 * t * t) * window);
    });
}

// A bright band with a soft glow on both sides: a ring that pulses out from a crushed ball, a
// launcher that is ready, the point where a bullet got out.
void drawPulse(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double s = canvas.width(), radius = 0.40 * s;
    const Shape band = ring(c, radius, 0.04 * s);
    canvas.glow(band, grey(1, 0.55), 0.5 * s - radius - 0.04 * s - kMargin);
    canvas.fill(band, grey(1));
}

void drawSparkle(Canvas& canvas) {
    drawSpark(canvas, canvas.centre(), canvas.width() * 0.5 - kMargin);
}

// Diagonal warning stripes of `first` and `second`, `period` pixels apart along x.
Paint warningStripes(double period, Color first, Color second) {
    return [=](Vec p) {
        const double u = std::fmod(p.x + p.y, period), half = period / 2;
        const double along = u < half ? -std::min(u, half - u) : std::min(u - half, period - u);
        return mix(second, first, clamp01(0.5 - along / std::sqrt(2.0)));
    };
}

// The lethal wall's texture; its stripe period divides the width, so it tiles along x.
void drawWallStripe(Canvas& canvas) {
    const double h = canvas.height(), edge = 0.13 * h;
    const Shape band = roundedRect({-1e4, kMargin}, {1e4, h - kMargin}, 0);
    canvas.fill(band, warningStripes(canvas.width() / 4.0, grey(1), grey(0.55)));
    canvas.fill(subtract(band, roundedRect({-1e4, kMargin + edge}, {1e4, h - kMargin - edge}, 0)),
                grey(0, 0.30));
}

// The way out: a thin bright circle with a soft outer glow, clear inside.
void drawRing(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double s = canvas.width(), radius = 0.45 * s, halfWidth = 0.01 * s;
    const Shape line = ring(c, radius, halfWidth);
    canvas.fill(subtract(everywhere(), circle(c, radius)),
                halo(line, grey(1, 0.5), 0.5 * s - radius - halfWidth - kMargin));
    canvas.fill(line, [c, radius, halfWidth](Vec p) {
        const double across = (length(p - c) - radius) / halfWidth;
        return grey(0.80 + 0.20 * clamp01(1 - across * across));
    });
}

void drawBackdrop(Canvas& canvas) {
    const Vec c = canvas.centre();
    canvas.fill(everywhere(), [c](Vec p) {
        const Vec d = p - c;
        const double t = length({d.x / c.x, d.y / c.y}) / std::sqrt(2.0);
        return grey(0.88 - 0.30 * std::pow(smoothstep01(t), 1.2));
    });
}

void drawSquare(Canvas& canvas) {
    canvas.fill(everywhere(), grey(1));
}

// ---- interface ----------------------------------------------------------------------------------

// An interface plate: a soft shadow `drop` pixels below, a body lit from above with a bright top
// lip.
void drawPlate(Canvas& canvas, const Shape& body, double top, double bottom, double drop) {
    canvas.shadow(moved(body, {0, drop}), grey(0, 0.30), 1.4 * drop);
    canvas.fill(body, linearGradient({0, top}, {0, bottom}, grey(0.98), grey(0.86)));
    canvas.fill(subtract(body, moved(body, {0, 0.035 * (bottom - top)})), grey(1, 0.8));
}

void drawButton(Canvas& canvas) {
    const double w = canvas.width(), h = canvas.height();
    const Vec min{0.025 * w, 0.05 * h}, max{0.975 * w, 0.85 * h};
    drawPlate(canvas, roundedRect(min, max, 0.4 * (max.y - min.y)), min.y, max.y, 0.04 * h);
}

void drawRoundButton(Canvas& canvas) {
    const Vec c = canvas.at(0.5, 0.47);
    const double r = 0.43 * canvas.width();
    drawPlate(canvas, circle(c, r), c.y - r, c.y + r, 0.04 * canvas.width());
}

// The running clock's ring: a plain, hard band, filled clockwise by the interface as time goes.
void drawClockRing(Canvas& canvas) {
    const double s = canvas.width();
    canvas.fill(ring(canvas.centre(), 0.41 * s, 0.065 * s), grey(1));
}

void drawPanel(Canvas& canvas) {
    const Vec min = canvas.at(0.04, 0.03), max = canvas.at(0.96, 0.93);
    drawPlate(canvas, roundedRect(min, max, 0.08 * canvas.width()), min.y, max.y,
              0.024 * canvas.width());
}

// Icons are flat white shapes, laid out in fractions `s` of the icon's width.
void drawIcon(Canvas& canvas, const Shape& shape) {
    canvas.fill(shape, grey(1));
}

void drawPauseIcon(Canvas& canvas) {
    const double s = canvas.width();
    drawIcon(canvas, unite({roundedRect({0.27 * s, 0.22 * s}, {0.42 * s, 0.78 * s}, 0.05 * s),
                            roundedRect({0.58 * s, 0.22 * s}, {0.73 * s, 0.78 * s}, 0.05 * s)}));
}

void drawPlayIcon(Canvas& canvas) {
    const double s = canvas.width();
    drawIcon(
        canvas,
        grow(polygon({{0.34 * s, 0.24 * s}, {0.78 * s, 0.5 * s}, {0.34 * s, 0.76 * s}}), 0.05 * s));
}

void drawRestartIcon(Canvas& canvas) {
    const Vec c = canvas.centre();
    const double s = canvas.width(), r = 0.27 * s, half = 0.055 * s;
    const double start = -kPi / 2 + 0.55, sweep = 2 * kPi - 1.5, end = start + sweep;
    const Vec tip = c + polar(r, end), outward = polar(1, end), ahead = polar(1, end + kPi / 2);
    drawIcon(canvas, unite({arc(c, r, start, sweep, half),
                            grow(polygon({tip + outward * (2.4 * half), tip + ahead * (2.8 * half),
                                          tip - outward * (2.4 * half)}),
                                 0.015 * s)}));
}

void drawHomeIcon(Canvas& canvas) {
    const double s = canvas.width();
    const Shape roof = polygon({{0.5 * s, 0.15 * s}, {0.86 * s, 0.48 * s}, {0.14 * s, 0.48 * s}});
    const Shape walls = roundedRect({0.25 * s, 0.40 * s}, {0.75 * s, 0.84 * s}, 0.02 * s);
    const Shape door = roundedRect({0.42 * s, 0.60 * s}, {0.58 * s, 0.95 * s}, 0.03 * s);
    drawIcon(canvas, subtract(grow(unite({roof, walls}), 0.025 * s), door));
}

Shape rightArrow(double s) {
    const Vec tip{0.78 * s, 0.5 * s};
    const double half = 0.055 * s;
    return unite({capsule({0.22 * s, 0.5 * s}, tip, half), capsule(tip, {0.55 * s, 0.27 * s}, half),
                  capsule(tip, {0.55 * s, 0.73 * s}, half)});
}
void drawNextIcon(Canvas& canvas) {
    drawIcon(canvas, rightArrow(canvas.width()));
}
void drawBackIcon(Canvas& canvas) {
    drawIcon(canvas, mirroredX(rightArrow(canvas.width()), canvas.width() * 0.5));
}

Shape speaker(double s) {
    return grow(unite({roundedRect({0.12 * s, 0.39 * s}, {0.28 * s, 0.61 * s}, 0),
                       polygon({{0.26 * s, 0.39 * s},
                                {0.48 * s, 0.22 * s},
                                {0.48 * s, 0.78 * s},
                                {0.26 * s, 0.61 * s}})}),
                0.025 * s);
}
void drawSoundOnIcon(Canvas& canvas) {
    const double s = canvas.width(), half = 0.045 * s;
    const Vec c{0.47 * s, 0.5 * s};
    drawIcon(canvas, unite({speaker(s), arc(c, 0.18 * s, -0.85, 1.7, half),
                            arc(c, 0.33 * s, -0.85, 1.7, half)}));
}
void drawSoundOffIcon(Canvas& canvas) {
    const double s = canvas.width(), half = 0.045 * s;
    const Vec c{0.73 * s, 0.5 * s};
    const double d = 0.12 * s;
    drawIcon(canvas, unite({speaker(s), capsule(c + Vec{-d, -d}, c + Vec{d, d}, half),
                            capsule(c + Vec{-d, d}, c + Vec{d, -d}, half)}));
}

void drawLockIcon(Canvas& canvas) {
    const double s = canvas.width(), half = 0.055 * s;
    const Vec top{0.5 * s, 0.36 * s};
    const double r = 0.17 * s;
    const Shape shackle = unite({arc(top, r, kPi, kPi, half),
                                 capsule(top + Vec{-r, 0}, top + Vec{-r, 0.12 * s}, half),
                                 capsule(top + Vec{r, 0}, top + Vec{r, 0.12 * s}, half)});
    const Shape keyhole = unite({circle({0.5 * s, 0.62 * s}, 0.06 * s),
                                 capsule({0.5 * s, 0.62 * s}, {0.5 * s, 0.74 * s}, 0.028 * s)});
    const Shape body = roundedRect({0.2 * s, 0.44 * s}, {0.8 * s, 0.86 * s}, 0.08 * s);
    drawIcon(canvas, unite({shackle, subtract(body, keyhole)}));
}

// The privacy page's mark: a shield with a tick cut out of it, "kept safe" (a padlock would read
// as "locked", as it does on a locked level's button).
void drawPrivacyIcon(Canvas& canvas) {
    const double s = canvas.width();
    std::vector<Vec> outline = {{0.5 * s, 0.12 * s}, {0.80 * s, 0.22 * s}, {0.80 * s, 0.46 * s}};
    // The sides curve in to the point at the bottom.
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const Vec side{0.80 * s, 0.46 * s}, bend{0.78 * s, 0.72 * s}, tip{0.5 * s, 0.88 * s};
        outline.push_back(side * ((1 - t) * (1 - t)) + bend * (2 * t * (1 - t)) + tip * (t * t));
    }
    const size_t right = outline.size();
    for (size_t i = right - 1; i-- > 0;) outline.push_back({s - outline[i].x, outline[i].y});
    const Shape shield = grow(polygon(outline), 0.03 * s);
    const double half = 0.055 * s;
    const Vec corner{0.45 * s, 0.60 * s};
    const Shape tick = unite(
        {capsule({0.34 * s, 0.49 * s}, corner, half), capsule(corner, {0.66 * s, 0.36 * s}, half)});
    drawIcon(canvas, subtract(shield, tick));
}

// An eye: watch a play already made. A play triangle would read as "start the level".
void drawWatchIcon(Canvas& canvas) {
    const double s = canvas.width(), r = 0.46 * s, drop = 0.22 * s;
    const Vec c = canvas.centre();
    // The lids: where two large circles above and below the centre overlap.
    const Shape lids = intersect(circle(c + Vec{0, drop}, r), circle(c - Vec{0, drop}, r));
    const Shape white = subtract(lids, circle(c, 0.16 * s));
    drawIcon(canvas, unite({white, circle(c, 0.10 * s)}));
}

// A cross: closes a panel.
void drawCloseIcon(Canvas& canvas) {
    const double s = canvas.width(), half = 0.07 * s, d = 0.22 * s;
    const Vec c = canvas.centre();
    drawIcon(canvas, unite({capsule(c + Vec{-d, -d}, c + Vec{d, d}, half),
                            capsule(c + Vec{-d, d}, c + Vec{d, -d}, half)}));
}

// A tick: the mark of a level already won.
void drawCheckIcon(Canvas& canvas) {
    const double s = canvas.width(), half = 0.075 * s;
    const Vec corner{0.42 * s, 0.70 * s};
    drawIcon(canvas, unite({capsule({0.22 * s, 0.50 * s}, corner, half),
                            capsule(corner, {0.78 * s, 0.30 * s}, half)}));
}

// A cog of eight teeth round a hole: the way to the settings page.
void drawGearIcon(Canvas& canvas) {
    const double s = canvas.width(), tooth = 0.07 * s;
    const Vec c{0.5 * s, 0.5 * s};
    std::vector<Shape> parts = {circle(c, 0.29 * s)};
    for (int k = 0; k < 8; ++k) {
        const Vec out = polar(1, k * kPi / 4), side = polar(1, k * kPi / 4 + kPi / 2);
        parts.push_back(polygon(
            {c + out * (0.2 * s) + side * tooth, c + out * (0.41 * s) + side * (0.75 * tooth),
             c + out * (0.41 * s) - side * (0.75 * tooth), c + out * (0.2 * s) - side * tooth}));
    }
    drawIcon(canvas, subtract(grow(unite(parts), 0.02 * s), circle(c, 0.12 * s)));
}

void drawStarIcon(Canvas& canvas) {
    const double s = canvas.width();
    drawIcon(canvas,
             grow(polygon(starCorners(canvas.at(0.5, 0.53), 5, 0.42 * s, 0.19 * s, -kPi / 2)),
                  0.025 * s));
}

// ---- pictures -----------------------------------------------------------------------------------

struct Picture {
    std::string name;  // path under the sprite folder, without ".png"
    int width, height;
    std::function<void(Canvas&)> draw;
    bool dithered = false;  // smooth gradients over a large area: dithered against banding
};

std::vector<Picture> catalogue() {
    return {
        {"Ball", 256, 256, [](Canvas& c) { drawBall(c, kValidBall); }},
        {"BallWall", 256, 256, [](Canvas& c) { drawBall(c, kWallBall); }},
        {"BallBomb", 256, 256, [](Canvas& c) { drawBall(c, kBombBall); }},
        {"BallGlow", 256, 256, [](Canvas& c) { drawGlowingBall(c, kValidBall); }},
        {"BallWallGlow", 256, 256, [](Canvas& c) { drawGlowingBall(c, kWallBall); }},
        {"BallBombGlow", 256, 256, [](Canvas& c) { drawGlowingBall(c, kBombBall); }},
        {"Launcher", 256, 256, drawLauncher},
        {"AimIcon", 128, 128, drawAimIcon},
        {"AimDots", 64, 16, drawAimDots},
        {"Bullet", 64, 64, drawBullet},
        {"Trail", 256, 64, drawTrail},
        {"Particle", 64, 64, drawParticle},
        {"Spark", 64, 64, drawSparkle},
        {"Pulse", 256, 256, drawPulse},
        {"WallStripe", 128, 32, drawWallStripe},
        {"Ring", 1024, 1024, drawRing},
        {"Backdrop", 512, 910, drawBackdrop, true},
        {"Square", 16, 16, drawSquare},
        {"UI/Button", 512, 160, drawButton},
        {"UI/Round", 256, 256, drawRoundButton},
        {"UI/Panel", 512, 512, drawPanel},
        {"UI/ClockRing", 128, 128, drawClockRing},
        {"UI/Pause", 128, 128, drawPauseIcon},
        {"UI/Play", 128, 128, drawPlayIcon},
        {"UI/Restart", 128, 128, drawRestartIcon},
        {"UI/Home", 128, 128, drawHomeIcon},
        {"UI/Next", 128, 128, drawNextIcon},
        {"UI/SoundOn", 128, 128, drawSoundOnIcon},
        {"UI/SoundOff", 128, 128, drawSoundOffIcon},
        {"UI/Lock", 128, 128, drawLockIcon},
        {"UI/Privacy", 128, 128, drawPrivacyIcon},
        {"UI/Close", 128, 128, drawCloseIcon},
        {"UI/Watch", 128, 128, drawWatchIcon},
        {"UI/Check", 128, 128, drawCheckIcon},
        {"UI/Star", 128, 128, drawStarIcon},
        {"UI/Gear", 128, 128, drawGearIcon},
        {"UI/Back", 128, 128, drawBackIcon},
    };
}

// ---- the app's icon -----------------------------------------------------------------------------
// In colour, unlike the sprites: the game's night-blue scheme on a rounded square, the outer ring
// around a ring of balls with one crushed, the launcher aiming through the gap and a bullet on
// its way out. Drawn at each size rather than scaled, so the small ones stay crisp.

Color rgb(int hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1};
}

// The icon's picture, drawn around the canvas's centre at the scale of an icon `s` pixels wide.
void drawAppIconPicture(Canvas& canvas, double s) {
    const Vec c = canvas.centre();
    const double aim = -kPi / 4;  // towards the top right
    const Shape outer = ring(c, 0.385 * s, 0.016 * s);
    canvas.glow(outer, mix(rgb(0x8FA3C7), grey(1, 0), 0.55), 0.05 * s);
    canvas.fill(outer, rgb(0xB7C6E3));
    constexpr int kBalls = 10;
    for (int i = 0; i < kBalls; ++i) {
        const double angle = aim + 2 * kPi * i / kBalls;
        if (i == 0) continue;  // the crushed one: the way out
        const Vec at = c + polar(0.25 * s, angle);
        const double r = 0.052 * s;
        canvas.fill(circle(at, r), radialGradient(at + Vec{-0.35 * r, -0.4 * r}, 0, 1.6 * r,
                                                  rgb(0x9BE9FF), rgb(0x1FA6D6)));
    }
    const Vec out = polar(1, aim);
    const Shape barrel = capsule(c, c + out * (0.13 * s), 0.035 * s);
    canvas.fill(
        unite({circle(c, 0.085 * s), barrel}),
        radialGradient(c + Vec{-0.03 * s, -0.04 * s}, 0, 0.16 * s, rgb(0xFFFFFF), rgb(0xB9C9E6)));
    canvas.fill(circle(c, 0.03 * s), rgb(0x2E4A7A));
    const Shape bullet = circle(c + out * (0.335 * s), 0.022 * s);
    canvas.glow(bullet, grey(1, 0.8), 0.05 * s);
    canvas.fill(bullet, grey(1));
}

void drawAppIcon(Canvas& canvas) {
    const double s = canvas.width();
    canvas.fill(roundedRect({0.04 * s, 0.04 * s}, {0.96 * s, 0.96 * s}, 0.2 * s),
                radialGradient(canvas.centre(), 0, 0.62 * s, rgb(0x1E3A6B), rgb(0x0E1B33)));
    drawAppIconPicture(canvas, s);
}

// The home screen's form (a "maskable" icon): the backing fills the square, since the phone cuts
// its own shape out of it, and the picture keeps inside the circle every shape leaves whole
// (four fifths of the width across).
void drawMaskableAppIcon(Canvas& canvas) {
    const double s = canvas.width();
    canvas.fill(roundedRect({0, 0}, {s, s}, 0),
                radialGradient(canvas.centre(), 0, 0.7 * s, rgb(0x1E3A6B), rgb(0x0E1B33)));
    drawAppIconPicture(canvas, 0.8 * s);
}

// The sizes a desktop and a home screen ask for.
const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {48, 64, 128, 192, 256, 512};
    return sizes;
}

// The icon at `size` pixels, as "ring-breaker-<size>" under the icon folder.
Picture appIcon(int size) {
    return {"ring-breaker-" + std::to_string(size), size, size, drawAppIcon};
}

// The home screen's sizes of the maskable form, as "ring-breaker-maskable-<size>".
const std::vector<int>& maskableIconSizes() {
    static const std::vector<int> sizes = {192, 512};
    return sizes;
}
Picture maskableAppIcon(int size) {
    return {"ring-breaker-maskable-" + std::to_string(size), size, size, drawMaskableAppIcon};
}

// ---- output -------------------------------------------------------------------------------------

// Eight bits per channel, straight alpha, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// A fixed offset in -0.5..0.5 for each pixel, to dither gradients.
double ditherOffset(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xffffu) / 65536.0 - 0.5;
}

uint8_t toByte(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

// Gives fully transparent pixels the colour of their visible neighbours (a few pixels deep, then
// the picture's average), so filtering never pulls a dark fringe in from the clear area. Left and
// right neighbours wrap round, so a texture that repeats along x keeps a clean seam.
void bleedColour(Image& image) {
    const int w = image.width, h = image.height;
    std::vector<char> known(static_cast<size_t>(w) * h);
    double sum = 0, weight = 0;
    for (size_t i = 0; i < known.size(); ++i) {
        known[i] = image.rgba[4 * i + 3] > 0;
        sum += image.rgba[4 * i] * image.rgba[4 * i + 3];
        weight += image.rgba[4 * i + 3];
    }
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<char> next = known;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int total[3] = {0, 0, 0}, count = 0;
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const size_t n = static_cast<size_t>(ny) * w + (x + dx + w) % w;
                        if (!known[n]) continue;
                        for (int k = 0; k < 3; ++k) total[k] += image.rgba[4 * n + k];
                        ++count;
                    }
                }
                if (count == 0) continue;
                for (int k = 0; k < 3; ++k)
                    image.rgba[4 * i + k] = static_cast<uint8_t>((total[k] + count / 2) / count);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    const uint8_t average = weight > 0 ? static_cast<uint8_t>(std::lround(sum / weight)) : 255;
    for (size_t i = 0; i < known.size(); ++i)
        if (!known[i]) image.rgba[4 * i] = image.rgba[4 * i + 1] = image.rgba[4 * i + 2] = average;
}

Image finish(const Canvas& canvas, bool dithered) {
    Image image{canvas.width(), canvas.height(),
                std::vector<uint8_t>(static_cast<size_t>(canvas.width()) * canvas.height() * 4)};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Premultiplied& p = canvas.pixel(x, y);
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            out[3] = toByte(p.a);
            if (out[3] == 0) continue;
            const double offset = dithered ? ditherOffset(x, y) / 255.0 : 0.0;
            out[0] = toByte(p.r / p.a + offset);
            out[1] = toByte(p.g / p.a + offset);
            out[2] = toByte(p.b / p.a + offset);
        }
    }
    bleedColour(image);
    return image;
}

Image render(const Picture& picture) {
    Canvas canvas(picture.width, picture.height);
    picture.draw(canvas);
    return finish(canvas, picture.dithered);
}

// Writes the picture as every file is written (engine/base/whole_file.h); returns what failed, or
// an empty string.
std::string savePng(const Image& image, const std::string& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return "cannot write '" + file + "': " + SDL_GetError();
    std::string error;
    eng::savePng(surface, file, error);
    SDL_FreeSurface(surface);
    return error;
}

}  // namespace sprites

#ifndef MAKE_SPRITES_AS_LIBRARY
namespace {

int run(int argc, char** argv) {
    // `--icons FOLDER` draws the app's icon at every size instead of the game's pictures.
    const bool icons = argc >= 2 && std::string(argv[1]) == "--icons";
    if (argc > (icons ? 3 : 2)) {
        std::fprintf(stderr,
                     "make_sprites: usage: make_sprites [--icons] [output folder, default "
                     "assets/Sprites, with --icons dist/icons]\n");
        return 2;
    }
    const int folderArg = icons ? 2 : 1;
    const std::filesystem::path folder =
        argc > folderArg ? argv[folderArg] : (icons ? "dist/icons" : "assets/Sprites");
    std::error_code ec;
    const std::filesystem::path made = icons ? folder : folder / "UI";
    std::filesystem::create_directories(made, ec);
    if (ec) {
        std::fprintf(stderr, "make_sprites: cannot create folder '%s': %s\n", made.string().c_str(),
                     ec.message().c_str());
        return 2;
    }
    std::vector<sprites::Picture> pictures = sprites::catalogue();
    if (icons) {
        pictures.clear();
        for (int size : sprites::appIconSizes()) pictures.push_back(sprites::appIcon(size));
        for (int size : sprites::maskableIconSizes())
            pictures.push_back(sprites::maskableAppIcon(size));
    }
    for (const sprites::Picture& picture : pictures) {
        const std::filesystem::path file = folder / (picture.name + ".png");
        if (const std::string error = sprites::savePng(sprites::render(picture), file.string());
            !error.empty()) {
            std::fprintf(stderr, "make_sprites: %s\n", error.c_str());
            return 2;
        }
        std::printf("wrote %s (%dx%d)\n", file.string().c_str(), picture.width, picture.height);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return eng::runGuarded("make_sprites", [&] { return run(argc, argv); });
}
#endif
