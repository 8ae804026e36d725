// A rotating area: a group of balls on a body turning about a hinge under a motor. When one of
// its balls is crushed it reverses (at most once every 0.8 s) or stops and freezes for good,
// as its switches say; at a win or a loss it loses its motor, hinge and body.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/hinge_joint.h"

namespace eng {
class Rigidbody;
}
class GameManager;

class AreasManager : public eng::Component {
public:
    eng::ObjectRef thingy;
    std::vector<eng::ObjectRef> thingyparts;
    int count = 0;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::HingeJoint> _Joint;
    eng::JointMotor _Motor;
    eng::Ref<GameManager> _gameManager;
    bool tersedon = false;
    bool DinamikDonsun = false;
    bool VuruldugundaTersDon = false;
    bool VuruldugundaDur = false;
    float DuzHizi = 0;
    bool Durdu = false;
    float TersHizi = 0;
    float timer = 0;
    int timer2 = 0;

    void Start() override;
    void Update() override;

private:
    void stopCheck();
    void reverseCheck();
};

// A satellite: keeps itself on the position of its planet until its link is broken.
class UyduScript : public eng::Component {
public:
    eng::ObjectRef SonrakiGezegen;
    bool baglantibozuldu = false;

    void Start() override {}
    void Update() override;
};
