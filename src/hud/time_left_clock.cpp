#include "hud/time_left_clock.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/level_timers.h"
#include "services/motion.h"
#include "services/sound_manager.h"

namespace {
constexpr float kWarnFrom = 3;  // seconds left
// A red that keeps 3:1 against every scheme's background, light or dark, and tells itself apart
// from each counter colour.
constexpr eng::Color kWarning{0.898f, 0.196f, 0.169f, 1};
constexpr float kTrackAlpha = 0.25f;
constexpr float kBeatFor = 0.2f, kBeatGrow = 0.18f;
}  // namespace

void TimeLeftClock::Start() {
    requireField(_fill, "_fill");
    requireField(_track, "_track");
    requireField(_seconds, "_seconds");
    auto limits = engine().componentsOfType<GameOverAfterSec>();
    if (limits.empty() || !(limits.front()->Seconds > 0)) {
        gameObject().setActive(false);
        return;
    }
    limit_ = limits.front();
    tick_ = engine().resources().load<eng::AudioClip>("Music/Tick");
    calm_ = reducedMotion(engine());
    // The shot counter's colour, which the level's scheme chose to read on its background.
    colour_ = _seconds->color();
    if (eng::GameObject* manager = engine().find("GameManager"))
        if (auto* gm = manager->getComponent<GameManager>(); gm && gm->_hakText)
            colour_ = gm->_hakText->color();
    beat_ = kBeatFor;
    paint(colour_);
}

void TimeLeftClock::paint(eng::Color colour) {
    eng::Color track = colour;
    track.a *= kTrackAlpha;
    _track->setColor(track);
    _fill->setColor(colour);
    _seconds->setColor(colour);
}

void TimeLeftClock::Update() {
    if (!limit_) return;
    const float left = limit_->secondsLeft();
    _fill->fillAmount = limit_->Seconds > 0 ? left / limit_->Seconds : 0;
    const int whole = static_cast<int>(std::ceil(left));
    if (whole != lastWhole_) {
        _seconds->setText(std::to_string(whole));
        // A tick as each of the last seconds begins, not at the start nor at zero.
        if (lastWhole_ >= 0 && whole < lastWhole_ && whole <= kWarnFrom && whole > 0 &&
            GameManager::GamePlaying) {
            SoundManager::of(*this).RandomizeSfx({tick_});
            beat_ = 0;
        }
        lastWhole_ = whole;
    }
    const bool warning = left <= kWarnFrom;
    paint(warning ? kWarning : colour_);
    beat_ += engine().unscaledDeltaTime();
    const float grow = calm_ || beat_ >= kBeatFor ? 0.0f : kBeatGrow * (1 - beat_ / kBeatFor);
    gameObject().setLocalScale({1 + grow, 1 + grow, 1});
}
