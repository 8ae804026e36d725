// What every ball of a level does, glowing or not: size classes, wall retagging, the crush and
// its burst, detonation of exploding balls, the glide to the centre after a loss and the burst
// at a win. `Toplar` and `ToplarGlow` differ only in how they pick their burst.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct Template;
class SpriteRenderer;
class CircleCollider;
}  // namespace eng

class BallPiece : public eng::Component {
public:
    bool Gecilebilir = false;  // passable: a bullet crushes it
    bool PatlayanTop = false;  // exploding
    int Size = 0;              // size class 1 to 3; 0 means 2
    int buzlucan = 2;          // kept with the ball; nothing reads it
    std::shared_ptr<eng::Template> patlayanTopParticle;
    std::shared_ptr<eng::Template> NormalpatlamaTop;
    std::shared_ptr<eng::AudioClip> CrushSound_;
    bool animcheck = false;
    eng::Ref<eng::CircleCollider> _coll;
    bool patladi = false;
    bool degdi = false;
    eng::Ref<eng::SpriteRenderer> _renderer;

    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    // Finds the ball's drawing and trigger, which every ball has.
    void findParts();
    // The start step shared by both kinds, after findParts; `burst` is the kind's own choice of
    // burst template.
    void startBall(std::shared_ptr<eng::Template> burst);

private:
    void crush(float delay);
    void detonate(eng::GameObject& bullet);
    void DeleteLines();
    void ExpoTopSayim();
    void applySizeClass();
};
