// What the launcher shows around the start of play. The moment taps start to count, a ring in the
// launcher's colour pulses out of it ("LauncherReady"). A tap that comes before then fires nothing,
// as always, but gets a small ring that closes in on the launcher ("NotYet"), so an eager player
// sees "not yet" rather than nothing. Both are spawned effect templates, so they show in the
// trace; a tap during a pause or after the end gets no cue.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct Template;
class SpriteRenderer;
}  // namespace eng

class LauncherCues : public eng::Component {
public:
    void Start() override;
    void Update() override;
    // Bound to the play area's tap after the launcher's own firing action.
    void NotYet();

private:
    void spawn(const std::shared_ptr<eng::Template>& cue);

    std::shared_ptr<eng::Template> ready_, notYet_;
    eng::Ref<eng::SpriteRenderer> picture_;
    bool armed_ = false;
    double lastNotYet_ = -1;
};
