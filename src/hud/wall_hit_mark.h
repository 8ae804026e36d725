// Shows the player what lost the level on a wall: for the loss's first half second (of real time,
// whatever the slow motion) the struck line glows in a warning red where it stood, or a red ring
// circles the struck wall ball, drawn in the Overlay layer so it shows above the loss panel's
// dimming and under its buttons. It pulses twice, or glows steadily under reduced motion.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class LineRenderer;
class SpriteRenderer;
}  // namespace eng

class WallHitMark : public eng::Component {
public:
    void Start() override;
    void Update() override;

private:
    void show();
    void setStrength(float strength);

    eng::Ref<eng::LineRenderer> glow_, core_;
    eng::Ref<eng::SpriteRenderer> ring_, halo_;
    bool shown_ = false;
    bool steady_ = false;
    float age_ = 0;
};
