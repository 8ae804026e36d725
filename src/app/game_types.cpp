#include "app/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "engine/template.h"
#include "engine/ui_text.h"
#include "frontend/ses_ac_kapat.h"
#include "hud/level_canvas.h"
#include "hud/ui_manager.h"
#include "level/bullet_script.h"
#include "level/game_manager.h"
#include "level/level_timers.h"
#include "level/player_script.h"
#include "level/win_text_random.h"
#include "pieces/areas_manager.h"
#include "pieces/line_piece.h"
#include "pieces/toplar.h"
#include "pieces/toplar_glow.h"
#include "services/sound_manager.h"

namespace {

void registerServices(eng::TypeRegistry& r) {
    r.add<SoundManager>("SoundManager")
        .field("efxSource", &SoundManager::efxSource)
        .field("musicSource", &SoundManager::musicSource)
        .field("lowPitchRange", &SoundManager::lowPitchRange)
        .field("highPitchRange", &SoundManager::highPitchRange);
}

void registerLevelPlay(eng::TypeRegistry& r) {
    r.add<GameManager>("GameManager")
        .field("_hakText", &GameManager::_hakText)
        .field("VurusHakki", &GameManager::VurusHakki)
        .field("PlayerVurveDur", &GameManager::PlayerVurveDur)
        .field("PlayerHareketli", &GameManager::PlayerHareketli)
        .field("playerdonushizi", &GameManager::playerdonushizi)
        .field("PlayerVurdugundaDonsun", &GameManager::PlayerVurdugundaDonsun)
        .field("LevelRengi", &GameManager::LevelRengi)
        .field("_WinnerUi", &GameManager::WinnerUi_)
        .field("_GameOverUi", &GameManager::GameOverUi_)
        .field("_PauseUi", &GameManager::PauseUi_)
        .field("PlayerinKendiAnim", &GameManager::PlayerinKendiAnim);
    r.add<WinTextRandom>("WinTextRandom");
    r.add<PlayerScript>("PlayerScript")
        .field("bulletPre", &PlayerScript::bulletPre)
        .field("_FirePoint", &PlayerScript::FirePoint_)
        .field("PlayerBagimsiz", &PlayerScript::PlayerBagimsiz)
        .action("PlayerVurus", &PlayerScript::PlayerVurus);
    r.add<BulletScript>("BulletScript").field("speed", &BulletScript::speed);
    r.add<GameOverAfterSec>("GameOverAfterSec").field("Seconds", &GameOverAfterSec::Seconds);
    r.add<DestroyAfter>("DestroyAfter").field("saniye", &DestroyAfter::saniye);
    r.add<isPlayingOrNot>("isPlayingOrNot");
}

// Balls and glow balls share their fields.
template <class B>
void registerBall(eng::TypeRegistry& r, const char* name) {
    r.add<B>(name)
        .field("Gecilebilir", &B::Gecilebilir)
        .field("PatlayanTop", &B::PatlayanTop)
        .field("Size", &B::Size)
        .field("buzlucan", &B::buzlucan);
}

// Lines and glow lines share their fields.
template <class L>
void registerLine(eng::TypeRegistry& r, const char* name) {
    r.add<L>(name)
        .field("gameObject2", &L::gameObject2)
        .field("SonObject", &L::SonObject)
        .field("FullHareketliTop", &L::FullHareketliTop)
        .action("createParticle", &L::createParticle);
}

void registerPieces(eng::TypeRegistry& r) {
    registerBall<Toplar>(r, "Toplar");
    registerBall<ToplarGlow>(r, "ToplarGlow");
    registerLine<Line>(r, "Line");
    registerLine<LineGlow>(r, "LineGlow");
    r.add<AreasManager>("AreasManager")
        .field("DinamikDonsun", &AreasManager::DinamikDonsun)
        .field("VuruldugundaTersDon", &AreasManager::VuruldugundaTersDon)
        .field("VuruldugundaDur", &AreasManager::VuruldugundaDur)
        .field("DuzHizi", &AreasManager::DuzHizi);
    r.add<UyduScript>("UyduScript")
        .field("SonrakiGezegen", &UyduScript::SonrakiGezegen)
        .field("baglantibozuldu", &UyduScript::baglantibozuldu);
}

void registerInterface(eng::TypeRegistry& r) {
    r.add<UiManager>("UiManager")
        .field("_SesAcik", &UiManager::SesAcik_)
        .field("_SesKapali", &UiManager::SesKapali_)
        .field("aktifsahne", &UiManager::aktifsahne)
        .action("PauseGame", &UiManager::PauseGame)
        .action("PauseGameEvent", &UiManager::PauseGameEvent)
        .action("Resume", &UiManager::Resume)
        .action("Restart", &UiManager::Restart)
        .action("MainMenu", &UiManager::MainMenu)
        .action("GoNextLevel", &UiManager::GoNextLevel)
        .action("SoundOff", &UiManager::SoundOff)
        .action("SoundOn", &UiManager::SoundOn);
    r.add<LevelCanvas>("LevelCanvas");
    r.add<PlayerNisanicon>("PlayerNisanicon");
    r.add<SesAcKapat>("SesAcKapat").field("SesAcik", &SesAcKapat::SesAcik).field("SesKapali", &SesAcKapat::SesKapali);
}

}  // namespace

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerEngineTypes();
    auto& r = eng::TypeRegistry::instance();
    registerServices(r);
    registerLevelPlay(r);
    registerPieces(r);
    registerInterface(r);
}
