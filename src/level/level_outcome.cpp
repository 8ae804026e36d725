#include "level/level_outcome.h"

#include "engine/core/engine.h"
#include "level/game_manager.h"
#include "level/level_plan.h"
#include "progress/watching.h"

void LevelOutcome::Start() {
    manager_ = &requireComponent<GameManager>(requireObject("GameManager"));
    level_ = levelName.empty() ? std::to_string(engine().sceneBuildIndex()) : levelName;
    startTime_ = engine().time();
    record_ = progress::Results(engine()).get(level_);
}

void LevelOutcome::Update() {
    settle();
}

void LevelOutcome::settle() {
    if (settled_ || !manager_) return;
    const bool lost = GameManager::GameOver;
    const bool won = GameManager::GameWin && !lost;
    if (!won && !lost) return;
    settled_ = true;
    won_ = won;
    if (progress::watching().on()) return;  // the player's record is theirs alone
    progress::Results results(engine());
    if (!won) {
        record_ = results.recordLoss(level_);
        return;
    }
    const LevelPlan* plan = getComponent<LevelPlan>();
    progress::Win win;
    win.shotsLeft = shotsLeft_ = GameManager::_hak;
    win.shotsUsed = manager_->VurusHakki - GameManager::_hak;
    win.seconds = engine().time() - startTime_;
    win.planShots = plan ? static_cast<int>(plan->taps.size()) : 0;
    stars_ = progress::starsFor(win.shotsUsed, win.planShots, results.get(level_).helped);
    record_ = results.recordWin(level_, win);
}

LevelOutcome* LevelOutcome::of(const eng::Engine& engine) {
    const eng::GameObject* manager = engine.find("GameManager");
    return manager ? manager->getComponent<LevelOutcome>() : nullptr;
}
