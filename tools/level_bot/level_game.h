// One level played in this process the way the player's program plays it: the game session of
// `game --headless --level N`, frames of 1/60 s, and taps delivered at the input step on the
// screen's centre as a finger's would be, so the launcher receives them through the play area's
// binding like any tap. Taps are added while the level runs; what the bot needs to know about the
// level (won, lost, shots left, which balls are crushed, whether a shot has settled) is read here.
//
// A level is met in one of two phases. Started with the program (`game --level N`), its scene is
// built before the first frame and its first frame runs one frame after the load. Reached through
// the win panel's Next (or Restart, or the level select), its scene is built at the start of a
// frame and its first frame is that same frame, so every tap counted from the load lands one frame
// later in the level's own run. A plan must win both ways.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "level_tool/description.h"
#include "level_tool/palette.h"

class GameSession;
namespace eng {
class ScriptedTaps;
}

namespace bot {

// Frames of the default headless step; plans count in frames, descriptions store seconds.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
// The time a tap that goes down in frame `frame` (counted from 1) is stored as: half a frame
// early, so rounding never moves it to a neighbouring frame.
double tapTime(int frame);
// The frame in which a tap at `seconds` goes down.
int tapFrame(double seconds);
// The first frame whose tap can fire: the level takes taps after its 0.6 s start-up.
inline constexpr int kFirstPlayableFrame = 37;

enum class Phase {
    Fresh,  // started with the program
    Next,   // reached through the win panel's Next of the level before
};
inline constexpr Phase kPhases[] = {Phase::Fresh, Phase::Next};
const char* phaseName(Phase p);

// A daily level that is not stored yet: its description, read and checked, the look it is drawn
// in and the day it is played on; the game's own daily scene is made from it.
struct DailyCandidate {
    levels::Description description;
    levels::Palette palette;
    long day = 0;
};

struct LevelSource {
    int level = 1;
    std::vector<std::string> assetFolders;  // searched before the game's own assets
    uint64_t seed = 0;
    std::optional<long> dailyDay;  // the stored daily level of this day instead of level N
    std::shared_ptr<const DailyCandidate> candidate;  // or this daily level, not stored yet
};

class LevelGame {
public:
    // Loads the level's scene; raises eng::LoadError when it is missing or broken.
    explicit LevelGame(const LevelSource& source);
    ~LevelGame();
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    // Enters the level in `phase`; for Next, the level before it (the level's own Restart when
    // there is none, and for a daily level) is opened, runs a second, and its Next action loads
    // this level again. Only on a game that has run no frame; from then on frames and taps count
    // from the level's load.
    void enter(Phase phase);

    // Frames run since the level loaded (the next frame is frame() + 1).
    int frame() const;
    void step();
    void stepTo(int frame);
    // A tap that goes down in frame `frame` (later than frame()).
    void tapAt(int frame);

    bool won() const;
    bool lost() const;
    int shotsLeft() const;
    // The shots the level allows.
    int shots() const { return shots_; }
    // No bullet is flying and no exploding ball is blasting.
    bool quiet() const;
    // The balls crushed so far, as a bit per ball in scene order (a removed ball stays crushed).
    std::vector<bool> crushed() const;
    // The fewest walls (lines and wall balls) a straight shot from the launcher would cross on its
    // way out, over every direction: 0 when a way out is open. What the search aims to lower.
    int wallsInTheWay() const;
    // "Group/Ball (k)" of ball i in scene order.
    const std::string& ballName(size_t i) const { return ballNames_[i]; }

private:
    // Finds the level's balls and shots (again after the level was loaded anew).
    void readLevel();

    std::unique_ptr<GameSession> session_;
    int level_ = 0;
    bool daily_ = false;
    int loadFrame_ = 0;  // the engine's frame in which the level was loaded
    eng::ScriptedTaps* taps_ = nullptr;
    std::vector<eng::ObjectRef> balls_;
    std::vector<std::string> ballNames_;
    int shots_ = 0;
};

}  // namespace bot
