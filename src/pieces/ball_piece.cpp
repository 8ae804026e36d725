/*
 * Runs a ball from its start to its removal. The start step gives it material, size class and wall
 * tag; after that OnTriggerEnter decides what a touching bullet or blast does, and Update shows
 * the result. The two meet through the sprite: crush and detonate switch it off, and a later
 * Update sees that and spawns the burst, with patladi keeping it to one. degdi marks a ball
 * already touched, so that later contacts do not crush it or lose the level again.
 */
#include "pieces/ball_piece.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "pieces/line_piece.h"
#include "services/haptics.h"
#include "services/sound_manager.h"
#include "services/spawner_colour.h"

namespace {
constexpr float kValidCrushDelay = 0.7f;
constexpr float kBlastCrushDelay = 0.5f;
constexpr float kBulletRemoval = 0.01f;
constexpr float kGlideRate = 9.0f;
constexpr float kWinRemoval = 0.5f;
constexpr float kBlastRadius = 30.0f;
constexpr float kBlastTime = 0.1f;
constexpr float kWallBallRadius = 0.3f;

struct SizeClass {
    float radius;
    float drawing;
};
constexpr SizeClass kSizeClasses[] = {{0.34f, 0.5f}, {0.54f, 1.0f}, {0.84f, 1.5f}};
}  // namespace

void BallPiece::findParts() {
    _renderer = &requireComponent<eng::SpriteRenderer>();
    _coll = &requireComponent<eng::CircleCollider>();
}

void BallPiece::startBall(std::shared_ptr<eng::Template> burst) {
    _renderer->setMaterial("Material/Balls");
    NormalpatlamaTop = std::move(burst);
    applySizeClass();
    // Comes after applySizeClass because a wall ball gives up its class radius: one of Size 3 is
    // drawn at 1.5 but collides at 0.3 instead of 0.84.
    if (!Gecilebilir && !PatlayanTop) {
        gameObject().setTag("Duvar");
        _coll->radius = kWallBallRadius;
    }
}

void BallPiece::applySizeClass() {
    if (Size == 0) Size = 2;
    // Size 0 has just become 2, which gives radius 0.54 and drawing 1. Outside 1 to 3 the ball
    // keeps the radius and drawing it came with.
    if (Size < 1 || Size > 3) return;
    const SizeClass& c = kSizeClasses[Size - 1];
    _coll->radius = c.radius;
    _renderer->setSize({c.drawing, c.drawing});
}

void BallPiece::Update() {
    eng::Engine& e = engine();
    if (!patladi && !_renderer->enabled()) {
        const auto& burst = PatlayanTop ? patlayanTopParticle : NormalpatlamaTop;
        // The burst carries the colour of the ball it came from.
        if (burst)
            TakesSpawnerColour::paint(*e.instantiate(*burst, gameObject().position(), 0),
                                      _renderer->color());
        patladi = true;
    }
    const eng::Vec3 p = gameObject().position();
    if (GameManager::GameOver && p.sqrMagnitude() >= 1e-10f) {
        if (!animcheck) {
            if (auto* animator = getComponent<eng::Animator>()) {
                animcheck = true;
                animator->setEnabled(false);
            }
        }
        // Covers a share of the remaining distance, 0.15 of it in a frame of 1/60 s. The cap at 1
        // keeps a frame longer than 1/9 s from carrying the ball past the centre.
        gameObject().setPosition(
            eng::lerp(p, {0, 0, 0}, std::min(e.deltaTime() * kGlideRate, 1.0f)));
        // Started on each gliding frame, so DeleteLines has to cope with a line that is already
        // gone.
        startRoutine(eng::Routine().wait(0.01f).then([this] { DeleteLines(); }));
    }
    if (GameManager::GameWin) {
        _coll->setEnabled(false);
        _renderer->setEnabled(false);
        e.destroy(&gameObject(), kWinRemoval);
        degdi = true;
    }
}

void BallPiece::DeleteLines() {
    if (auto* line = getComponent<Line>()) engine().destroy(line);
}

void BallPiece::crush(float delay) {
    _coll->setEnabled(false);
    _renderer->setEnabled(false);
    // The delay keeps the hidden ball alive long enough for Update to spawn the burst and for the
    // lines to notice that the sprite is off.
    engine().destroy(&gameObject(), delay);
    degdi = true;
}

void BallPiece::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    const bool bullet = o.tag() == "Bullet";
    // A bullet that crushes this ball or sets it off is felt in the hand.
    if (bullet && !degdi && (PatlayanTop || Gecilebilir)) vibrateFor(engine(), Haptic::Crush);
    if (bullet && !degdi && !PatlayanTop && Gecilebilir) {
        crush(kValidCrushDelay);
        engine().destroy(&o);
    }
    if (bullet && !degdi && !PatlayanTop && !Gecilebilir) {
        engine().destroy(&o);
        degdi = true;
        loseLevel(LossCause::Wall, &gameObject());
    }
    // The blast radius is wide, so the parent names confine it to the exploding ball's own group.
    // An exploding ball caught here is crushed, not detonated, so blasts do not chain.
    if (o.tag() == "Bomba" && !degdi && !Gecilebilir && o.parent() && gameObject().parent() &&
        o.parent()->name() == gameObject().parent()->name())
        crush(kBlastCrushDelay);
    if (bullet) {
        degdi = true;
        SoundManager::of(*this).RandomizeSfx({CrushSound_});
        engine().destroy(&o, kBulletRemoval);
    }
    if (bullet && PatlayanTop) detonate(o);
}

void BallPiece::detonate(eng::GameObject& bullet) {
    degdi = true;
    // A body of its own makes the ball's trigger report the other balls' triggers.
    auto* body = gameObject().addComponent<eng::Rigidbody>();
    body->setBodyType(eng::RigidbodyType::Kinematic);
    engine().destroy(&bullet, kBulletRemoval);
    ExpoTopSayim();
    _renderer->setEnabled(false);
}

void BallPiece::ExpoTopSayim() {
    startRoutine(eng::Routine()
                     .then([this] {
                         // The tag goes on before the radius grows to 30, so that balls the
                         // trigger reaches find "Bomba" in their own OnTriggerEnter.
                         gameObject().setTag("Bomba");
                         _coll->radius = kBlastRadius;
                     })
                     .wait(kBlastTime)
                     .then([this] {
                         _coll->setEnabled(false);
                         engine().destroy(&gameObject(), kBlastCrushDelay);
                     }));
}
