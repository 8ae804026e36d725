/*
 * Runs a level from its start-up to its win or loss through static flags that bullets and the
 * interface share. Start resets them, hides the panels and lets taps count after a short routine.
 * Update then reads the flags: GameOver leads to lossSequence(), GameWin to winSequence(), and an
 * empty shot count starts a timer that ends in a loss. Both sequences run again on each frame
 * while their flag holds, so their one-time steps sit behind flags of their own.
 */
#include "level/game_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/text.h"
#include "level/loss_cause.h"
#include "level/win_text_random.h"
#include "progress/watching.h"
#include "services/haptics.h"
#include "services/sound_manager.h"

int GameManager::_hak = 0;
bool GameManager::GamePlaying = false;
bool GameManager::GameOver = false;
bool GameManager::GameWin = false;

// Static members outlive the scene, so without this a restarted level would begin with the last
// one's win, loss and loss cause.
void GameManager::forgetLevel() {
    _hak = 0;
    GamePlaying = false;
    GameOver = false;
    GameWin = false;
    clearLossCause();
}

namespace {
constexpr float kStartUpFirstWait = 0.1f;   // then the background goes behind everything
constexpr float kStartUpSecondWait = 0.5f;  // then taps count
constexpr float kOutOfShotsGrace = 1.3f;    // a last bullet may still win in this time
constexpr int kBackgroundFirstOrder = 15;
constexpr int kBackgroundOrder = -333;
}  // namespace

void GameManager::Start() {
    eng::SpriteRenderer& background =
        requireComponent<eng::SpriteRenderer>(requireObject("Backimg"));
    _backimg = &background;
    requireField(_hakText, "_hakText");
    background.setSortingOrder(kBackgroundFirstOrder);
    requireField(WinnerUi_, "_WinnerUi").setActive(false);
    requireField(GameOverUi_, "_GameOverUi").setActive(false);
    requireField(PauseUi_, "_PauseUi").setActive(false);
    // A pause sets the time scale to 0 and restarting from it loads the scene without setting it
    // back, so the level does that itself.
    engine().setTimeScale(1);
    forgetLevel();
    // Follows forgetLevel(), which zeroes the count; the other way round the level would start
    // without shots and be lost after the grace.
    _hak = VurusHakki;
    Level = engine().sceneName();
    LevelNumber = engine().sceneBuildIndex();
    NextLevelNumber = LevelNumber + 1;
    playing();
    auto& res = engine().resources();
    WinMusic_ = res.load<eng::AudioClip>("Music/Win");
    LoseMusic_ = res.load<eng::AudioClip>("Music/Lose");
    Giris_ = res.load<eng::AudioClip>("Music/giris");
    if (engine().prefs().getInt("Eff") == 0 && !girismuzigi) {
        SoundManager::of(*this).BackgroundMusic({Giris_});
        girismuzigi = true;
    }
    loadAnimation(requireObject("Alanlar"), "Anims/Alanlar");
    eng::GameObject& pause = requireObject("Pause");
    PauseButton_ = &pause;
    loadAnimation(pause, "Anims/Pause");
    loadAnimation(_hakText->gameObject(), "Anims/Hak");
    if (!PlayerinKendiAnim) loadAnimation(requireObject("Player"), "Anims/Player");
}

void GameManager::loadAnimation(eng::GameObject& object, const std::string& path) {
    auto* animator = object.addComponent<eng::Animator>();
    animator->setAnimations(engine().resources().load<eng::AnimationSet>(path));
}

// The waits add up: the background drops back at 0.1 s and taps count from 0.6 s. The end
// condition stops a loss in between from being followed by GamePlaying turning true.
void GameManager::playing() {
    startRoutine(eng::Routine()
                     .endIf([] { return GameOver; })
                     .wait(kStartUpFirstWait)
                     .then([this] { _backimg->setSortingOrder(kBackgroundOrder); })
                     .wait(kStartUpSecondWait)
                     .then([] { GamePlaying = true; }));
}

void GameManager::gameoverafter() {
    // Slow motion: the newest routine slows time at once, older ones bring it back.
    startRoutine(eng::Routine()
                     .then([this] { engine().setTimeScale(0.55f); })
                     .wait(0.03f)
                     .then([this] { engine().setTimeScale(0.9f); })
                     .wait(0.35f)
                     .then([this] { engine().setTimeScale(1); }));
}

void GameManager::Update() {
    _hakText->setText(std::to_string(_hak));
    if (GameOver) lossSequence();
    // A loss outranks a win: if both flags are set in one frame, lossSequence() has already
    // cleared GameWin and the win is not played.
    if (GameWin && !GameOver) winSequence();
    if (_hak == 0 && !GameWin) {
        // Counts scaled time, so a pause holds the grace; a win before 1.3 s stops the count.
        timer2 += engine().deltaTime();
        if (timer2 > kOutOfShotsGrace && !GameWin) loseLevel(LossCause::OutOfShots);
    }
}

void GameManager::hideLevelEndItems() {
    _hakText->setEnabled(false);
    // UiManager creates this label under that name while the level starts, so it is looked up
    // here, until found, rather than in Start.
    if (!_lvltext) {
        _lvltext = engine().find("LevelText");
        if (_lvltext) _lvltext->setActive(false);
    }
}

void GameManager::lossSequence() {
    GameWin = false;
    GamePlaying = false;
    WinnerUi_->setActive(false);
    PauseButton_->setActive(false);
    // Keeps the sound and the vibration to the first frame of the loss.
    if (!btnRestarteklendimi) {
        SoundManager::of(*this).RandomizeSfx({LoseMusic_});
        vibrateFor(engine(), Haptic::Loss);
        btnRestarteklendimi = true;
    }
    gameoverafter();
    hideLevelEndItems();
    // A watched play that loses shows no panel.
    GameOverUi_->setActive(!progress::watching().on());
}

// Chooses by the level's colour: 2 gives WinParticle2_, while a number not listed, such as 6,
// gives null and the win has no burst. The templates must be loaded first, which winSequence()
// does just before it calls this.
std::shared_ptr<eng::Template> GameManager::winBurst() const {
    switch (LevelRengi) {
        case 0:
        case 1:
        case 5:
            return WinParticle1_;
        case 2:
            return WinParticle2_;
        case 3:
            return WinParticle3_;
        case 4:
        case 7:
            return WinParticle4_;
        default:
            return nullptr;
    }
}

void GameManager::winSequence() {
    GamePlaying = false;
    PauseButton_->setActive(false);
    if (!winparticle1) {
        auto& res = engine().resources();
        WinParticle1_ = res.load<eng::Template>("Win/WinPatlama");
        WinParticle2_ = res.load<eng::Template>("Win/WinPatlama2");
        WinParticle3_ = res.load<eng::Template>("Win/WinPatlama3");
        WinParticle4_ = res.load<eng::Template>("Win/WinPatlama4");
        if (auto burst = winBurst()) engine().instantiate(*burst, {0, 0, 0}, 0);
        winparticle1 = true;
    }
    // A play watched (a solution, a best) is not the player's win; a daily level writes no
    // level's keys.
    const bool watched = progress::watching().on();
    if (WritesProgress && !watched) {
        auto& prefs = engine().prefs();
        // Winning level 7 writes "7Done" and "8Unlocked" and makes 7 the last level. Later frames
        // write the same values again, which changes nothing.
        prefs.setInt(std::to_string(LevelNumber) + "Done", 1);
        prefs.setInt(std::to_string(NextLevelNumber) + "Unlocked", 1);
        prefs.setInt("LastLevelNumber", LevelNumber);
    }
    hideLevelEndItems();
    WinnerUi_->setActive(!watched);
    if (!btnWineklendimi) {
        SoundManager::of(*this).RandomizeSfx({WinMusic_});
        vibrateFor(engine(), Haptic::Win);
        // Set before the watched return, or a watched win would play its sound and vibrate on each
        // frame.
        btnWineklendimi = true;
        if (watched) return;  // no panel, so nothing on it to set up
        eng::GameObject& winGo = requireObject("WinGo");
        btnWinGo_ = &winGo;
        requireChild(winGo, 1).setActive(true);
        eng::GameObject& praise = requireObject("GGWinText");
        eng::Text& text = requireComponent<eng::Text>(praise);
        wintext = &text;
        praise.addComponent<WinTextRandom>();
        // The size below needs a rect to be written into, so an object without one gets a default
        // first.
        if (!praise.rect) praise.rect = eng::RectTransform{};
        praise.rect->size = {260, 47};
        text.setFontSize(32);
    }
}
