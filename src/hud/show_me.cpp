/*
 * Offers the level's planned solution after repeated losses and plays it on request. Update waits
 * for a settled loss with a long enough streak, then shows the button once; ShowMe records that
 * the solution was watched and starts a replay built from the plan's taps.
 */
#include "hud/show_me.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "level/level_outcome.h"
#include "level/level_plan.h"
#include "progress/results.h"
#include "progress/watching.h"
#include "services/lang.h"
#include "services/sound_manager.h"

void ShowMeOffer::Start() {
    requireField(_button, "_button").setActive(false);
    requireField(_label, "_label");
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
}

void ShowMeOffer::Update() {
    if (offered_ || progress::watching().on()) return;
    LevelOutcome* outcome = LevelOutcome::of(engine());
    const LevelPlan* plan = LevelPlan::of(engine());
    if (!outcome || !plan || plan->taps.empty()) return;
    // Settling comes before the reads below, which need the settled result and its loss streak.
    outcome->settle();
    if (!outcome->settled() || outcome->won() ||
        outcome->record().lossStreak < progress::kLossesBeforeHelp)
        return;
    // Latches the offer: later frames return at the top, and ShowMe does nothing until this is
    // set.
    offered_ = true;
    _label->setText(game::Lang::Get()->ShowMe());
    _button->setActive(true);
}

void ShowMeOffer::ShowMe() {
    LevelOutcome* outcome = LevelOutcome::of(engine());
    const LevelPlan* plan = LevelPlan::of(engine());
    if (!offered_ || !outcome || !plan) return;
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
    progress::Results(engine()).recordWatched(outcome->level());
    const std::string scene = engine().sceneName();
    progress::startWatch(engine(), progress::Watch::Solution, scene,
                         progress::solutionRecording(scene, plan->taps, engine().screenWidth(),
                                                     engine().screenHeight()));
}
