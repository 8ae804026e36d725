// The trace: one JSON object per line for each observable event, each stamped with the frame,
// the real time and the game time. Plain fields (state flags, counters) are watched: their events
// come from comparing them with their last traced values at the points the frame loop names.
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes to a file, or to standard output for "-"; returns false when the file can't be made.
    bool open(const std::string& target);
    bool enabled() const { return out_ != nullptr || sink_ != nullptr; }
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
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::function<void(const nlohmann::json&)> sink_;
    std::vector<Watch> watches_;
    int frame_ = 0;
    double realTime_ = 0, gameTime_ = 0;
};

}  // namespace eng
