// The level controller: owns the level's state flags and shot counter (statics every level
// component reads), starts the level (intro sound, entry animations, the 0.6 s start-up), and
// every frame shows the counter and runs the loss or win sequence: panels, sounds once, the win
// burst and praise, the progress keys, slow motion after a loss, and the out-of-shots rule.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
class SpriteRenderer;
struct Template;
}  // namespace eng

class GameManager : public eng::Component {
public:
    // --- state shared by every level component
    static int _hak;
    static bool GamePlaying;
    static bool GameOver;
    static bool GameWin;
    // Sets the shared state back to no level: no shots, no flag set, no loss cause.
    static void forgetLevel();

    // --- scene values and the component's own state
    eng::Ref<eng::Text> _hakText;
    int VurusHakki = 0;
    bool PlayerVurveDur = false;
    bool PlayerHareketli = false;
    int playerdonushizi = 0;
    bool PlayerVurdugundaDonsun = false;
    int LevelRengi = 0;
    eng::ObjectRef WinnerUi_;
    eng::ObjectRef GameOverUi_;
    eng::ObjectRef PauseUi_;
    eng::ObjectRef PauseButton_;
    float timer2 = 0;
    std::string Level;  // the active scene's name at the start
    int LevelNumber = 0;
    int NextLevelNumber = 0;
    bool PlayerinKendiAnim = false;
    eng::ObjectRef btnWinGo_;
    bool btnWineklendimi = false;
    bool btnRestarteklendimi = false;
    std::shared_ptr<eng::Template> WinParticle1_, WinParticle2_, WinParticle3_, WinParticle4_;
    eng::Ref<eng::Text> wintext;
    bool winparticle1 = false;
    std::shared_ptr<eng::AudioClip> WinMusic_, LoseMusic_, Giris_;
    bool girismuzigi = false;
    eng::ObjectRef _lvltext;
    eng::Ref<eng::SpriteRenderer> _backimg;
    // Scene values of levels outside the list of 130 (the daily level): whether a win writes
    // the progress keys, and the label shown instead of "Level N" (empty: that label).
    bool WritesProgress = true;
    std::string LevelTitle;

    void Start() override;
    void Update() override;

private:
    void playing();
    void gameoverafter();
    void lossSequence();
    void winSequence();
    void hideLevelEndItems();
    void loadAnimation(eng::GameObject& object, const std::string& path);
    std::shared_ptr<eng::Template> winBurst() const;
};
