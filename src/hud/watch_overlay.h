// What a level shows while the player watches a play instead of playing it: a label saying what
// plays ("The solution", "Your best") and, where each recorded finger touches the screen, a ring
// that grows and fades, so the player sees when to tap. The pause button is away meanwhile: the
// player's touches do not reach a watched play.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

class WatchOverlay : public eng::Component {
public:
    eng::ObjectRef _banner;  // hidden while the player plays
    eng::Ref<eng::Text> _label;
    eng::Color rippleColor{1, 1, 1, 0.85f};
    float rippleSeconds = 0.5f;  // real seconds a ripple grows and fades
    float rippleSize = 90;       // its width at the end, in interface units

    void Start() override;
    void Update() override;

private:
    struct Ripple {
        eng::ObjectRef object;
        float age = 0;
    };
    void spawn(eng::Vec2 pixels);
    std::vector<Ripple> ripples_;
};
