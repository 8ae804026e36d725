// The end of a play, once: the first frame the level is won (and not lost in the same frame) or
// lost, it goes into the player's results (attempts, the losses in a row, wins, best shots left,
// fastest win, stars) under the level's results name, for the win panel, the loss panel and the
// level select to show. A loss after a win changes nothing: the level was won, as its progress
// keys say. Every play is recorded from the frame its scene loads (the engine's input recorder),
// and a win that beats the level's best is kept as its best play.
//
// While the player watches a play instead (a solution, a best), nothing is recorded, and the
// watch ends a little after the watched play has: the player gets the game back. A watched
// scene left any other way ends the watch as it goes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/input_recorder.h"
#include "progress/results.h"

namespace eng {
class Engine;
}
class GameManager;

class LevelOutcome : public eng::Component {
public:
    // The name the level's results go under; empty: its number (the build index), as "12".
    std::string levelName;
    // Whether a win that beats the level's best is kept as its best play (a level made anew
    // every day has no best to watch).
    bool keepBest = true;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Records the play's end if it has come and is not recorded yet; safe to call at any time,
    // so a panel that shows the result in the same frame sees it.
    void settle();

    // The level's results name.
    const std::string& level() const { return level_; }
    // Whether the play has ended, how, and the level's record after it.
    bool settled() const { return settled_; }
    bool won() const { return won_; }
    int stars() const { return stars_; }          // this win's stars
    int shotsLeft() const { return shotsLeft_; }  // at this win
    const progress::LevelResult& record() const { return record_; }

    // The level controller's outcome of the level now running (on its "GameManager"), or null.
    static LevelOutcome* of(const eng::Engine& engine);

    // Real seconds a watch lasts after the watched play has ended, and at most in all.
    static constexpr float kWatchAfterEnd = 1.5f;
    static constexpr float kLongestWatch = 180;

private:
    void keepPlay(const progress::LevelResult& before);

    eng::Ref<GameManager> manager_;
    eng::InputRecorder::Mark mark_;
    float watched_ = 0, watchedAfterEnd_ = 0;
    nlohmann::json startPrefs_;
    double seconds_ = 0;
    std::string level_;
    double startTime_ = 0;
    bool settled_ = false, won_ = false;
    bool watchedHere_ = false;  // this is the watched scene
    int stars_ = 0, shotsLeft_ = 0;
    progress::LevelResult record_;
};
