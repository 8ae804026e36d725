// Drawn frames of a game session for tests that check what the player sees: a session on a
// software surface, its pixels, and switching a kind of component off and on around a drawing.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/render/render_system.h"
#include "engine/render/surface.h"
#include "test_support.h"

namespace testing_support {

struct Screen {
    int w, h;
};

inline std::string named(const Screen& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}
inline void PrintTo(const Screen& s, std::ostream* out) {
    *out << named(s);
}

// One drawn frame's pixels, as 0 to 255 channels.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    int channel(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + c]; }
};

// A game session on a software surface of one screen shape; a larger surface lets the screen
// change shape during the run (the drawing uses its top left part).
class Shot {
public:
    // `dailyDay`: the day the daily level's scene ("Daily") plays.
    Shot(const std::string& scene, Screen screen, Screen surface = {0, 0},
         const std::string& prefs = {}, std::optional<long> dailyDay = std::nullopt)
        : target_(std::max(screen.w, surface.w), std::max(screen.h, surface.h)) {
        Options o;
        o.dailyDay = dailyDay;
        o.headless = true;
        o.scene = scene;
        o.width = screen.w;
        o.height = screen.h;
        o.lang = "en";
        o.prefsPath = prefs;
        session_ = std::make_unique<GameSession>(o, [this](eng::Engine& e) {
            e.addSystem(std::make_unique<eng::RenderSystem>(e, target_.renderer()));
        });
    }
    eng::Engine& engine() { return session_->engine(); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) session_->frame();
    }
    // Draws the scene as it is now, without running a frame.
    Frame draw() {
        engine().system<eng::RenderSystem>()->draw();
        Frame f{engine().screenWidth(), engine().screenHeight(), {}};
        f.rgb.resize(static_cast<size_t>(f.w) * f.h * 3);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const eng::Color c = target_.pixel(x, y);
                uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.w + x) * 3];
                p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
                p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
                p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            }
        return f;
    }
    // Writes the frame as it is now to the build folder's test_shots/NAME.png.
    void save(const std::string& name) {
        ASSERT_EQ(target_.surface()->w, engine().screenWidth()) << "saved frames are of one shape";
        engine().system<eng::RenderSystem>()->draw();
        const std::string folder = std::string(TEST_SHOTS_FOLDER);
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(eng::saveScreenshot(target_.renderer(), folder + "/" + name + ".png", error))
            << error;
    }

private:
    eng::SurfaceTarget target_;
    std::unique_ptr<GameSession> session_;
};

template <class T>
void switchAll(eng::Engine& e, bool on) {
    for (T* c : e.componentsOfType<T>()) c->setEnabled(on);
}

}  // namespace testing_support
