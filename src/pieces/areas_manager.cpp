/*
 * Turns the area through its hinge motor and polls the children for crushed balls. A crushed ball
 * shows itself by its disabled sprite during the short time before its object is removed, so no
 * ball has to notify the area. Speeds are set in a copy of the motor and take effect only when
 * setMotor hands it to the joint.
 */
#include "pieces/areas_manager.h"

#include "engine/core/engine.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/rigidbody.h"
#include "level/game_manager.h"

namespace {
constexpr float kMotorTorque = 1000;
// Longer than the 0.7 s a crushed ball lingers before removal, so one ball cannot cause two
// reversals.
constexpr float kReverseSpacing = 0.8f;  // seconds between two reversals

bool crushed(const eng::GameObject& piece) {
    auto* sprite = piece.getComponent<eng::SpriteRenderer>();
    return sprite && !sprite->enabled();
}
}  // namespace

void AreasManager::Start() {
    _gameManager = &requireComponent<GameManager>(requireObject("GameManager"));
    _rb = &requireComponent<eng::Rigidbody>();
    TersHizi = -DuzHizi;
    thingy = &gameObject();
    // count first sizes the list, then restarts as the write index and ends at the number of
    // children again.
    count = static_cast<int>(thingy->childCount());
    thingyparts.assign(count, eng::ObjectRef());
    count = 0;
    for (size_t i = 0; i < thingy->childCount(); ++i) thingyparts[count++] = thingy->child(i);
    eng::HingeJoint& joint = requireComponent<eng::HingeJoint>();
    _Joint = &joint;
    _Motor = joint.motor();
    _Motor.maxMotorTorque = kMotorTorque;
    _Motor.motorSpeed = DuzHizi;
}

void AreasManager::stopCheck() {
    for (size_t i = 0; i < thingy->childCount(); ++i) {
        if (!crushed(*thingy->child(i))) continue;
        _rb->setConstraints(eng::RigidbodyConstraints::FreezeAll);
        DuzHizi = 0;
        DinamikDonsun = false;
        _Motor.motorSpeed = 0;
        _Motor.maxMotorTorque = 0;
        _Joint->useMotor = false;
        Durdu = true;
    }
}

void AreasManager::reverseCheck() {
    timer += engine().deltaTime();
    for (size_t i = 0; i < thingy->childCount(); ++i) {
        // Resetting timer inside the loop means that two balls crushed together still give one
        // reversal.
        if (crushed(*thingy->child(i)) && timer > kReverseSpacing) {
            tersedon = !tersedon;
            timer = 0;
        }
    }
}

void AreasManager::Update() {
    if (DinamikDonsun && !Durdu) {
        if (VuruldugundaDur) stopCheck();
        // The motor is written before the reverse check, so a reversal reaches it next frame.
        if (tersedon && VuruldugundaTersDon) {
            _Motor.motorSpeed = DuzHizi;
            _Joint->setMotor(_Motor);
        }
        // Before any reversal the area turns at the negated speed: DuzHizi 60 starts at -60, and
        // the first reversal makes it 60.
        if (!tersedon) {
            _Motor.motorSpeed = TersHizi;
            _Joint->setMotor(_Motor);
        }
        if (VuruldugundaTersDon) reverseCheck();
    }
    // Also finishes a frame in which stopCheck ran, since the lines above may have written a speed
    // back to the joint.
    if (!DinamikDonsun) {
        _Motor.motorSpeed = 0;
        _Joint->useMotor = false;
    }
    for (bool ended : {GameManager::GameOver, GameManager::GameWin}) {
        if (!ended) continue;
        engine().destroy(this);
        engine().destroy(_Joint.get());
        engine().destroy(_rb.get());
    }
}

void UyduScript::Update() {
    // Without a planet, or once the link is broken, the satellite stays where it is.
    if (!baglantibozuldu && SonrakiGezegen) gameObject().setPosition(SonrakiGezegen->position());
}
