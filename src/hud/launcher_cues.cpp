#include "hud/launcher_cues.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite_renderer.h"
#include "level/game_manager.h"
#include "services/spawner_colour.h"

namespace {
constexpr double kNotYetSpacing = 0.15;  // real seconds: a burst of taps gets one cue each
}  // namespace

void LauncherCues::Start() {
    auto& res = engine().resources();
    ready_ = res.load<eng::Template>("LauncherReady");
    notYet_ = res.load<eng::Template>("NotYet");
    picture_ = getComponent<eng::SpriteRenderer>();
}

void LauncherCues::spawn(const std::shared_ptr<eng::Template>& cue) {
    if (!cue) return;
    eng::GameObject* made = engine().instantiate(*cue, gameObject().position(), 0);
    TakesSpawnerColour::paint(*made, picture_ ? picture_->color() : eng::Color{1, 1, 1, 1});
}

void LauncherCues::Update() {
    if (armed_ || !GameManager::GamePlaying) return;
    armed_ = true;
    spawn(ready_);
}

void LauncherCues::NotYet() {
    // Before play begins only: not while playing (the shot went), paused (time stands still) or
    // once the level has ended.
    if (armed_ || GameManager::GamePlaying || GameManager::GameOver || GameManager::GameWin ||
        engine().timeScale() == 0)
        return;
    const double now = engine().realTime();
    if (lastNotYet_ >= 0 && now - lastNotYet_ < kNotYetSpacing) return;
    lastNotYet_ = now;
    spawn(notYet_);
}
