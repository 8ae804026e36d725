// The win panel's result under the praise: the win's stars (one to three lit), what the win left
// ("2 shots left") and the level's best ("Best: 3 shots left"), in the device's language. It sits
// on an object that is always active, so the panel shows them from its first frame.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class WinStars : public eng::Component {
public:
    eng::Ref<eng::Image> _star1, _star2, _star3;
    eng::Ref<eng::Text> _result, _best;
    eng::Color lit{0.98f, 0.74f, 0.18f, 1};
    eng::Color unlit{1, 1, 1, 0.22f};

    void Update() override;

private:
    bool shown_ = false;
};
