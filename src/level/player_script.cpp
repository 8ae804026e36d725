/*
 * Turns the launcher each frame and fires on request. Update advances both timers, then turn moves
 * a target angle that the rotation chases. PlayerVurus spends a shot from the shared counter,
 * restarts the cool-down and may flip tersedon, which picks the turning direction from the next
 * Update on.
 */
#include "level/player_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "level/game_manager.h"
#include "services/sound_manager.h"

namespace {
constexpr float kCoolDown = 0.14f;        // seconds between shots
constexpr float kReverseSpacing = 0.12f;  // a shot reverses the turn only this long after the last
constexpr float kFollowRate = 15.0f;      // how fast the launcher catches up with its target angle
}  // namespace

void PlayerScript::Start() {
    if (auto* hinge = getComponent<eng::HingeJoint>()) engine().destroy(hinge);
    if (auto* body = getComponent<eng::Rigidbody>()) engine().destroy(body);
    GameManager& gm = requireComponent<GameManager>(requireObject("GameManager"));
    _gameManager = &gm;
    requireField(bulletPre, "bulletPre");
    requireField(FirePoint_, "_FirePoint");
    ShootSound_ = engine().resources().load<eng::AudioClip>("Music/shoot");
    // Integer division rounds toward zero, as the turning speeds are meant (7 becomes 3).
    gm.playerdonushizi = (gm.PlayerHareketli || gm.PlayerVurveDur) ? gm.playerdonushizi / 2 : 0;
    if (gameObject().localPosition().y > 0) gameObject().setLocalPosition({0, 0, 0});
}

void PlayerScript::turn(float factor) {
    const float dt = engine().deltaTime();
    // With playerdonushizi at 30 and a factor of 3, the target moves 90 degrees a second.
    degisimhizi += dt * static_cast<float>(_gameManager->playerdonushizi) * factor;
    targetRotation = degisimhizi;
    // Spherical interpolation about one axis: along the shorter arc by the clamped factor.
    const float t = std::min(dt * kFollowRate, 1.0f);
    // At 60 frames a second t is 0.25, so each frame closes a quarter of the gap; the cap of 1
    // prevents overshooting on frames longer than 1/15 s.
    const float current = gameObject().rotation();
    gameObject().setRotation(current + eng::wrapDegrees(targetRotation - current) * t);
}

void PlayerScript::Update() {
    const float dt = engine().deltaTime();
    atilmatimer += dt;
    timer += dt;
    // The cool-down is lifted only here, so a tap is refused until an Update has seen more than
    // 0.14 s pass.
    if (atilmatimer > kCoolDown) atisyenile = false;
    if (!PlayerBagimsiz) {
        if (tersedon) {
            PlayerRotate();
        } else {
            PlayerTersRotate();
        }
    }
    GameManager& gm = *_gameManager;
    if (gm.PlayerVurveDur) {
        if (!playervurvedurcheck) {
            // This comes on top of the turn above: with tersedon false the target moves at -6
            // times the speed, and with it true the two cancel out.
            PlayerTersRotate();
        } else {
            // The first shot sets playervurvedurcheck and nothing here clears it, so the target
            // stays still from then on while the rotation eases up to it.
            gm.playerdonushizi = 0;
        }
    }
    if (GameManager::GameWin || GameManager::GameOver) engine().destroy(&gameObject());
}

void PlayerScript::PlayerVurus() {
    if (!GameManager::GamePlaying || atisyenile || GameManager::_hak < 1) return;
    SoundManager::of(*this).RandomizeSfx({ShootSound_});
    atisyenile = true;
    playervurvedurcheck = true;
    const eng::GameObject& firePoint = requireField(FirePoint_, "_FirePoint");
    engine().instantiate(requireField(bulletPre, "bulletPre"), firePoint.position(),
                         firePoint.rotation());
    atilmatimer = 0;
    GameManager::_hak -= 1;
    // timer restarts only on a reversal. As the cool-down is longer than this spacing, the test
    // can hold back only a first shot fired right after the start.
    if (_gameManager->PlayerVurdugundaDonsun && timer > kReverseSpacing) {
        tersedon = !tersedon;
        timer = 0;
    }
}
