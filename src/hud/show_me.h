// "Show me": after three losses in a row on a level (and not before), the loss panel offers a
// button that plays the level's stored plan by itself, from the level's start, at normal speed;
// then the level starts again for the player. Free and as often as the player likes; the next
// win of the level earns one star at most.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

class ShowMeOffer : public eng::Component {
public:
    eng::ObjectRef _button;  // on the loss panel, hidden until offered
    eng::Ref<eng::Text> _label;
    std::shared_ptr<eng::AudioClip> ClickSound_;

    void Start() override;
    void Update() override;
    // The button: the solution plays.
    void ShowMe();

private:
    bool offered_ = false;
};
