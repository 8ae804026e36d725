/*
 * FixedUpdate flies the bullet and OnTriggerEnter settles the shot, with degdi as the latch
 * between them: once set, the flight stops and later contacts decide nothing. A ring contact sets
 * the shared GameWin flag at once, while a wall contact is only noted and Update declares the loss
 * after the grace. Update also steers toward a near ball and removes the bullet once the level is
 * lost.
 */
#include "level/bullet_script.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "level/ring_crossing.h"

namespace {
constexpr float kLifetime = 2.0f;
constexpr float kWallGrace = 0.05f;
constexpr float kHomingRange = 1.2f;
constexpr float kHomingRate = 2.0f;
// Must stay longer than kWallGrace: the wall loss is declared by the bullet's own Update, so a
// bullet removed sooner would never report it.
constexpr float kRemoveAfterContact = 0.1f;
}  // namespace

void BulletScript::Start() {
    BulletOlum = engine().resources().load<eng::Template>("BulletOlum");
    BulletPatlamam = engine().resources().load<eng::Template>("BulletPatlama");
    RingEscape_ = engine().resources().load<eng::Template>("RingEscape");
    _Suzulme = gameObject().child(0);
    engine().destroy(&gameObject(), kLifetime);
}

void BulletScript::FixedUpdate() {
    if (degdi) return;
    const eng::Vec2 step =
        gameObject().right() * (engine().deltaTime() * static_cast<float>(speed));
    const eng::Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + step.x, p.y + step.y, p.z});
}

// Squared distances order the balls just as real ones do and save the root. With no ball found,
// toplar keeps its earlier value.
void BulletScript::FindClosestEnemy() {
    const eng::Vec3 p = gameObject().position();
    float best = std::numeric_limits<float>::infinity();
    for (eng::GameObject* ball : engine().findWithTag("Gecerli")) {
        const float d = (ball->position() - p).sqrMagnitude();
        if (d < best) {
            toplar = ball;
            best = d;
        }
    }
}

void BulletScript::Update() {
    FindClosestEnemy();
    if (duvaradegdi) {
        // Detached so that this child is not destroyed along with the bullet.
        if (_Suzulme) _Suzulme->setParent(nullptr, true);
        timerCheck += engine().deltaTime();
        if (timerCheck > kWallGrace) {
            loseLevel(LossCause::Wall, struck_.get());
            if (BulletOlum) engine().instantiate(*BulletOlum, gameObject().position(), 0);
            engine().destroy(&gameObject());
        }
    }
    if (toplar) {
        if (yardimci) {
            // The cap at 1 keeps a long frame from carrying the bullet past the ball. At 60 frames
            // a second t is about 0.033, so a bullet 1.2 units away closes about 0.04 in one
            // frame.
            const float t = std::min(kHomingRate * engine().deltaTime(), 1.0f);
            gameObject().setPosition(eng::lerp(gameObject().position(), toplar->position(), t));
        }
        // Measured after the pull, so homing starts or ends on the next frame; at exactly 1.2
        // units the flag keeps its value.
        const float d = eng::distance(toplar->position(), gameObject().position());
        if (d < kHomingRange) yardimci = true;
        if (d > kHomingRange) yardimci = false;
    }
    if (GameManager::GameOver) engine().destroy(&gameObject());
}

void BulletScript::stopHere() {
    // A step moves the bullet 4 units: it stops where it met the wall or the ball, not beyond,
    // and meets nothing further on.
    if (auto* own = getComponent<eng::Collider>())
        if (auto* physics = engine().system<eng::PhysicsSystem>()) physics->stopAtContact(*own);
}

void BulletScript::markEscape(const eng::GameObject& ring) {
    if (!RingEscape_) return;
    const eng::Vec2 at = ringCrossing(ring, gameObject().position(), gameObject().right());
    engine().instantiate(*RingEscape_, {at.x, at.y, 0}, gameObject().rotation());
}

void BulletScript::OnTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "Duvar" && !degdi) {
        stopHere();
        // Kept for Update, which hands it to loseLevel() when the grace has run out.
        struck_ = &other.gameObject();
        duvaradegdi = true;
        degdi = true;
    }
    if (tag == "Gecerli" && !degdi) {
        stopHere();
        if (BulletPatlamam) engine().instantiate(*BulletPatlamam, gameObject().position(), 0);
        degdi = true;
        topadegdi = true;
    }
    if (tag == "SonHalka" && !degdi) {
        degdi = true;
        GameManager::GameWin = true;
        // Goes before the destroy, as the flash takes its place and rotation from the bullet.
        markEscape(other.gameObject());
        engine().destroy(&gameObject());
    }
    engine().destroy(&gameObject(), kRemoveAfterContact);
}
