// Shared helpers of the tests: an engine on the fixture folder, test-only components that record
// what the engine calls, and scene files written on the fly.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/runtime/make_engine.h"

namespace testing_support {

// Records every engine step it receives into a shared log, as "Step:label".
class Recorder : public eng::Component {
public:
    std::string label;
    float routineWait = 0;  // > 0: Start runs a routine that waits this long
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    void Awake() override { log().push_back("Awake:" + label); }
    void Start() override {
        log().push_back("Start:" + label);
        if (routineWait > 0) {
            startRoutine(eng::Routine()
                             .then([this] { log().push_back("RoutineBegin:" + label); })
                             .wait(routineWait)
                             .then([this] { log().push_back("RoutineEnd:" + label); }));
        }
    }
    void Update() override { log().push_back("Update:" + label); }
    void FixedUpdate() override { log().push_back("FixedUpdate:" + label); }
    void Mark() { log().push_back("Mark:" + label); }
};

// Holds references of every kind, to check how files resolve them.
class TestLinks : public eng::Component {
public:
    eng::ObjectRef target, self, other;
    eng::Ref<Recorder> recorder;
    std::vector<eng::Binding> onFire;
};

inline void registerTestTypes() {
    registerAllTypes();
    static bool done = false;
    if (done) return;
    done = true;
    eng::TypeRegistry::instance()
        .add<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("routineWait", &Recorder::routineWait)
        .action("Mark", &Recorder::Mark);
    eng::TypeRegistry::instance()
        .add<TestLinks>("TestLinks")
        .field("target", &TestLinks::target)
        .field("self", &TestLinks::self)
        .field("other", &TestLinks::other)
        .field("recorder", &TestLinks::recorder)
        .field("onFire", &TestLinks::onFire);
}

inline std::string fixtureFolder() {
    return TEST_SCENES;
}

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes `text` to a file in the folder (making subfolders) and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    std::string path() const { return path_.string(); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// An engine whose asset folders are `extra` (if given), the test fixtures and the game's assets.
inline std::unique_ptr<eng::Engine> makeEngine(const std::string& extra = {},
                                               std::string prefs = {}) {
    registerTestTypes();
    eng::EngineConfig config;
    if (!extra.empty()) config.assetFolders.push_back(extra);
    config.assetFolders.push_back(fixtureFolder() + "/assets");
    config.assetFolders.push_back(eng::defaultAssetFolder());
    config.prefsPath = std::move(prefs);
    return eng::makeEngine(config);
}

// Collects trace events for assertions.
struct TraceLog {
    std::vector<nlohmann::json> events;
    explicit TraceLog(eng::Engine& e) {
        e.trace().setSink([this](const nlohmann::json& j) { events.push_back(j); });
    }
    std::vector<nlohmann::json> of(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["event"] == event) out.push_back(e);
        return out;
    }
};

// Runs `load`, which must raise LoadError, and checks that the message holds every part.
inline void expectLoadError(const std::function<void()>& load, const std::string& what,
                            const std::vector<const char*>& parts) {
    try {
        load();
        ADD_FAILURE() << what << ": loaded without an error";
    } catch (const eng::LoadError& err) {
        const std::string message = err.what();
        for (const char* part : parts)
            EXPECT_NE(message.find(part), std::string::npos)
                << what << ": '" << part << "' missing from: " << message;
    }
}

constexpr double kFrame = 1.0 / 60.0;

// What a run of the game program left behind.
struct ProgramRun {
    int status = -1;          // the exit status; 128 plus the signal's number when one ended it
    std::string out, errors;  // standard output and standard error
};

// Runs the game program with `args`; `env` ("NAME=value ...", and a command that runs the
// program, such as timeout) comes before it.
namespace detail {
// Runs the game with `args` in an environment of `env` additions; `untilItsChildrenEnd` waits for
// every process it started as well (see runGameAndWhatItStarts).
inline ProgramRun runGame(const std::string& args, const std::string& env,
                          bool untilItsChildrenEnd) {
    TempDir dir;
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const std::string status = dir.file("status.txt");
    std::string command = (env.empty() ? "" : "env " + env + " ") + std::string(GAME_BINARY) + " " +
                          args + " > " + out + " 2> " + err;
    // Each process it starts inherits descriptor 3, the pipe's writing end, and the reader (and
    // so the pipeline) ends only once all of them have closed it. The game's own status goes
    // through a file: the pipeline's is the reader's.
    if (untilItsChildrenEnd)
        command = "( " + command + "; echo $? > " + status + " ) 3>&1 | cat > /dev/null";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    auto slurp = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (untilItsChildrenEnd) {
        std::istringstream code(slurp(status));
        run.status = -1;
        code >> run.status;
    }
    run.out = slurp(out);
    run.errors = slurp(err);
    return run;
}
}  // namespace detail

inline ProgramRun runGame(const std::string& args, const std::string& env = {}) {
    return detail::runGame(args, env, false);
}

// Runs the game as runGame does, and returns only once every process it started (a system
// opener, which runs apart from the game) has ended too: so what they would do is done, and what
// they have not done they never will.
inline ProgramRun runGameAndWhatItStarts(const std::string& args, const std::string& env = {}) {
    return detail::runGame(args, env, true);
}

// What runGame needs to run the windowed program on SDL's offscreen display, with sound on no
// device. SDL's offscreen drawing leaks in the system's graphics libraries at exit, which a
// checked build would report as ours: leaks are looked for in the headless runs.
inline std::string windowEnv() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=") +
           (asan ? asan : "") + ":detect_leaks=0";
}

// The events of a trace file, one JSON object a line.
inline std::vector<nlohmann::json> traceOf(const std::string& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

#ifdef GAME_SOURCE_ASSETS
// The stored plan the scene of level `level` carries (its tap times).
inline std::vector<double> planOf(int level) {
    std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/Scenes/Level" + std::to_string(level) +
                     ".json");
    return nlohmann::json::parse(in)["objects"][0]["set"]["GameManager"]["LevelPlan.taps"]
        .get<std::vector<double>>();
}
#endif

inline int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace testing_support
