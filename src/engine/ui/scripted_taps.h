// Scripted taps for runs without a person (the command line's --tap and --press): at the first
// frame whose real time has reached a tap's time, a pointer goes down on its point in that frame
// and comes up there in the next frame, as a finger would. It joins the frame loop at the input
// step, where a platform reads its events, so the interface sees the taps as it sees a player's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/system.h"

namespace eng {

class Engine;

// One tap: at real time `time` seconds, on a point given as fractions of the screen from the top
// left, or on the centre of the active interface object named `object` when that is not empty.
struct ScriptedTap {
    double time = 0;
    double x = 0.5, y = 0.5;
    std::string object;
    bool operator==(const ScriptedTap&) const = default;
};

class ScriptedTaps : public System {
public:
    // Keeps the taps in time order (taps of the same time in the order given).
    ScriptedTaps(Engine& engine, std::vector<ScriptedTap> taps);
    // Adds a tap while the run goes on (a bot deciding as it plays); one whose time has passed
    // goes down in the next frame.
    void add(const ScriptedTap& tap);
    // Queues the ups of last frame's taps, then the downs of the taps now due.
    void readInput() override;
    // Every tap has gone down and come up (or was skipped).
    bool finished() const { return next_ == taps_.size() && lifts_.empty(); }

private:
    struct Lift {
        Vec2 position;
        int pointerId;
    };
    // The tap's point in pixels; nothing (and one message) when its object is not there.
    std::optional<Vec2> pointOf(const ScriptedTap& tap) const;
    int freePointerId() const;

    Engine& engine_;
    std::vector<ScriptedTap> taps_;
    size_t next_ = 0;
    std::vector<Lift> lifts_;  // pointers that went down last frame
};

}  // namespace eng
