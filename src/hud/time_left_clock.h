// The running clock of a level with a time limit: a ring beside the shot counter that drains
// clockwise as the limit's seconds go, with the whole seconds left written inside, in the
// counter's colour. In the last 3 s it turns warning red and ticks ("Music/Tick") as each second
// passes, with a small beat of the ring (still under reduced motion). It reads the level's
// GameOverAfterSec, so it stands still in a pause and follows slow motion as the limit does; a
// level without a limit hides it.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class GameOverAfterSec;

class TimeLeftClock : public eng::Component {
public:
    eng::Ref<eng::Image> _fill;
    eng::Ref<eng::Image> _track;
    eng::Ref<eng::Text> _seconds;

    void Start() override;
    void Update() override;

private:
    void paint(eng::Color colour);

    eng::Ref<GameOverAfterSec> limit_;
    std::shared_ptr<eng::AudioClip> tick_;
    eng::Color colour_;
    int lastWhole_ = -1;  // the whole seconds shown last
    float beat_ = 0;      // real seconds since the last tick's beat
    bool calm_ = false;
};
