/*
 * Draws two PNG pictures through one small drawing class that wraps a software render target and a
 * text cache. The ramp maps level reports to pixel positions and paints in layers, so what is
 * drawn later covers what came before. The contact sheet first has copies of the process write one
 * screenshot per level into a temporary folder, then loads, shrinks and places them in a grid.
 * Files on disk are the only way the level pictures get from the copies to the parent. Failures
 * are raised as PictureError.
 */
#include "pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/runner.h"
#include "branching.h"
#include "engine/platform/process_copy.h"
#include "engine/platform/services.h"
#include "engine/render/surface.h"
#include "engine/render/text.h"

namespace bot {
namespace {

struct Rgb {
    // Opaque unless a fourth value is given; the ramp passes lower alphas for lines that should
    // let the panel show through.
    Uint8 r, g, b, a = 255;
};

constexpr Rgb kGround{24, 27, 36};
constexpr Rgb kPanel{34, 38, 50};
constexpr Rgb kGrid{58, 63, 80};
constexpr Rgb kInk{226, 230, 240};
constexpr Rgb kMuted{150, 156, 175};
constexpr Rgb kBar{86, 156, 238};
constexpr Rgb kBarBad{226, 84, 84};
constexpr Rgb kWindow{255, 178, 60};
constexpr Rgb kBound{236, 90, 90};
constexpr Rgb kMark{150, 220, 140};

// A picture being drawn: the software drawing, the font, shapes and text.
class Picture {
public:
    Picture(int w, int h, const std::string& font) : target_(w, h), font_(font) {
        // Checked before anything uses the renderer, which the text cache and the blend mode below
        // both need.
        if (!target_.ok()) throw PictureError("cannot draw a picture: " + target_.error());
        text_ = std::make_unique<eng::TextCache>(target_.renderer());
        SDL_SetRenderDrawBlendMode(r(), SDL_BLENDMODE_BLEND);
    }
    SDL_Renderer* r() const { return target_.renderer(); }
    SDL_Surface* surface() const { return target_.surface(); }
    void colour(Rgb c) { SDL_SetRenderDrawColor(r(), c.r, c.g, c.b, c.a); }
    void fill(int x, int y, int w, int h, Rgb c) {
        colour(c);
        const SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(r(), &rect);
    }
    void line(int x0, int y0, int x1, int y1, Rgb c, int width = 1) {
        colour(c);
        // A thick line is several one-pixel lines side by side, shifted across the line's shorter
        // direction: width 3 gives shifts of -1, 0 and 1, width 2 gives -1 and 0.
        for (int k = 0; k < width; ++k) {
            const int o = k - width / 2;
            if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
                SDL_RenderDrawLine(r(), x0, y0 + o, x1, y1 + o);
            } else {
                SDL_RenderDrawLine(r(), x0 + o, y0, x1 + o, y1);
            }
        }
    }
    void dashed(int x0, int y, int x1, Rgb c) {
        // Dashes of 6 pixels start every 12, and the last is cut off at x1.
        for (int x = x0; x < x1; x += 12) line(x, y, std::min(x + 6, x1), y, c, 2);
    }
    // Text with its left (or centre, or right) edge at x and its top at y.
    void write(const std::string& s, int x, int y, int size, Rgb c,
               eng::TextAlignment align = eng::TextAlignment::Left) {
        const eng::TextTexture* t = text_->get(s, font_, size, 0, align);
        if (!t) return;
        // The tint is set before each copy, because a texture from the cache may still carry the
        // colour of the text last drawn with it.
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        const int left = align == eng::TextAlignment::Left     ? x
                         : align == eng::TextAlignment::Center ? x - t->width / 2
                                                               : x - t->width;
        const SDL_Rect rect{left, y, t->width, t->height};
        SDL_RenderCopy(r(), t->texture, nullptr, &rect);
    }
    int textWidth(const std::string& s, int size) {
        const eng::TextTexture* t = text_->get(s, font_, size, 0, eng::TextAlignment::Left);
        return t ? t->width : 0;
    }
    void save(const std::string& path) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare file name has no parent folder, so there is nothing to make.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        std::string error;
        if (!eng::saveScreenshot(r(), path, error)) throw PictureError(path + ": " + error);
    }

private:
    eng::SurfaceTarget target_;
    std::string font_;
    // Declared after the target so that it is destroyed first, while the renderer it was given
    // still exists.
    std::unique_ptr<eng::TextCache> text_;
};

std::string number(double v, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A curve through the levels that have a value: segments between neighbours, a mark on each.
void curve(Picture& p, const std::vector<std::pair<int, int>>& points, Rgb c, int width, int mark) {
    // Levels without a value are not in the list, so a segment runs straight across the gap they
    // leave. A mark of 0 draws the line alone.
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            p.line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, c,
                   width);
        if (mark > 0)
            p.fill(points[i].first - mark / 2, points[i].second - mark / 2, mark, mark, c);
    }
}
}  // namespace

void drawRamp(const std::vector<LevelReport>& reports, const std::vector<MechanicStart>& mechanics,
              const std::string& fontFile, const std::string& path) {
    if (reports.empty()) throw PictureError(path + ": no levels to draw");
    const int w = 1800, h = 1180;
    Picture p(w, h, fontFile);
    p.fill(0, 0, w, h, kGround);
    const int left = 110, right = w - 130, top = 120, bottom = 560;
    const int jointTop = 600, jointBottom = 720;
    p.fill(left, top, right - left, bottom - top, kPanel);
    p.fill(left, jointTop, right - left, jointBottom - jointTop, kPanel);
    p.write("Ring Breaker: the level ramp", left, 24, 34, kInk);
    p.write(
        "blue: finding, log2(1 / share of a patient random player's plays won; hollow: "
        "estimated from the plan's path odds)",
        left, 68, 18, kMuted);
    p.write(
        "orange: execution, plays of the plan lost with each tap off by a Gaussian error "
        "(thick: 80 ms, thin: 40 ms); red marks: not fair",
        left, 90, 18, kMuted);

    // Starting at 1 keeps the top of the finding axis at 1 or more, so the scale never divides by
    // zero when all figures are 0.
    double most = 1;
    for (const LevelReport& r : reports) most = std::max(most, r.finding());
    const double findingTop = std::ceil(most);
    const int n = static_cast<int>(reports.size());
    const double step = static_cast<double>(right - left) / n;
    // Each level owns a slot of equal width and is drawn at its centre. With 100 levels a slot is
    // 1560 / 100 = 15.6 pixels, and the first level stands at 110 + 7 = 117.
    auto xOf = [&](int i) { return left + static_cast<int>(step * (i + 0.5)); };
    // Pixel rows grow downwards, so values are taken off the bottom edge: a figure of 4 on an axis
    // up to 8 lies at 560 - 220 = 340.
    auto yFind = [&](double f) {
        return bottom - static_cast<int>((bottom - top) * std::min(f, findingTop) / findingTop);
    };
    auto yLost = [&](double share) { return bottom - static_cast<int>((bottom - top) * share); };
    const double jointMost = 0.2;  // seconds either way; wider windows are drawn at the top
    auto yJoint = [&](double s) {
        return jointBottom -
               static_cast<int>((jointBottom - jointTop) * std::min(s, jointMost) / jointMost);
    };

    // Grid, axes and the blocks of ten.
    const int every = findingTop > 12 ? 2 : 1;
    for (int k = 0; k <= static_cast<int>(findingTop); k += every) {
        const int y = yFind(k);
        p.line(left, y, right, y, kGrid);
        p.write(std::to_string(k), left - 14, y - 11, 18, kBar, eng::TextAlignment::Right);
    }
    for (int pct = 0; pct <= 100; pct += 25)
        p.write(std::to_string(pct) + " %", right + 12, yLost(pct / 100.0) - 11, 18, kWindow);
    p.write("finding", left - 14, top - 24, 18, kBar, eng::TextAlignment::Right);
    p.write("lost", right + 12, top - 24, 18, kWindow);
    for (int i = 0; i < n; ++i)
        if (reports[static_cast<size_t>(i)].level % 10 == 0) {
            // Half a slot to the right of the level's centre, so the line falls between a level
            // such as 10 and the one after it.
            const int x = static_cast<int>(xOf(i) + step / 2);
            p.line(x, top, x, bottom, kGrid);
            p.line(x, jointTop, x, jointBottom, kGrid);
        }

    // The joint window as bars, with the fairness bound.
    for (double s = 0; s <= jointMost + 1e-9; s += 0.1)
        p.write(number(s, "±%.1f s"), right + 12, yJoint(s) - 11, 16, kMark);
    p.write("joint window: how far every tap may move at once and still win", left, jointTop - 22,
            16, kMark);
    const int barWidth = std::max(1, static_cast<int>(step * 0.6));
    for (int i = 0; i < n; ++i) {
        const LevelReport& r = reports[static_cast<size_t>(i)];
        // A report without measured windows gets no bar, which keeps it apart from one whose joint
        // window is small.
        if (r.windows.empty()) continue;
        const int y = yJoint(r.joint.seconds());
        // The colour follows the report's overall verdict, not the bar's height, so a bar that
        // reaches above the dashed bound can still be red.
        p.fill(xOf(i) - barWidth / 2, y, barWidth, jointBottom - y, r.ok ? kMark : kBarBad);
    }
    // The bound is counted in frames and turned into seconds to share the bars' scale.
    p.dashed(left, yJoint(kFairShift * kFrameSeconds), right, kBound);
    p.write("fair", right - 40, yJoint(kFairShift * kFrameSeconds) - 20, 14, kBound);

    // The curves: execution under finding.
    std::vector<std::pair<int, int>> steady, shaky, found;
    for (int i = 0; i < n; ++i) {
        const LevelReport& r = reports[static_cast<size_t>(i)];
        // The test on the steady plays stands for both curves, so their points always cover the
        // same levels.
        if (r.steady.plays > 0) {
            steady.push_back({xOf(i), yLost(1 - r.steady.share())});
            shaky.push_back({xOf(i), yLost(1 - r.shaky.share())});
        }
        // The loop that draws the marks repeats this test to find its points again; change both
        // together.
        if (r.difficulty.players > 0 || r.path.tries > 0)
            found.push_back({xOf(i), yFind(r.finding())});
    }
    curve(p, steady, Rgb{kWindow.r, kWindow.g, kWindow.b, 130}, 1, 0);
    curve(p, shaky, kWindow, 3, 5);
    curve(p, found, kBar, 3, 0);
    for (int i = 0, k = 0; i < n; ++i) {
        const LevelReport& r = reports[static_cast<size_t>(i)];
        if (!(r.difficulty.players > 0 || r.path.tries > 0)) continue;
        bool estimated = false;
        // Called only for the flag, which tells whether the figure is an estimate.
        r.finding(&estimated);
        // The points skip levels without a figure, so they have their own index k. If this loop's
        // test differed from the one that filled them, marks would take another level's colour or
        // k would run past the end.
        const auto [x, y] = found[static_cast<size_t>(k++)];
        p.fill(x - 4, y - 4, 9, 9, r.ok ? kBar : kBarBad);
        // A panel-coloured square of 5 pixels inside the one of 9 leaves a 2-pixel rim, the hollow
        // mark of the legend.
        if (estimated) p.fill(x - 2, y - 2, 5, 5, kPanel);
    }

    // Level numbers.
    const int label = n <= 20 ? 1 : n <= 60 ? 5 : 10;
    for (int i = 0; i < n; ++i) {
        const int level = reports[static_cast<size_t>(i)].level;
        // Level 1 is a multiple of neither 5 nor 10, so it is let through by name to label the
        // start of the axis.
        if (level % label != 0 && level != 1) continue;
        p.line(xOf(i), jointBottom, xOf(i), jointBottom + 6, kMuted);
        p.write(std::to_string(level), xOf(i), jointBottom + 8, 16, kMuted,
                eng::TextAlignment::Center);
    }

    // Where each mechanic first appears: a mark on the axis and a label in the first row it fits.
    const int rows = 12, rowHeight = 34, firstRow = jointBottom + 44;
    // The end of the last label in each row; the start value lies left of the picture, so every
    // row begins free.
    std::vector<int> rowEnd(rows, -1000);
    for (const MechanicStart& m : mechanics) {
        int i = -1;
        // Reports may cover only some levels, so the position is looked up by level number; a
        // mechanic whose level is not among them is skipped.
        for (int k = 0; k < n; ++k)
            if (reports[static_cast<size_t>(k)].level == m.level) i = k;
        if (i < 0) continue;
        const std::string text = m.mechanic + " (" + std::to_string(m.level) + ")";
        const int x = xOf(i), width = p.textWidth(text, 16);
        int row = 0;
        while (row < rows - 1 && rowEnd[static_cast<size_t>(row)] > x - 4) ++row;
        if (rowEnd[static_cast<size_t>(row)] > x - 4) continue;  // no room left: the mark alone
        // A label 100 pixels wide at x = 200 ends its row at 200 + 8 + 100 + 12 = 320, so the next
        // one fits there from x = 324 on. Only the right end is kept, so a label further left than
        // an earlier one goes to another row even if there is space before it.
        rowEnd[static_cast<size_t>(row)] = x + 8 + width + 12;
        const int y = firstRow + row * rowHeight;
        // A faint line through the upper panel ties the mechanic to the curves; the stronger one
        // below leads from the axis down to its label.
        p.line(x, top, x, bottom, Rgb{kMark.r, kMark.g, kMark.b, 50});
        p.line(x, jointBottom + 26, x, y + 4, Rgb{kMark.r, kMark.g, kMark.b, 140});
        p.fill(x - 3, y, 7, 7, kMark);
        p.write(text, x + 8, y - 6, 16, kMark);
    }
    p.save(path);
}

// Works in two stages: the copies render all the screenshots, and only when none is running does
// the parent open its own picture and assemble the grid.
void drawContactSheet(const LevelStore& store, const std::vector<int>& levels,
                      const std::string& fontFile, const std::string& path, int jobs,
                      double seconds, int columns) {
    if (levels.empty()) throw PictureError(path + ": no levels to draw");
    // Each level is drawn at twice the cell's size and averaged down, for smooth small pictures.
    const int cellW = 144, cellH = 256, label = 30, gap = 8;
    const int shotW = 2 * cellW, shotH = 2 * cellH;
    std::error_code ec;
    // The clock in microseconds goes into the name, to keep the folders of separate runs apart.
    const std::string temporary =
        (std::filesystem::temp_directory_path(ec) /
         ("level_bot_sheet_" +
          std::to_string(static_cast<long long>(eng::platform::nowSeconds() * 1e6))))
            .string();
    std::filesystem::create_directories(temporary, ec);
    if (ec) throw PictureError("cannot make the folder " + temporary + ": " + ec.message());
    auto shotFile = [&](int level) {
        return temporary + "/Level" + std::to_string(level) + ".png";
    };

    // The screenshots, in copies of this process: each level's statics are its own.
    std::map<long, int> running;
    size_t next = 0;
    while (next < levels.size() || !running.empty()) {
        // Fills the free places, then the outer loop waits for one copy to end before filling
        // again. A job count of 0 or less is taken as 1, so the loop still gets on.
        while (next < levels.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            const int level = levels[next++];
            const long id = eng::platform::startCopy([&, level] {
                Options o;
                o.scene = "Level" + std::to_string(level);
                o.assetFolders = store.gameAssets();
                o.headless = true;
                o.width = shotW;
                o.height = shotH;
                // Each copy writes a file named after its level, so copies running at once do not
                // touch each other's picture.
                o.screenshotPath = shotFile(level);
                o.screenshotAt = seconds;
                GameSession session(o);
                while (!session.screenshotTaken()) session.frame();
                return 0;
            });
            if (id < 0)
                throw PictureError("cannot start a copy of the process to draw level " +
                                   std::to_string(level));
            running[id] = level;
        }
        long id = -1;
        // How the copy ended is not looked at here; a level whose picture is absent is noticed
        // when its file is loaded below.
        eng::platform::waitAnyCopy(id);
        // No copy was reported, so waiting again would not empty the list of running ones.
        if (id < 0) break;
        running.erase(id);
    }

    // Rounds up to whole rows: 100 levels in 13 columns give 112 / 13 = 8 rows, and a picture of
    // 1984 by 2422 pixels.
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    const int w = gap + columns * (cellW + gap), h = 70 + rows * (cellH + label + gap);
    Picture p(w, h, fontFile);
    p.fill(0, 0, w, h, kGround);
    p.write("Ring Breaker: every level at its start", gap + 4, 18, 30, kInk);
    // One cell-sized surface serves all levels: each overwrites every pixel of it, and the texture
    // made from it takes its own copy.
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, cellW, cellH, 32, SDL_PIXELFORMAT_RGBA32);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x = gap + col * (cellW + gap), y = 70 + row * (cellH + label + gap);
        p.write(std::to_string(levels[i]), x + cellW / 2, y + 2, 20, kInk,
                eng::TextAlignment::Center);
        SDL_Surface* loaded = IMG_Load(shotFile(levels[i]).c_str());
        if (!loaded) {
            // SDL surfaces are plain pointers, so the sheet must be freed by hand before the
            // exception leaves; the temporary folder goes too.
            SDL_FreeSurface(sheet);
            std::filesystem::remove_all(temporary, ec);
            throw PictureError("level " + std::to_string(levels[i]) + " could not be drawn");
        }
        // A PNG may load in another pixel layout, while the averaging below counts on four bytes
        // per pixel in the sheet's channel order.
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // A 2 by 2 average per pixel.
        const auto* src = static_cast<const Uint8*>(shot->pixels);
        auto* dst = static_cast<Uint8*>(sheet->pixels);
        for (int yy = 0; yy < cellH; ++yy)
            for (int xx = 0; xx < cellW; ++xx)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += src[(2 * yy + dy) * shot->pitch + (2 * xx + dx) * 4 + c];
                    // Four bytes add up to at most 1020, so the sum needs an int, and its quarter
                    // fits a byte again.
                    dst[yy * sheet->pitch + xx * 4 + c] = static_cast<Uint8>(sum / 4);
                }
        SDL_FreeSurface(shot);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(p.r(), sheet);
        const SDL_Rect rect{x, y + label, cellW, cellH};
        SDL_RenderCopy(p.r(), texture, nullptr, &rect);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(sheet);
    // The screenshots are already drawn into the picture, so the folder can go before saving, and
    // a failed save leaves none behind.
    std::filesystem::remove_all(temporary, ec);
    p.save(path);
}

}  // namespace bot
