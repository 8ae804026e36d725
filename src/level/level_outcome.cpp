/*
 * Turns the shared win and loss flags into one stored result for a play. Start reads the level's
 * record and, outside a watch, marks the input recorder and copies the preferences. Update runs
 * settle each frame, which acts once on the flags, writes the result and lets keepPlay use up the
 * mark. During a watch settle notes the outcome but writes nothing, and Update times the end of
 * the watch.
 */
#include "level/level_outcome.h"

#include "engine/core/engine.h"
#include "engine/platform/services.h"
#include "level/game_manager.h"
#include "level/level_plan.h"
#include "progress/plays.h"
#include "progress/watching.h"

namespace {
// A level's progress key: its number, then "Done" or "Unlocked".
bool isLevelKey(const std::string& key) {
    // For "12Done" this is 2. A key that starts with no digit gives 0, and an empty or all-digit
    // key gives npos; neither is a progress key.
    const size_t digits = key.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos) return false;
    const std::string rest = key.substr(digits);
    return rest == "Done" || rest == "Unlocked";
}
}  // namespace

void LevelOutcome::Start() {
    manager_ = &requireComponent<GameManager>(requireObject("GameManager"));
    level_ = levelName.empty() ? std::to_string(engine().sceneBuildIndex()) : levelName;
    startTime_ = engine().time();
    // Until the play ends this is the record from before it, which settle copies for keepPlay
    // before overwriting it.
    record_ = progress::Results(engine()).get(level_);
    if (progress::watching().on()) {
        progress::beginWatch();
        watchedHere_ = true;
        return;
    }
    auto* recorder = engine().system<eng::InputRecorder>();
    if (!recorder) return;
    mark_ = recorder->markPlay();
    // What the play can meet of the preferences: the settings and this level's own keys, not
    // the other levels' progress.
    const std::string done = level_ + "Done";
    const std::string next = std::to_string(manager_->NextLevelNumber) + "Unlocked";
    startPrefs_ = nlohmann::json::object();
    for (const auto& [key, value] : engine().prefs().entries())
        if (key == done || key == next || !isLevelKey(key)) startPrefs_[key] = value;
}

void LevelOutcome::OnDestroy() {
    // A watch left some other way than its end is over too.
    if (watchedHere_) progress::leaveWatch(engine());
    // A play left before its end (restarted, or back to the main page) is not kept.
    if (!mark_.valid()) return;
    // keepPlay clears the mark, so a play that has already settled returns above and is not
    // released a second time.
    if (auto* recorder = engine().system<eng::InputRecorder>()) recorder->releasePlay();
    mark_ = {};
}

void LevelOutcome::Update() {
    // Settling first lets the frame in which the play ends count toward watchedAfterEnd_.
    settle();
    if (!progress::watching().on()) return;
    // Unscaled time keeps the watch limits in real seconds, even during the slow motion after a
    // loss.
    const float dt = engine().unscaledDeltaTime();
    watched_ += dt;
    if (settled_) watchedAfterEnd_ += dt;
    if (watchedAfterEnd_ >= kWatchAfterEnd || watched_ >= kLongestWatch)
        progress::endWatch(engine());
}

void LevelOutcome::settle() {
    if (settled_ || !manager_) return;
    const bool lost = GameManager::GameOver;
    const bool won = GameManager::GameWin && !lost;
    if (!won && !lost) return;
    // Set before the watch check, because Update needs it to time the end of a watch too.
    settled_ = true;
    won_ = won;
    if (progress::watching().on()) return;  // the player's record is theirs alone
    progress::Results results(engine());
    const progress::LevelResult before = record_;
    if (!won) {
        record_ = results.recordLoss(level_);
        // After a loss this only releases the recording, since won_ is false.
        keepPlay(before);
        return;
    }
    const LevelPlan* plan = getComponent<LevelPlan>();
    progress::Win win;
    win.shotsLeft = shotsLeft_ = GameManager::_hak;
    // With VurusHakki 10 and 3 shots left, 7 were used.
    win.shotsUsed = manager_->VurusHakki - GameManager::_hak;
    win.seconds = seconds_ = engine().time() - startTime_;
    win.planShots = plan ? static_cast<int>(plan->taps.size()) : 0;
    // The stored helped mark is read before recordWin writes the level's result; a level without a
    // LevelPlan passes a plan length of 0.
    stars_ = progress::starsFor(win.shotsUsed, win.planShots, results.get(level_).helped);
    record_ = results.recordWin(level_, win);
    keepPlay(before);
}

void LevelOutcome::keepPlay(const progress::LevelResult& before) {
    auto* recorder = engine().system<eng::InputRecorder>();
    if (!recorder || !mark_.valid()) return;
    // The frames are taken out before releasePlay gives up the mark.
    eng::Recording play = recorder->playSince(mark_);
    recorder->releasePlay();
    mark_ = {};
    // Every play was recorded; only a best is kept.
    if (!won_ || !keepBest || play.frames.empty()) return;
    eng::RecordingStart& start = play.start;
    start.scene = engine().sceneName();
    start.lang = eng::platform::deviceLanguage();
    start.prefs = startPrefs_;
    // A replay must begin from the record as it stood before this win, not from the one just
    // written.
    start.stores = {{progress::kResultsStore, {{level_, progress::toJson(before)}}}};
    play.info = {{"level", level_},
                 {"stars", stars_},
                 {"shotsLeft", shotsLeft_},
                 {"seconds", seconds_},
                 {"scene", progress::playedSceneFingerprint(engine())}};
    progress::Plays(engine()).offer(level_, play);
}

LevelOutcome* LevelOutcome::of(const eng::Engine& engine) {
    const eng::GameObject* manager = engine.find("GameManager");
    return manager ? manager->getComponent<LevelOutcome>() : nullptr;
}
