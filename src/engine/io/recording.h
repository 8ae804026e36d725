// A recorded run: what it started from and, frame by frame, the real seconds it advanced and the
// input it met (pointer downs, moves, ups and wheel turns in screen pixels, keys, the window
// losing the player's attention, a new screen size). The engine repeats a run exactly when it is
// given the same frames, so this is enough to play a run again to the same trace.
//
// As a file, one JSON object:
//   {"format": "ring-breaker-recording", "version": 1, "kind": "run" | "play",
//    "start": {"scene": NAME, "sceneFile": PATH, "seed": N, "drawn": N,
//              "clock": {"frame": N, "t": S, "gt": S, "physics": S, "timeScale": X},
//              "screen": [W, H], "lang": CODE, "trace": [...], "prefs": {...},
//              "stores": {NAME: {...}}},
//    "frames": [SECONDS | [SECONDS, COUNT], ...],  (or whole TICKS, with "ticksPerSecond": 10000,
//                                                   when every frame time is a whole tick)
//    "input": [[FRAME, "down" | "move" | "up", X, Y, POINTER], [FRAME, "wheel", X, Y, NOTCHES],
//              [FRAME, "key", "Space" | "Escape" | "Enter"], [FRAME, "focus"],
//              [FRAME, "screen", W, H], ...],
//    "info": {...}}
// FRAME counts from 0, the first recorded frame; "info" is the game's own (what the play was).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/input.h"

namespace eng {

// The longest frame a recording holds, in real seconds (a window left alone for an hour): a
// longer wait between two frames (a computer asleep, a page in the background) is run as a frame
// of this length, so the run's own recording plays it back.
inline constexpr double kLongestRecordedFrame = 3600;

// So many frames in a row of the same real seconds.
struct FrameRun {
    double seconds = 0;
    int64_t count = 0;
    bool operator==(const FrameRun&) const = default;
};

// One piece of input and the frame (from 0) it came in.
struct RecordedInput {
    enum class Kind { Pointer, Key, Focus, Screen };
    int64_t frame = 0;
    Kind kind = Kind::Pointer;
    PointerEvent pointer;       // Pointer: handed to the interface in the frame, in order
    Key key = Key::Space;       // Key: went down since the frame before
    int width = 0, height = 0;  // Screen: the screen's size from this frame on
    bool operator==(const RecordedInput& o) const;
};

struct RecordingStart {
    std::string scene;      // the build-list scene the run or the play started in
    std::string sceneFile;  // or the scene file a run started from
    uint64_t seed = 0;      // the random generator: its seed and the numbers it had given
    uint64_t drawn = 0;
    int frame = 0;  // the engine's clocks before the first recorded frame
    double realTime = 0, gameTime = 0, physicsTime = 0;
    float timeScale = 1;
    int width = 1080, height = 1920;
    std::string lang;
    nlohmann::json trace = nlohmann::json::array();    // the trace's watched values
    nlohmann::json prefs = nlohmann::json::object();   // the preferences, key to value
    nlohmann::json stores = nlohmann::json::object();  // the game's stores, name to entries
};

struct Recording {
    std::string kind = "run";  // "run": a whole run from the program's start; "play": a play
    RecordingStart start;
    std::vector<FrameRun> frames;      // in order; together the recorded frames
    std::vector<RecordedInput> input;  // in frame order
    nlohmann::json info = nlohmann::json::object();

    // How many frames it holds.
    int64_t frameCount() const;
    // Appends a frame of `seconds`.
    void addFrame(double seconds);
};

// The recording as its file holds it (one line of JSON), and back: nothing and a reason ("not a
// recording of this game", "frames: ...") for a document that is not one.
nlohmann::json recordingJson(const Recording& recording);
std::optional<Recording> recordingFrom(const nlohmann::json& json, std::string& error);

// Reads a recording file; raises LoadError "PATH: ..." for one that is missing, broken or
// foreign.
Recording readRecordingFile(const std::string& path);

}  // namespace eng
