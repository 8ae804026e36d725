#include "app/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "engine/template.h"
#include "engine/ui_text.h"
#include "level/bullet_script.h"
#include "level/game_manager.h"
#include "level/level_timers.h"
#include "level/player_script.h"
#include "level/win_text_random.h"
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

}  // namespace

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerEngineTypes();
    auto& r = eng::TypeRegistry::instance();
    registerServices(r);
    registerLevelPlay(r);
}
