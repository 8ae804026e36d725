// A headless game session in the test's own process, with its trace, for tests that drive the
// front end and levels as the program does.
#pragma once

#include <memory>
#include <string>

#include "app/runner.h"
#include "test_support.h"

namespace testing_support {

struct Session {
    std::unique_ptr<GameSession> game;
    std::unique_ptr<TraceLog> trace;
    explicit Session(const Options& o) {
        game = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(game->engine());
    }
    eng::Engine& engine() { return game->engine(); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) game->frame();
    }
    // The component of type T on the first object of that name, active or not.
    template <class T>
    T* component(const std::string& name) {
        T* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == name) found = o.getComponent<T>();
        });
        return found;
    }
    // Whether the object of that name (anywhere in the scene) is active in the hierarchy.
    bool shows(const std::string& name) {
        bool on = false;
        engine().forEachObject([&](eng::GameObject& o) {
            if (o.name() == name && o.activeInHierarchy()) on = true;
        });
        return on;
    }
};

// Options of a headless run of `scene` in English.
inline Options headlessOptions(const std::string& scene, const std::string& prefs = {}) {
    Options o;
    o.headless = true;
    o.lang = "en";
    o.prefsPath = prefs;
    o.scene = scene;
    return o;
}

}  // namespace testing_support
