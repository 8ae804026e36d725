// The main page's Today button: opens the level of the day and shows, under its label, the
// streak of days won in a row, with a tick once today's level is won.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

class TodayButton : public eng::Component {
public:
    eng::Ref<eng::Text> _Streak;
    eng::ObjectRef _Done;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    void Start() override;
    // Opens today's level (bound to the button).
    void Open();
};
