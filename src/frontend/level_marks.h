// What each level button of the level select page tells at a glance, from the stored progress: a
// lock on a locked level, a tick on a level won (its "Done" key) with the stars its best win
// earned, and the next level to play (the first one open and not yet won) lit up and pulsing. A
// tap on a locked level shakes its button and plays a short refusal sound instead of nothing.
// With reduced motion nothing pulses or shakes.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"

class LevelButtonsManager;

class LevelMarks : public eng::Component {
public:
    eng::Color nextColor{0.17f, 0.70f, 0.64f, 1};  // the next level's button
    eng::Color starColor{0.98f, 0.74f, 0.18f, 1};  // a star won, and one not
    eng::Color unlitStarColor{1, 1, 1, 0.18f};
    std::shared_ptr<eng::AudioClip> LockedSound_;

    void Start() override;
    // The marks go on after every button's own start has decided whether it is open.
    void Update() override;

private:
    void mark(LevelButtonsManager& button, int next);
    void refuse(LevelButtonsManager& button);
    void markStars(eng::GameObject& button, int stars);
    bool marked_ = false;
};
