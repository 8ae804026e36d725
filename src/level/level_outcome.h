// The end of a play, once: the first frame the level is won (and not lost in the same frame) or
// lost, it goes into the player's results (attempts, the losses in a row, wins, best shots left,
// fastest win, stars) under the level's results name, for the win panel, the loss panel and the
// level select to show. A loss after a win changes nothing: the level was won, as its progress
// keys say. Nothing is recorded while the player watches a play instead of playing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "progress/results.h"

namespace eng {
class Engine;
}
class GameManager;

class LevelOutcome : public eng::Component {
public:
    // The name the level's results go under; empty: its number (the build index), as "12".
    std::string levelName;

    void Start() override;
    void Update() override;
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

private:
    eng::Ref<GameManager> manager_;
    std::string level_;
    double startTime_ = 0;
    bool settled_ = false, won_ = false;
    int stars_ = 0, shotsLeft_ = 0;
    progress::LevelResult record_;
};
