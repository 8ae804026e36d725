// What every wall line does, glowing or not: it joins its ball to the next one of the group with
// a drawn line and a lethal wall ("Collider", tag "Duvar") under a child "Line", follows both
// ends, breaks with a shield burst when an end is crushed, and vanishes at a loss. `Line` and
// `LineGlow` differ in the name of the next ball and in their material and burst.
#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct Template;
struct Material;
class LineRenderer;
class ParticleSystem;
class BoxCollider;
class Animator;
class SpriteRenderer;
}  // namespace eng
class GameManager;

class LinePiece : public eng::Component {
public:
    eng::ObjectRef gameObject1;
    eng::ObjectRef gameObject2;
    bool SonObject = false;
    bool HareketliTop = false;
    bool FullHareketliTop = false;
    std::shared_ptr<eng::Template> patlamaKalkan;
    eng::ObjectRef patlamaKalkanUretilen;
    eng::Ref<eng::ParticleSystem> _patlamakalkanparticle;
    float aralikparticle = 0;
    float angleparticle = 0;
    eng::Vec3 pointparticle;
    bool kalkangeldi = false;
    eng::Ref<eng::BoxCollider> _box;
    int NextobjectNumber = 0;
    eng::Ref<GameManager> _gameManager;
    eng::Ref<eng::Animator> _anim;
    float timer = 0;
    eng::ObjectRef particle;
    eng::Ref<eng::LineRenderer> line;
    eng::Vec3 startPos;
    eng::Vec3 endPos;

    void Start() override;
    void Update() override;
    // Makes the hidden shield burst along the segment; a second call does nothing.
    void createParticle();

    // The angle in degrees (-90 to 90) of the segment from `a` to `b`, as the walls are turned.
    static float segmentAngle(eng::Vec3 a, eng::Vec3 b);

protected:
    // An end ball's sprite, kept while the end is the same object: looking it up costs a search
    // of the ball's components, and every line asks of both ends every frame.
    struct EndSprite {
        eng::ObjectRef of;
        eng::Ref<eng::SpriteRenderer> sprite;
    };
    // Whether the end's sprite is switched off (the ball was crushed).
    static bool spriteOff(EndSprite& end, eng::GameObject& ball);
    EndSprite ends_[2];

    // What the two kinds choose: the next ball's name prefix, the material, the shield burst.
    virtual const char* nextBallPrefix() const = 0;
    virtual std::shared_ptr<eng::Material> chooseMaterial() const = 0;
    virtual std::shared_ptr<eng::Template> chooseShieldBurst() const = 0;

private:
    void createLine();
    void addColliderToLine();
    void OtomatikKapat();
    void replaceWall(float length);
    void breakLine();
    eng::ObjectRef lineObject_;
};

// The line of a ball: material and shield burst follow the level's colour scheme.
class Line : public LinePiece {
protected:
    const char* nextBallPrefix() const override { return "/Ball ("; }
    std::shared_ptr<eng::Material> chooseMaterial() const override;
    std::shared_ptr<eng::Template> chooseShieldBurst() const override;
};

// The line of a glowing ball: one material and one shield burst in every level.
class LineGlow : public LinePiece {
protected:
    const char* nextBallPrefix() const override { return "/BallGlow ("; }
    std::shared_ptr<eng::Material> chooseMaterial() const override;
    std::shared_ptr<eng::Template> chooseShieldBurst() const override;
};
