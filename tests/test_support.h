// Shared helpers of the tests: an engine on the fixture folder, test-only components that record
// what the engine calls, and scene files written on the fly.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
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

// A folder's lock as another instance of the game holds it (the preference store's lock), for a
// while or until released.
class HeldLock {
public:
    explicit HeldLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0) << folder;
    }
    ~HeldLock() {
        if (releaser_.joinable()) releaser_.join();
        release();
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void releaseAfter(double seconds) {
        releaser_ = std::thread([this, seconds] {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            release();
        });
    }

private:
    int fd_;
    std::thread releaser_;
};

// The bytes of `file` as they stand, or "" when it cannot be read.
inline std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a run of the game program left behind.
struct ProgramRun {
    int status = -1;          // the exit status; 128 plus the signal's number when one ended it
    std::string out, errors;  // standard output and standard error
};

// Runs `binary` with `args`; `wrap` ("NAME=value ...", and a command that runs the program, such
// as timeout or prlimit) comes before it. Standard output and error reach their files through
// pipes, so a file size limit on the program (fileSizeLimit) limits only the files it writes, and
// the signal of a write past that limit is ignored: the write fails as on a full disk. Every
// process the program starts (a system opener, which runs apart from the game) inherits the pipes,
// so this returns only once those have ended too: what they would do is done, and what they have
// not done they never will.
inline ProgramRun runProgram(const std::string& binary, const std::string& args,
                             const std::string& wrap = {}) {
    TempDir dir;
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const std::string program = (wrap.empty() ? "" : "env " + wrap + " ") + binary + " " + args;
    // The status of the program, not of the pipe's last command: kept in a file by the subshell.
    const std::string script = "{ { (trap '' XFSZ; " + program + "; echo $? > " +
                               dir.file("status") + ") 2>&3 | cat > " + out + "; } 3>&1 | cat > " +
                               err + "; }";
    ProgramRun run;
    if (std::system(script.c_str()) != 0) return run;
    const std::string status = readFile(dir.file("status"));
    // A shell reports a program a signal ended as 128 plus the signal's number.
    run.status = status.empty() ? -1 : std::stoi(status);
    run.out = readFile(out);
    run.errors = readFile(err);
    return run;
}

// Runs the game program with `args`; `env` as runProgram's `wrap`.
inline ProgramRun runGame(const std::string& args, const std::string& env = {}) {
    return runProgram(GAME_BINARY, args, env);
}

// A wrap for runProgram under which no file the program writes may grow past `bytes`: every write
// beyond fails as it would on a full disk (without needing one).
inline std::string fileSizeLimit(long bytes) {
    return "prlimit --fsize=" + std::to_string(bytes);
}

// The system's library whose file name holds `part`, as this process has it loaded ("" when not).
inline std::string loadedLibrary(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos)
            return line.substr(slash);
    }
    return {};
}

// A checked build's leak check on a window program: the graphics driver modules and the session
// bus library, which the window loads behind SDL and unloads at its end, stay loaded (preloaded
// after the sanitizer's own runtime), so what they hold is still theirs and their frames have
// names; lsan.supp then passes over the leaks in those libraries alone. Empty in other builds.
inline std::string foreignLeaksPassedOver() {
#if defined(__SANITIZE_ADDRESS__)
    const std::string libc = loadedLibrary("/libc.so");
    const std::string system = libc.substr(0, libc.rfind('/') + 1);
    std::string preload = loadedLibrary("/libasan.so");
    for (const char* module : {"libEGL_mesa.so.0", "dri/swrast_dri.so", "libdbus-1.so.3"})
        if (std::filesystem::exists(system + module)) preload += " " + system + module;
    return "LD_PRELOAD='" + preload + "' LSAN_OPTIONS=suppressions=" + LSAN_SUPPRESSIONS +
           ":print_suppressions=0";
#else
    return {};
#endif
}

// What runGame needs to run the windowed program on SDL's offscreen display, with sound on no
// device, and (in a checked build) a leak check that passes over the system's leaks only. It is a
// command of its own ("env ..."): put it last in a wrap, so that its preload reaches the program
// alone and not a timeout before it (whose process the driver modules would hang). Settings
// after it win over its own.
inline std::string windowEnv() {
    return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + foreignLeaksPassedOver();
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
