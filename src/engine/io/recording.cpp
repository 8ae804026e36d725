// Recordings as JSON, checked field by field: a file from elsewhere is named foreign or broken in
// one message rather than played wrongly.
#include "engine/io/recording.h"

#include <algorithm>
#include <cmath>

#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/io/json_file.h"

namespace eng {
namespace {

// recordingJson writes this text and recordingFrom compares it before anything else, so changing
// it makes recordings already saved count as foreign files.
constexpr const char* kFormat = "ring-breaker-recording";
// recordingFrom takes versions from 1 up to this one and calls higher ones newer. After raising
// it, the readers still have to understand the older layouts, because nothing refuses them.
constexpr int kVersion = 1;
constexpr int64_t kMostFrames = 1000000000;  // the engine counts frames in an int
// The random numbers a run may have drawn before it began: the game draws a few a second while
// it plays (a sound's clip and pitch, a win's text), so this is months of play without a pause.
// Putting the generator back discards them one by one: a fraction of a second for so many.
constexpr int64_t kMostDrawn = 100000000;
constexpr double kFarthest = 1e6;              // pixels, notches
constexpr uintmax_t kLargestFile = 64u << 20;  // a day of play is a few MB
// Frame times written as whole ticks (a window's clock) take this many to a second.
constexpr double kTicksPerSecond = 1e4;

// These words are part of the file format: readInput compares against the same four, so a word
// changed here must change there too. The return after the switch covers a value outside the enum.
const char* phaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
        case PointerPhase::Wheel:
            return "wheel";
    }
    return "down";
}

// Reading with the place of the first fault: a message names the field.
struct Check {
    // Empty as long as nothing has failed; failed() reads the state from it, so a fault needs a
    // message that isn't empty.
    std::string error;
    bool failed() const { return !error.empty(); }
    // Keeps the first message and drops later ones, so the fault named is the earliest in reading
    // order. The result is false in both cases, which lets a caller report and leave with one
    // "return c.fail(...)".
    bool fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
    // Both ends are allowed, and `out` is written only on success. The finite test is needed
    // because NaN compares false with both ends and would otherwise pass the range.
    bool number(const nlohmann::json& j, const std::string& what, double low, double high,
                double& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < low ||
            j.get<double>() > high)
            return fail(what + " is not a number from " + brief(low) + " to " + brief(high));
        out = j.get<double>();
        return true;
    }
    // A number with a fraction part in its notation, such as 5.0, is refused too. Unsigned values
    // above 2^62 are turned away before the conversion to int64_t: 2^64 - 1 would become -1 there,
    // and a negative `low` could let it through.
    bool whole(const nlohmann::json& j, const std::string& what, int64_t low, int64_t high,
               int64_t& out) {
        if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<uint64_t>() > 1ull << 62) ||
            j.get<int64_t>() < low || j.get<int64_t>() > high)
            return fail(what + " is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        out = j.get<int64_t>();
        return true;
    }
    bool text(const nlohmann::json& j, const std::string& what, std::string& out) {
        if (!j.is_string()) return fail(what + " is not a string");
        out = j.get<std::string>();
        return true;
    }
    // Inside Check the plain name means this member, so the call needs eng:: to reach the function
    // that takes a JSON value.
    static std::string brief(double v) { return eng::brief(nlohmann::json(v)); }
};

// A missing field is read as null, which fails the number tests, so all five are required. The
// object test has to come first, since value() throws on anything else. A failure may leave `s`
// partly filled; recordingFrom then drops the whole recording.
bool readClock(const nlohmann::json& j, RecordingStart& s, Check& c) {
    if (!j.is_object()) return c.fail("start.clock is not an object");
    int64_t frame = 0;
    double scale = 1;
    if (!c.whole(j.value("frame", nlohmann::json()), "start.clock.frame", 0, kMostFrames, frame) ||
        !c.number(j.value("t", nlohmann::json()), "start.clock.t", 0, 1e9, s.realTime) ||
        !c.number(j.value("gt", nlohmann::json()), "start.clock.gt", 0, 1e9, s.gameTime) ||
        !c.number(j.value("physics", nlohmann::json()), "start.clock.physics", 0, 1,
                  s.physicsTime) ||
        !c.number(j.value("timeScale", nlohmann::json()), "start.clock.timeScale", 0, 100, scale))
        return false;
    // Fits an int, as kMostFrames is the upper end checked above.
    s.frame = static_cast<int>(frame);
    s.timeScale = static_cast<float>(scale);
    return true;
}

bool readStart(const nlohmann::json& j, RecordingStart& s, Check& c) {
    if (!j.is_object()) return c.fail("start is not an object");
    if (j.contains("scene") && !c.text(j["scene"], "start.scene", s.scene)) return false;
    if (j.contains("sceneFile") && !c.text(j["sceneFile"], "start.sceneFile", s.sceneFile))
        return false;
    // True when both are empty or both are given: exactly one must say what to start. A name
    // present but empty counts as not given.
    if (s.scene.empty() == s.sceneFile.empty())
        return c.fail("start names neither a scene nor a scene file, or both");
    // The seed may use all 64 bits, so it can't go through Check::whole, which stops at 2^62. The
    // sign is looked at only for signed values, because converting a large unsigned one to int64_t
    // could make it look negative.
    const nlohmann::json seed = j.value("seed", nlohmann::json());
    if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<int64_t>() < 0))
        return c.fail("start.seed is not a whole number from 0");
    s.seed = seed.get<uint64_t>();
    int64_t drawn = 0, w = 0, h = 0;
    if (!c.whole(j.value("drawn", nlohmann::json()), "start.drawn", 0, kMostDrawn, drawn))
        return false;
    s.drawn = static_cast<uint64_t>(drawn);
    if (!readClock(j.value("clock", nlohmann::json()), s, c)) return false;
    // Order matters: indexing a const JSON array past its end is undefined, so the size is settled
    // before screen[0] and screen[1] are read.
    const nlohmann::json screen = j.value("screen", nlohmann::json());
    if (!screen.is_array() || screen.size() != 2)
        return c.fail("start.screen is not [width, height]");
    if (!c.whole(screen[0], "start.screen width", 16, 16384, w) ||
        !c.whole(screen[1], "start.screen height", 16, 16384, h))
        return false;
    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
    if (j.contains("lang") && !c.text(j["lang"], "start.lang", s.lang)) return false;
    // The trace, prefs and stores may be left out and are then empty, but an explicit null is
    // refused, as value() falls back only when the key is absent. The values inside prefs and
    // stores are not checked here.
    s.trace = j.value("trace", nlohmann::json::array());
    if (!s.trace.is_array()) return c.fail("start.trace is not a list");
    s.prefs = j.value("prefs", nlohmann::json::object());
    s.stores = j.value("stores", nlohmann::json::object());
    if (!s.prefs.is_object()) return c.fail("start.prefs is not an object");
    if (!s.stores.is_object()) return c.fail("start.stores is not an object");
    for (const auto& [name, entries] : s.stores.items())
        if (!entries.is_object()) return c.fail("start.stores." + name + " is not an object");
    return true;
}

// An item is either a bare time, meaning one frame, or [time, count] for a run of equal frames. An
// empty list is refused, which also guarantees readInput at least one frame to place events in.
bool readFrames(const nlohmann::json& j, bool inTicks, Recording& r, Check& c) {
    if (!j.is_array() || j.empty()) return c.fail("frames is not a list of frame times");
    int64_t total = 0;
    // Reads one time in the file's unit and hands it on in seconds: 167 ticks give 167 / 10000 =
    // 0.0167. It is the same division recordingJson tests with, so the exact double that was
    // recorded comes back.
    auto time = [&](const nlohmann::json& value, const std::string& what, double& seconds) {
        if (!inTicks) return c.number(value, what, 0, kLongestRecordedFrame, seconds);
        int64_t ticks = 0;
        if (!c.whole(value, what + " ticks", 0,
                     static_cast<int64_t>(kLongestRecordedFrame * kTicksPerSecond), ticks))
            return false;
        seconds = static_cast<double>(ticks) / kTicksPerSecond;
        return true;
    };
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string what = "frames[" + std::to_string(i) + "]";
        FrameRun run{0, 1};
        const nlohmann::json& item = j[i];
        if (item.is_array()) {
            if (item.size() != 2) return c.fail(what + " is not [time, count]");
            if (!time(item[0], what, run.seconds) ||
                !c.whole(item[1], what + " count", 1, kMostFrames, run.count))
                return false;
        } else if (!time(item, what, run.seconds)) {
            return false;
        }
        // A single count is at most kMostFrames and the sum is tested after each addition, so it
        // can't overflow before the test stops it. Recording::frameCount() relies on this limit as
        // well.
        total += run.count;
        if (total > kMostFrames) return c.fail("frames: more than " + std::to_string(kMostFrames));
        r.frames.push_back(run);
    }
    return true;
}

// Needs r.frames already read, since an event's frame must lie within the run. Events stand in
// frame order; several may share a frame and keep their order in the list.
bool readInput(const nlohmann::json& j, Recording& r, Check& c) {
    if (!j.is_array()) return c.fail("input is not a list");
    const int64_t frames = r.frameCount();
    int64_t last = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string what = "input[" + std::to_string(i) + "]";
        const nlohmann::json& item = j[i];
        // The size is tested before item[1] is touched, because indexing past the end of a const
        // array is undefined.
        if (!item.is_array() || item.size() < 2 || !item[1].is_string())
            return c.fail(what + " is not [frame, kind, ...]");
        RecordedInput in;
        // The previous event's frame is the lower end, so a list that steps back in time fails
        // here: after frame 7, frame 5 is refused and 7 is accepted.
        if (!c.whole(item[0], what + " frame", last, frames - 1, in.frame)) return false;
        last = in.frame;
        const std::string kind = item[1].get<std::string>();
        double x = 0, y = 0, z = 0;
        // Counts the values after the frame and the kind: "key" takes 1, so its item has 3
        // entries. Each branch calls it before indexing item[2] and beyond; in the || chains it
        // must stay first.
        auto args = [&](size_t n) {
            if (item.size() == n + 2) return true;
            return c.fail(what + ": \"" + kind + "\" takes " + std::to_string(n) + " values");
        };
        // The fifth entry depends on the kind: notches for a wheel, the pointer's number for the
        // other three. This branch doesn't set in.kind, so it relies on the kind a new
        // RecordedInput starts with.
        if (kind == "down" || kind == "move" || kind == "up" || kind == "wheel") {
            int64_t id = 0;
            if (!args(3) || !c.number(item[2], what + " x", -kFarthest, kFarthest, x) ||
                !c.number(item[3], what + " y", -kFarthest, kFarthest, y))
                return false;
            in.pointer.position = {static_cast<float>(x), static_cast<float>(y)};
            if (kind == "wheel") {
                if (!c.number(item[4], what + " notches", -kFarthest, kFarthest, z)) return false;
                in.pointer.phase = PointerPhase::Wheel;
                in.pointer.wheel = static_cast<float>(z);
            } else {
                if (!c.whole(item[4], what + " pointer", 0, 1000, id)) return false;
                in.pointer.phase = kind == "down"   ? PointerPhase::Down
                                   : kind == "move" ? PointerPhase::Move
                                                    : PointerPhase::Up;
                in.pointer.pointerId = static_cast<int>(id);
            }
        } else if (kind == "key") {
            if (!args(1)) return false;
            // get<std::string>() throws on a value that is not a string, so such a value is looked
            // up as an empty name instead.
            const auto key = keyNamed(item[2].is_string() ? item[2].get<std::string>() : "");
            if (!key) return c.fail(what + ": no key " + eng::brief(item[2]));
            in.key = *key;
            in.kind = RecordedInput::Kind::Key;
        } else if (kind == "focus") {
            if (!args(0)) return false;
            in.kind = RecordedInput::Kind::Focus;
        } else if (kind == "screen") {
            int64_t w = 0, h = 0;
            if (!args(2) || !c.whole(item[2], what + " width", 16, 16384, w) ||
                !c.whole(item[3], what + " height", 16, 16384, h))
                return false;
            in.kind = RecordedInput::Kind::Screen;
            in.width = static_cast<int>(w);
            in.height = static_cast<int>(h);
        } else {
            // An unknown kind fails the whole recording; skipping it would play a run that differs
            // from the one recorded.
            return c.fail(what + ": no kind of input " + eng::brief(item[1]));
        }
        r.input.push_back(in);
    }
    return true;
}

}  // namespace

// Compares only the fields that belong to the kind, so leftover values in the others don't make
// two events differ. Positions and wheel notches must match exactly, without a tolerance.
bool RecordedInput::operator==(const RecordedInput& o) const {
    if (frame != o.frame || kind != o.kind) return false;
    switch (kind) {
        case Kind::Pointer:
            return pointer.phase == o.pointer.phase && pointer.position.x == o.pointer.position.x &&
                   pointer.position.y == o.pointer.position.y &&
                   pointer.pointerId == o.pointer.pointerId && pointer.wheel == o.pointer.wheel;
        case Kind::Key:
            return key == o.key;
        case Kind::Focus:
            return true;
        case Kind::Screen:
            return width == o.width && height == o.height;
    }
    return false;
}

// Adds up the runs on each call, so a loop should take the result once, as readInput does.
int64_t Recording::frameCount() const {
    int64_t total = 0;
    for (const FrameRun& run : frames) total += run.count;
    return total;
}

// Joins a frame to the last run when its time is exactly equal: 0.5, 0.5, 0.25 become {0.5, 2} and
// {0.25, 1}. Only the last run is looked at, so the order of frames is kept.
void Recording::addFrame(double seconds) {
    if (!frames.empty() && frames.back().seconds == seconds) {
        ++frames.back().count;
    } else {
        frames.push_back({seconds, 1});
    }
}

// The counterpart of recordingFrom: a field name, an order of values or a unit changed here must
// change in the readers too.
nlohmann::json recordingJson(const Recording& r) {
    const RecordingStart& s = r.start;
    nlohmann::json start = {{"seed", s.seed},
                            {"drawn", s.drawn},
                            {"clock",
                             {{"frame", s.frame},
                              {"t", s.realTime},
                              {"gt", s.gameTime},
                              {"physics", s.physicsTime},
                              {"timeScale", s.timeScale}}},
                            {"screen", {s.width, s.height}},
                            {"lang", s.lang},
                            {"trace", s.trace},
                            {"prefs", s.prefs},
                            {"stores", s.stores}};
    // Written only when set, so the file names just the one the run started from, as readStart
    // demands.
    if (!s.scene.empty()) start["scene"] = s.scene;
    if (!s.sceneFile.empty()) start["sceneFile"] = s.sceneFile;
    // A window's frame times are whole ticks of its clock: written as ticks they are half as long.
    const bool inTicks = std::all_of(r.frames.begin(), r.frames.end(), [](const FrameRun& run) {
        return static_cast<double>(std::llround(run.seconds * kTicksPerSecond)) / kTicksPerSecond ==
               run.seconds;
    });
    nlohmann::json frames = nlohmann::json::array();
    for (const FrameRun& run : r.frames) {
        const nlohmann::json time =
            inTicks ? nlohmann::json(std::llround(run.seconds * kTicksPerSecond))
                    : nlohmann::json(run.seconds);
        // A single frame is written as a bare time, the short form readFrames takes as a count of
        // 1.
        if (run.count == 1) {
            frames.push_back(time);
        } else {
            frames.push_back({time, run.count});
        }
    }
    nlohmann::json input = nlohmann::json::array();
    for (const RecordedInput& in : r.input) {
        switch (in.kind) {
            case RecordedInput::Kind::Pointer: {
                const PointerEvent& p = in.pointer;
                // The last value is the notches for a wheel and the pointer's number otherwise,
                // matching what readInput expects in that place.
                input.push_back({in.frame, phaseName(p.phase), p.position.x, p.position.y,
                                 p.phase == PointerPhase::Wheel ? nlohmann::json(p.wheel)
                                                                : nlohmann::json(p.pointerId)});
                break;
            }
            case RecordedInput::Kind::Key:
                input.push_back({in.frame, "key", keyName(in.key)});
                break;
            case RecordedInput::Kind::Focus:
                input.push_back({in.frame, "focus"});
                break;
            case RecordedInput::Kind::Screen:
                input.push_back({in.frame, "screen", in.width, in.height});
                break;
        }
    }
    nlohmann::json out = {{"format", kFormat}, {"version", kVersion}, {"kind", r.kind},
                          {"start", start},    {"frames", frames},    {"input", input},
                          {"info", r.info}};
    // The presence of this key is what tells recordingFrom that the times are ticks. Left out by
    // mistake, 167 ticks would be read as 167 seconds.
    if (inTicks) out["ticksPerSecond"] = kTicksPerSecond;
    return out;
}

// Returns nothing and sets `error` when the file can't be used; on success `error` is left as it
// was. The format comes first, then the version, then the fields, so the message tells foreign,
// newer and broken files apart.
std::optional<Recording> recordingFrom(const nlohmann::json& j, std::string& error) {
    if (!j.is_object() || j.value("format", nlohmann::json()) != kFormat) {
        error = "not a recording of this game (no \"format\": \"" + std::string(kFormat) + "\")";
        return std::nullopt;
    }
    const nlohmann::json version = j.value("version", nlohmann::json());
    if (!version.is_number_integer() || version.get<int64_t>() < 1) {
        error = "broken: \"version\" is not a whole number from 1";
        return std::nullopt;
    }
    // Tested before the other fields, so a layout this code doesn't know is reported as newer
    // rather than as broken.
    if (version.get<int64_t>() > kVersion) {
        error = "made by a newer version of the game (recording version " +
                std::to_string(version.get<int64_t>()) + ")";
        return std::nullopt;
    }
    Recording r;
    // One Check serves all the readers. Each step after a fault is skipped or can't replace the
    // first message, so the order of the steps decides which fault is named.
    Check c;
    const nlohmann::json kind = j.value("kind", nlohmann::json());
    if (kind != "run" && kind != "play") {
        c.fail("\"kind\" is not \"run\" or \"play\"");
    } else {
        r.kind = kind.get<std::string>();
    }
    if (!c.failed()) readStart(j.value("start", nlohmann::json()), r.start, c);
    const nlohmann::json ticks = j.value("ticksPerSecond", nlohmann::json());
    // Only the one tick rate is understood. JSON numbers compare by value, so 10000 and 10000.0
    // both pass.
    if (!ticks.is_null() && ticks != kTicksPerSecond)
        c.fail("\"ticksPerSecond\" is not " + std::to_string(static_cast<int>(kTicksPerSecond)));
    if (!c.failed()) readFrames(j.value("frames", nlohmann::json()), !ticks.is_null(), r, c);
    // Has to follow readFrames, whose frame count limits the events. A missing input list means a
    // run without input, while missing frames are a fault.
    if (!c.failed()) readInput(j.value("input", nlohmann::json::array()), r, c);
    if (!c.failed()) {
        r.info = j.value("info", nlohmann::json::object());
        if (!r.info.is_object()) c.fail("\"info\" is not an object");
    }
    if (c.failed()) {
        error = "broken: " + c.error;
        return std::nullopt;
    }
    return r;
}

// Turns each way of failing into a LoadError that starts with the path: a file that can't be read,
// text that isn't JSON, and JSON that recordingFrom refuses.
Recording readRecordingFile(const std::string& path) {
    std::string text;
    // An empty result means the text was read; otherwise it is the end of a sentence, which the
    // message below completes after "it".
    if (const std::string problem = readWholeFile(path, kLargestFile, "a recording", text);
        !problem.empty())
        throw LoadError(path + ": cannot read the recording: it " + problem);
    std::string error;
    const nlohmann::json json = parseJsonText(text, error);
    // Text that doesn't parse is called foreign rather than broken, since without JSON there is no
    // format name to recognise it by.
    if (json.is_discarded())
        throw LoadError(path + ": not a recording of this game (" + error + ")");
    std::optional<Recording> recording = recordingFrom(json, error);
    if (!recording) throw LoadError(path + ": " + error);
    return *recording;
}

}  // namespace eng
