// A bullet: flies along its own x axis in the physics step, homes in on the nearest valid ball
// that comes within 1.2 units, and settles the shot with its first deciding contact: a wall loses
// (after a 0.05 s grace), the outer ring wins, a valid ball stops it with a burst. Where it gets
// out through the outer ring it leaves a flash ("RingEscape"), and a wall it loses on is kept so
// the loss can show it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct Template;
}

class BulletScript : public eng::Component {
public:
    std::shared_ptr<eng::Template> BulletOlum;
    std::shared_ptr<eng::Template> BulletPatlamam;
    int speed = 200;
    bool degdi = false;
    bool topadegdi = false;
    bool duvaradegdi = false;
    eng::ObjectRef toplar;
    float timerCheck = 0;
    bool yardimci = false;
    eng::ObjectRef _Suzulme;
    std::shared_ptr<eng::Template> RingEscape_;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // Keeps the nearest valid ball in `toplar`.
    void FindClosestEnemy();

private:
    void stopHere();
    void markEscape(const eng::GameObject& ring);
    eng::ObjectRef struck_;  // the wall of the deciding contact
};
