// The trace: one JSON object per line for each observable event, each stamped with the frame,
// the real time and the game time. Plain fields (state flags, counters) are watched: their events
// come from comparing them with their last traced values at the points the frame loop names.
// A trace file is written as every file is (engine/base/whole_file.h): into a temporary file
// beside it, put in place when the trace closes, so a trace that could not be written whole
// leaves the old one as it was; the first write that fails is kept for the caller to report.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/whole_file.h"

namespace eng {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes to a file, or to standard output for "-"; returns false (error() says why) when the
    // file can't be made.
    bool open(const std::string& target);
    // Puts the trace file in place (flushes standard output); returns false when that or any
    // write before failed. The destructor does the same for a trace never closed.
    bool close();
    // What failed first in writing the trace, or empty.
    const std::string& error() const { return error_; }
    bool enabled() const { return file_ != nullptr || toStdout_ || sink_ != nullptr; }
    // Sends events to a function instead (tests).
    void setSink(std::function<void(const nlohmann::json&)> sink) { sink_ = std::move(sink); }

    void setClock(int frame, double realTime, double gameTime) {
        frame_ = frame;
        realTime_ = realTime;
        gameTime_ = gameTime;
    }
    // Emits {"event": name, ...fields} with the stamps.
    void emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    // Watches a value: emits {"event": event, <extra>, "value": v} whenever it differs from the
    // value last traced (the first check traces the value it finds).
    void watchBool(std::string event, nlohmann::json extra, std::function<bool()> read);
    void watchInt(std::string event, nlohmann::json extra, std::function<int()> read);
    // Emits the event of every watched value that changed since it was last traced.
    void emitChangedWatches();
    // The values last traced of every watch, in the order they were added (null: not traced
    // yet), and setting them back: a play recorded in the middle of a run traces from them.
    nlohmann::json watchState() const;
    void restoreWatchState(const nlohmann::json& state);

private:
    struct Watch {
        std::string event;
        nlohmann::json extra;
        std::function<nlohmann::json()> read;
        nlohmann::json last;
    };
    void writeLine(const std::string& text);

    std::unique_ptr<FileWriter> file_;
    bool toStdout_ = false;
    std::string error_;
    std::function<void(const nlohmann::json&)> sink_;
    std::vector<Watch> watches_;
    int frame_ = 0;
    double realTime_ = 0, gameTime_ = 0;
};

}  // namespace eng
