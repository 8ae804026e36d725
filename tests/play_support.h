// A level (or a fixture scene) played in process, frame by frame, the way the program plays it
// headless: scripted taps, the device's language and the preference file it starts with, and
// the trace of what follows. One at a time: the sound service is one for the whole program.
#pragma once

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "test_support.h"

namespace testing_support {

class ScenePlay {
public:
    // `scene` names a build-list scene ("Level1") or a fixture file ("level_walled.json");
    // `prefs` is the preference file's text (empty: none).
    ScenePlay(const std::string& scene, const std::vector<double>& taps,
              const std::string& lang = "en", const std::string& prefs = {}) {
        Options o;
        o.headless = true;
        if (scene.find(".json") != std::string::npos)
            o.sceneFile = fixtureFolder() + "/" + scene;
        else
            o.scene = scene;
        o.lang = lang;
        if (!prefs.empty()) {
            o.prefsPath = dir_.file("prefs.json");
            std::ofstream(o.prefsPath) << prefs;
        }
        for (double t : taps) {
            eng::ScriptedTap tap;
            tap.time = t;
            o.taps.push_back(tap);
        }
        session_ = std::make_unique<GameSession>(o);
        trace_ = std::make_unique<TraceLog>(session_->engine());
    }
    eng::Engine& engine() { return session_->engine(); }
    void frame() { session_->frame(); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) frame();
    }
    // Runs frames until `done` holds, for at most `seconds`; whether it came.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    // The first object of that name, shown or hidden.
    eng::GameObject* any(const std::string& name) {
        eng::GameObject* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    // The trace's events of one kind whose `field` is `value` ("spawn", "template", "NotYet").
    std::vector<nlohmann::json> events(const std::string& event, const std::string& field,
                                       const std::string& value) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace_->of(event))
            if (e[field] == value) out.push_back(e);
        return out;
    }
    std::vector<nlohmann::json> spawned(const std::string& templ) const {
        return events("spawn", "template", templ);
    }
    std::vector<nlohmann::json> sounds(const std::string& clip) const {
        return events("sound", "clip", clip);
    }

private:
    TempDir dir_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<TraceLog> trace_;
};

}  // namespace testing_support
