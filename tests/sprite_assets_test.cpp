// The generated pictures under assets/Sprites: each one's size; clear (or, for the flat quad and
// the backdrop, opaque) edges; solid where its shape is solid, clear where it is open and soft
// where it glows; greyscale so a level's colours can tint it; the wall texture's seam; the ball
// kinds told apart by shape and pattern; and the committed files matching what the generator
// (tools/make_sprites.cpp, included here as a library) draws today.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#define MAKE_SPRITES_AS_LIBRARY
#include "../tools/make_sprites.cpp"

namespace {

enum class Edges {
    Clear,   // every pixel on the four sides is fully transparent
    Strip,   // the top and bottom rows are; the picture runs on along x
    Opaque,  // every pixel is fully opaque
};

struct Point {
    double fx, fy;  // fractions of the width and height
};

struct Expected {
    std::string name;
    int width, height;
    Edges edges;
    std::vector<Point> solid = {};  // fully opaque here
    std::vector<Point> clear = {};  // fully transparent here
    std::vector<Point> soft = {};   // partly transparent here (a glow or a shadow)
};

const std::vector<Expected>& pictures() {
    static const std::vector<Expected> table = {
        {"Ball", 256, 256, Edges::Clear, {{0.5, 0.5}, {0.5, 0.1}}},
        {"BallWall", 256, 256, Edges::Clear, {{0.5, 0.5}, {0.5, 0.06}}, {{0.669, 0.092}}},
        {"BallBomb", 256, 256, Edges::Clear, {{0.5, 0.5}, {0.865, 0.135}}, {{0.5, 0.03}}},
        {"BallGlow", 256, 256, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.05}}},
        {"BallWallGlow", 256, 256, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.03}}},
        {"BallBombGlow", 256, 256, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.11}}},
        // The barrel runs far to +x and is narrow there.
        {"Launcher",
         256,
         256,
         Edges::Clear,
         {{0.5, 0.5}, {0.9, 0.5}, {0.94, 0.5}},
         {{0.5, 0.05}, {0.9, 0.35}}},
        {"AimDots", 64, 16, Edges::Clear, {{0.5, 0.5}}, {{0.1, 0.5}}},
        {"AimIcon", 128, 128, Edges::Clear, {{0.5, 0.2}, {0.712, 0.712}}, {{0.62, 0.62}}},
        {"Bullet", 64, 64, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.2}}},
        {"Trail", 256, 64, Edges::Strip, {}, {{0.002, 0.5}}, {{0.5, 0.5}, {0.9, 0.5}}},
        {"Particle", 64, 64, Edges::Clear, {}, {}, {{0.5, 0.5}, {0.5, 0.3}}},
        {"Spark", 64, 64, Edges::Clear, {{0.5, 0.5}}, {}, {{0.2, 0.2}}},
        {"Pulse", 256, 256, Edges::Clear, {{0.5, 0.1}, {0.9, 0.5}}, {{0.5, 0.5}}, {{0.5, 0.04}}},
        {"WallStripe", 128, 32, Edges::Strip, {{0.5, 0.5}, {0.1, 0.3}}},
        {"Ring",
         1024,
         1024,
         Edges::Clear,
         {{0.5, 0.05}, {0.95, 0.5}},
         {{0.5, 0.5}, {0.5, 0.3}},
         {{0.5, 0.03}}},
        {"Backdrop", 512, 910, Edges::Opaque},
        {"Square", 16, 16, Edges::Opaque},
        {"UI/Button", 512, 160, Edges::Clear, {{0.5, 0.5}, {0.1, 0.5}}, {}, {{0.5, 0.9}}},
        {"UI/Round", 256, 256, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.93}}},
        {"UI/Panel", 512, 512, Edges::Clear, {{0.5, 0.5}}, {}, {{0.5, 0.95}}},
        {"UI/ClockRing", 128, 128, Edges::Clear, {{0.5, 0.09}, {0.91, 0.5}}, {{0.5, 0.5}}},
        {"UI/Pause", 128, 128, Edges::Clear, {{0.345, 0.5}, {0.655, 0.5}}, {{0.5, 0.5}}},
        {"UI/Play", 128, 128, Edges::Clear, {{0.5, 0.5}}, {{0.2, 0.5}, {0.8, 0.25}}},
        // An eye: pupil and lids solid, the iris around the pupil and the space above clear.
        {"UI/Watch", 128, 128, Edges::Clear, {{0.5, 0.5}, {0.8, 0.5}}, {{0.63, 0.5}, {0.5, 0.15}}},
        {"UI/Restart", 128, 128, Edges::Clear, {{0.77, 0.5}}, {{0.5, 0.5}}},
        {"UI/Home", 128, 128, Edges::Clear, {{0.5, 0.4}}, {{0.5, 0.8}}},
        {"UI/Next", 128, 128, Edges::Clear, {{0.5, 0.5}, {0.7, 0.42}}, {{0.3, 0.42}}},
        {"UI/SoundOn", 128, 128, Edges::Clear, {{0.3, 0.5}, {0.8, 0.5}}, {{0.725, 0.5}}},
        {"UI/SoundOff",
         128,
         128,
         Edges::Clear,
         {{0.3, 0.5}, {0.73, 0.5}},
         {{0.73, 0.35}, {0.85, 0.5}}},
        {"UI/Lock", 128, 128, Edges::Clear, {{0.5, 0.8}, {0.5, 0.19}}, {{0.5, 0.62}, {0.5, 0.34}}},
        // A shield whose tick is cut out of it.
        {"UI/Privacy",
         128,
         128,
         Edges::Clear,
         {{0.5, 0.2}, {0.5, 0.8}, {0.25, 0.3}},
         {{0.45, 0.60}, {0.1, 0.5}, {0.5, 0.95}}},
        {"UI/Close",
         128,
         128,
         Edges::Clear,
         {{0.5, 0.5}, {0.33, 0.33}},
         {{0.5, 0.25}, {0.25, 0.5}}},
        {"UI/Check",
         128,
         128,
         Edges::Clear,
         {{0.42, 0.70}, {0.22, 0.50}, {0.78, 0.30}},
         {{0.5, 0.3}, {0.3, 0.75}}},
        {"UI/Star", 128, 128, Edges::Clear, {{0.5, 0.53}}, {{0.25, 0.2}}},
        // The cog's ring, a tooth, its hole and the gap between two teeth.
        {"UI/Gear",
         128,
         128,
         Edges::Clear,
         {{0.5, 0.28}, {0.5, 0.13}},
         {{0.5, 0.5}, {0.645, 0.149}}},
        {"UI/Back", 128, 128, Edges::Clear, {{0.5, 0.5}, {0.3, 0.42}}, {{0.7, 0.42}}},
    };
    return table;
}

std::string fileOf(const std::string& name) {
    return std::string(GAME_SOURCE_ASSETS) + "/Sprites/" + name + ".png";
}

// A committed picture as straight RGBA bytes (width 0 when it does not load), read once.
const sprites::Image& committed(const std::string& name) {
    static std::map<std::string, sprites::Image> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    sprites::Image image;
    if (SDL_Surface* loaded = IMG_Load(fileOf(name).c_str())) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
            image.width = rgba->w;
            image.height = rgba->h;
            for (int y = 0; y < rgba->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                image.rgba.insert(image.rgba.end(), row, row + rgba->w * 4);
            }
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(loaded);
    }
    return cache.emplace(name, std::move(image)).first->second;
}

const uint8_t* pixelAt(const sprites::Image& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}
int alphaAt(const sprites::Image& image, Point p) {
    return pixelAt(image, static_cast<int>(p.fx * image.width),
                   static_cast<int>(p.fy * image.height))[3];
}

// Every committed picture that loads with the size the table gives it.
std::vector<const Expected*> loadable() {
    std::vector<const Expected*> out;
    for (const Expected& e : pictures()) {
        const sprites::Image& image = committed(e.name);
        if (image.width == e.width && image.height == e.height) out.push_back(&e);
    }
    return out;
}

TEST(SpriteAssets, EveryPictureLoadsWithItsSize) {
    for (const Expected& e : pictures()) {
        const sprites::Image& image = committed(e.name);
        ASSERT_GT(image.width, 0) << fileOf(e.name) << " does not load: " << IMG_GetError();
        EXPECT_EQ(image.width, e.width) << e.name;
        EXPECT_EQ(image.height, e.height) << e.name;
    }
}

TEST(SpriteAssets, TheTableListsExactlyWhatTheGeneratorDraws) {
    std::map<std::string, std::pair<int, int>> drawn, listed;
    for (const sprites::Picture& p : sprites::catalogue()) drawn[p.name] = {p.width, p.height};
    for (const Expected& e : pictures()) listed[e.name] = {e.width, e.height};
    EXPECT_EQ(drawn, listed);
}

TEST(SpriteAssets, EdgesAreClearOrOpaqueAsThePictureIsUsed) {
    for (const Expected* e : loadable()) {
        const sprites::Image& image = committed(e->name);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const bool topOrBottom = y == 0 || y == image.height - 1;
                const bool side = x == 0 || x == image.width - 1;
                const int alpha = pixelAt(image, x, y)[3];
                if (e->edges == Edges::Opaque) wrong += alpha != 255;
                if (e->edges == Edges::Clear) wrong += (topOrBottom || side) && alpha != 0;
                if (e->edges == Edges::Strip) wrong += topOrBottom && alpha != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << e->name << ": pixels that break its edge rule";
    }
}

TEST(SpriteAssets, SolidClearAndSoftWhereTheShapeIsSo) {
    for (const Expected* e : loadable()) {
        const sprites::Image& image = committed(e->name);
        for (Point p : e->solid)
            EXPECT_EQ(alphaAt(image, p), 255) << e->name << " at " << p.fx << "," << p.fy;
        for (Point p : e->clear)
            EXPECT_EQ(alphaAt(image, p), 0) << e->name << " at " << p.fx << "," << p.fy;
        for (Point p : e->soft) {
            EXPECT_GT(alphaAt(image, p), 0) << e->name << " at " << p.fx << "," << p.fy;
            EXPECT_LT(alphaAt(image, p), 255) << e->name << " at " << p.fx << "," << p.fy;
        }
    }
}

TEST(SpriteAssets, PicturesAreGreyscaleSoTheLevelColoursTintThem) {
    for (const Expected* e : loadable()) {
        const sprites::Image& image = committed(e->name);
        int coloured = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            coloured += image.rgba[i] != image.rgba[i + 1] || image.rgba[i] != image.rgba[i + 2];
        EXPECT_EQ(coloured, 0) << e->name;
    }
}

TEST(SpriteAssets, TheWallStripeTilesAlongX) {
    // Where the texture repeats, its last column leads into its first; that seam must look like
    // the same step in the middle of the picture.
    const sprites::Image& stripe = committed("WallStripe");
    ASSERT_EQ(stripe.width, 128);
    const int w = stripe.width, half = w / 2;
    for (int y = 0; y < stripe.height; ++y) {
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(pixelAt(stripe, w - 1, y)[k], pixelAt(stripe, half - 1, y)[k]) << "row " << y;
            ASSERT_EQ(pixelAt(stripe, 0, y)[k], pixelAt(stripe, half, y)[k]) << "row " << y;
        }
    }
    // ...and it has stripes at all: the middle row changes shade along x.
    int steps = 0;
    for (int x = 1; x < w; ++x)
        steps += pixelAt(stripe, x, stripe.height / 2)[0] !=
                 pixelAt(stripe, x - 1, stripe.height / 2)[0];
    EXPECT_GT(steps, 8);
}

// The level tool measures the walls' contrast with the greys these pictures draw them in
// (tools/levels/palette.json, "contrast"): those numbers must be the pictures' own.
TEST(SpriteAssets, TheShadesThePaletteMeasuresContrastWithAreThePictures) {
    std::ifstream in(std::string(SOURCE_FOLDER) + "/tools/levels/palette.json");
    const nlohmann::json rule = nlohmann::json::parse(in)["contrast"];
    auto range = [](const char* key, const nlohmann::json& r) {
        return std::make_pair(r[key][0].get<double>(), r[key][1].get<double>());
    };
    auto grey = [](const sprites::Image& image, int x, int y) {
        return pixelAt(image, x, y)[0] / 255.0;
    };
    constexpr double kNear = 0.02;
    // The stripes' two tones, along the middle row.
    const sprites::Image& stripe = committed("WallStripe");
    double darkest = 1, lightest = 0;
    for (int x = 0; x < stripe.width; ++x) {
        darkest = std::min(darkest, grey(stripe, x, stripe.height / 2));
        lightest = std::max(lightest, grey(stripe, x, stripe.height / 2));
    }
    const auto lines = range("lineShades", rule);
    EXPECT_NEAR(darkest, lines.first, kNear);
    EXPECT_NEAR(lightest, lines.second, kNear);
    // The backdrop under the play field: the circle as wide as the picture round its middle.
    const sprites::Image& backdrop = committed("Backdrop");
    const int cx = backdrop.width / 2, cy = backdrop.height / 2;
    darkest = 1;
    lightest = 0;
    for (int y = 0; y < backdrop.height; y += 3)
        for (int x = 0; x < backdrop.width; x += 3)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= cx * cx) {
                darkest = std::min(darkest, grey(backdrop, x, y));
                lightest = std::max(lightest, grey(backdrop, x, y));
            }
    const auto ground = range("backdropShades", rule);
    EXPECT_GE(darkest, ground.first - kNear);
    EXPECT_NEAR(lightest, ground.second, kNear);
    // A wall ball's light ring, between two spikes, and a spike: what outlines it.
    const sprites::Image& wall = committed("BallWall");
    const double extent = wall.width / 2.0 - 2, angle = 3.14159265 / 8;
    darkest = 1;
    lightest = 0;
    auto sample = [&](double r, double a) {
        const int x = static_cast<int>(wall.width / 2.0 + r * std::cos(a));
        const int y = static_cast<int>(wall.height / 2.0 + r * std::sin(a));
        darkest = std::min(darkest, grey(wall, x, y));
        lightest = std::max(lightest, grey(wall, x, y));
    };
    for (double r = 0.65; r <= 0.78; r += 0.01) sample(r * extent, angle);
    for (double r = 0.82; r <= 0.92; r += 0.01) sample(r * extent, 0);
    const auto walls = range("wallShades", rule);
    EXPECT_GE(darkest, walls.first - kNear);
    EXPECT_LE(lightest, walls.second + kNear);
}

TEST(SpriteAssets, TheTrailBrightensTowardsItsRightEnd) {
    const sprites::Image& trail = committed("Trail");
    ASSERT_EQ(trail.width, 256);
    const int middle = trail.height / 2;
    for (int x = 1; x < trail.width; ++x)
        ASSERT_GE(pixelAt(trail, x, middle)[3], pixelAt(trail, x - 1, middle)[3]) << "column " << x;
    EXPECT_EQ(pixelAt(trail, 0, middle)[3], 0);
    EXPECT_GE(pixelAt(trail, trail.width - 1, middle)[3], 250);
}

TEST(SpriteAssets, TheBackdropDarkensTowardsItsEdges) {
    const sprites::Image& backdrop = committed("Backdrop");
    ASSERT_EQ(backdrop.width, 512);
    const int w = backdrop.width, h = backdrop.height;
    const int centre = pixelAt(backdrop, w / 2, h / 2)[0];
    const int side = pixelAt(backdrop, 0, h / 2)[0];
    const int corner = pixelAt(backdrop, 0, 0)[0];
    EXPECT_GT(centre, side + 20);
    EXPECT_GT(side, corner);
    EXPECT_GT(corner, 64) << "a vignette, not black edges";
}

// The share of pixels where two pictures differ in silhouette, or in pattern once each is
// normalised by its own mean shade (so a mere change of shade does not count).
double shapeDifference(const sprites::Image& a, const sprites::Image& b) {
    auto meanShade = [](const sprites::Image& image) {
        double sum = 0;
        int count = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            if (image.rgba[i + 3] < 255) continue;
            sum += image.rgba[i];
            ++count;
        }
        return count > 0 ? sum / count : 1.0;
    };
    const double meanA = meanShade(a), meanB = meanShade(b);
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        const int alphaA = a.rgba[i + 3], alphaB = b.rgba[i + 3];
        const bool bothShown = alphaA > 128 && alphaB > 128;
        const double patternGap = std::abs(a.rgba[i] / meanA - b.rgba[i] / meanB);
        differing += std::abs(alphaA - alphaB) > 128 || (bothShown && patternGap > 0.25);
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

TEST(SpriteAssets, TheBallKindsDifferInShapeNotOnlyInShade) {
    const std::vector<std::string> kinds = {"Ball", "BallWall", "BallBomb"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            const sprites::Image &a = committed(kinds[i]), &b = committed(kinds[j]);
            ASSERT_EQ(a.rgba.size(), b.rgba.size()) << kinds[i] << " and " << kinds[j];
            EXPECT_GT(shapeDifference(a, b), 0.15) << kinds[i] << " and " << kinds[j];
        }
    }
}

TEST(SpriteAssets, TheCommittedPicturesAreWhatTheGeneratorDraws) {
    // Off by at most one step per channel (premultiplied), so a different build type still passes;
    // a picture changed in the generator but not remade fails.
    for (const sprites::Picture& picture : sprites::catalogue()) {
        const sprites::Image& file = committed(picture.name);
        const sprites::Image drawn = sprites::render(picture);
        ASSERT_EQ(file.rgba.size(), drawn.rgba.size()) << picture.name;
        int differing = 0;
        for (size_t i = 0; i < drawn.rgba.size(); i += 4) {
            const int alphaFile = file.rgba[i + 3], alphaDrawn = drawn.rgba[i + 3];
            bool same = std::abs(alphaFile - alphaDrawn) <= 1;
            for (size_t k = 0; k < 3; ++k) {
                const int f = (file.rgba[i + k] * alphaFile + 127) / 255;
                const int d = (drawn.rgba[i + k] * alphaDrawn + 127) / 255;
                same = same && std::abs(f - d) <= 1;
            }
            differing += !same;
        }
        EXPECT_EQ(differing, 0) << picture.name << " differs from the generator's drawing; remake "
                                << "the pictures with build/release/make_sprites assets/Sprites";
    }
}

TEST(SpriteAssets, TheReadmeDescribesEveryPicture) {
    std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/Sprites/README.md");
    ASSERT_TRUE(in) << "assets/Sprites/README.md is missing";
    std::stringstream text;
    text << in.rdbuf();
    for (const Expected& e : pictures()) {
        const std::string size = std::to_string(e.width) + "x" + std::to_string(e.height);
        const size_t at = text.str().find("`" + e.name + ".png`");
        ASSERT_NE(at, std::string::npos) << e.name << " is not in the README";
        const size_t lineEnd = text.str().find('\n', at);
        EXPECT_NE(text.str().substr(at, lineEnd - at).find(size), std::string::npos)
            << e.name << ": its README line does not give its size " << size;
    }
}

}  // namespace

namespace {
// The committed file of an icon (dist/icons) is what the generator draws today; returns the
// drawing.
sprites::Image committedAsDrawn(const sprites::Picture& picture) {
    const sprites::Image drawn = sprites::render(picture);
    const std::string file = std::string(SOURCE_FOLDER) + "/dist/icons/" + picture.name + ".png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file << " does not load: " << IMG_GetError();
    if (!loaded) return drawn;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_NE(rgba, nullptr);
    if (!rgba) return drawn;
    EXPECT_EQ(rgba->w, picture.width);
    EXPECT_EQ(rgba->h, picture.height);
    int differing = 0;
    for (int y = 0; y < std::min(rgba->h, picture.height); ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < std::min(rgba->w, picture.width) * 4; ++x)
            differing +=
                std::abs(row[x] - drawn.rgba[static_cast<size_t>(y) * picture.width * 4 + x]) > 1;
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(differing, 0) << file << " differs from the generator's drawing; remake the icons "
                            << "with build/release/make_sprites --icons dist/icons";
    return drawn;
}
}  // namespace

// The app's icon (dist/icons): drawn at every size a desktop or a home screen asks for, opaque in
// the middle and clear in the rounded corners, and the committed files are what the generator
// draws today.
TEST(SpriteAssets, TheAppIconIsCommittedAtEverySizeAsTheGeneratorDrawsIt) {
    for (int size : sprites::appIconSizes()) {
        const sprites::Image drawn = committedAsDrawn(sprites::appIcon(size));
        EXPECT_EQ(pixelAt(drawn, 0, 0)[3], 0) << size << ": the corner is clear";
        EXPECT_EQ(pixelAt(drawn, size / 2, size / 2)[3], 255) << size << ": the middle is opaque";
    }
}

// The home screen's maskable form: opaque to every corner (the phone cuts the shape), and nothing
// but the dark backing outside the circle of four fifths of the width that every mask leaves.
TEST(SpriteAssets, TheMaskableIconFillsItsSquareAndKeepsThePictureInTheSafeCircle) {
    for (int size : sprites::maskableIconSizes()) {
        const sprites::Image drawn = committedAsDrawn(sprites::maskableAppIcon(size));
        int outside = 0, transparent = 0;
        const double c = size / 2.0, safe = 0.4 * size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = pixelAt(drawn, x, y);
                transparent += p[3] != 255;
                const double dx = x + 0.5 - c, dy = y + 0.5 - c;
                // The backing's lightest colour is 0x1E3A6B; the ring and balls are far lighter.
                if (dx * dx + dy * dy > safe * safe && (p[0] > 0x28 || p[1] > 0x44 || p[2] > 0x75))
                    ++outside;
            }
        }
        EXPECT_EQ(transparent, 0) << size << ": every pixel is opaque";
        EXPECT_EQ(outside, 0) << size << ": pixels of the picture outside the safe circle";
    }
}
