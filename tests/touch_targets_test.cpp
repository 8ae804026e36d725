// Every control of the game is at least a fingertip: 44 CSS pixels each way on the narrowest
// common phone, 320 CSS pixels wide and upright (a 640 by 1280 screen at a pixel ratio of 2). The
// test takes everything that takes a tap (a Button or PointerEvents) in each front-end scene of
// the build list and in a level, with its pause, win and loss panels shown in turn, shown or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/build_list.h"
#include "engine/io/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "test_support.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 640, kHeight = 1280;
constexpr float kPixelRatio = 2;
constexpr float kFingertip = 44;  // CSS pixels

struct Target {
    std::string where;
    float width, height;  // CSS pixels
};

bool takesTaps(const eng::GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (dynamic_cast<const eng::Button*>(c.get()) ||
                             dynamic_cast<const eng::PointerEvents*>(c.get())))
            return true;
    return false;
}

// Every object of the scene that takes taps, shown or hidden, as laid out now.
std::vector<Target> targets(eng::Engine& e, const std::string& state) {
    std::vector<Target> out;
    e.forEachObject([&](eng::GameObject& o) {
        if (!takesTaps(o) || !eng::canvasOf(o)) return;
        const eng::Rect r = eng::screenRect(o);
        out.push_back({e.sceneName() + " (" + state + "): " + o.path(), r.width / kPixelRatio,
                       r.height / kPixelRatio});
    });
    return out;
}

// A scene on the narrow phone, run a second; `show` then brings up a state of it, which runs for
// long enough that what it shows has come to rest.
std::vector<Target> targetsOf(const std::string& scene, const std::string& state = "as it opens",
                              const std::function<void(eng::Engine&)>& show = {}) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.lang = "en";
    o.width = kWidth;
    o.height = kHeight;
    GameSession session(o);
    for (int i = 0; i < 60; ++i) session.frame();
    if (show) {
        show(session.engine());
        for (int i = 0; i < 120; ++i) session.frame();
    }
    return targets(session.engine(), state);
}

// "Level" and digits, as the level scenes are named. (std::regex draws a false "may be used
// uninitialized" from GCC 12 in the checked builds, which stops them.)
bool isLevelScene(const std::string& name) {
    return name.size() > 5 && name.compare(0, 5, "Level") == 0 &&
           name.find_first_not_of("0123456789", 5) == std::string::npos;
}

// The build list's scenes that are not levels.
std::vector<std::string> frontEndScenes() {
    const eng::BuildList list = eng::BuildList::fromFile(eng::defaultAssetFolder() + "/build.json");
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = list.nameAt(static_cast<int>(i));
        if (!isLevelScene(name)) out.push_back(name);
    }
    return out;
}

}  // namespace

TEST(TouchTargets, EveryControlIsAFingertipOnANarrowPhone) {
    std::vector<Target> all;
    auto add = [&all](const std::vector<Target>& some) {
        all.insert(all.end(), some.begin(), some.end());
    };
    const std::vector<std::string> pages = frontEndScenes();
    ASSERT_GE(pages.size(), 3u) << "the splash, the main page and the level select page";
    for (const std::string& page : pages) add(targetsOf(page));
    // A level: its own controls, then each panel over it.
    add(targetsOf("Level1"));
    add(targetsOf("Level1", "paused",
                  [](eng::Engine& e) { e.find("UI")->getComponent<UiManager>()->PauseGame(); }));
    add(targetsOf("Level1", "won", [](eng::Engine&) { GameManager::GameWin = true; }));
    add(targetsOf("Level1", "lost", [](eng::Engine&) { loseLevel(LossCause::Wall); }));

    ASSERT_GT(all.size(), 140u) << "the 130 level buttons and the rest";
    for (const Target& t : all)
        EXPECT_GE(std::min(t.width, t.height), kFingertip)
            << t.where << " is " << t.width << " x " << t.height << " CSS px";
    const auto smallest = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) {
        return std::min(a.width, a.height) < std::min(b.width, b.height);
    });
    std::printf("the smallest target: %s, %.1f x %.1f CSS px\n", smallest->where.c_str(),
                smallest->width, smallest->height);
}
