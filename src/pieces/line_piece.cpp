/*
 * Builds the line between a ball and its successor and keeps it in step with them. Start finds the
 * successor, then makes the drawn line, its wall and the hidden burst in that order, since the
 * wall hangs on the line and the burst takes its length, midpoint and angle from fields the wall
 * step fills. Update redraws the line, re-places the wall while a follow flag is on, and breaks
 * the line when an end ball's sprite goes off. The shared GameOver flag makes it clear away line
 * and burst.
 */
#include "pieces/line_piece.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "level/game_manager.h"

namespace {
constexpr float kLineScale = 0.8423f;
constexpr float kWallThickness = 0.16f;
constexpr float kWallShare = 0.78f;      // of the distance, while the wall only follows at start
constexpr float kFullWallMargin = 0.2f;  // subtracted from the distance when always following
constexpr float kFollowFor = 1.1f;       // seconds the wall follows both ends
constexpr float kCountUntil = 1.3f;
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The resource of the level colour scheme: index 0 serves 0 and 1, 6 and others have none.
const char* bySchemeColor(int levelColor, const char* const (&names)[6]) {
    switch (levelColor) {
        case 0:
        case 1:
            return names[0];
        case 2:
            return names[1];
        case 3:
            return names[2];
        case 4:
            return names[3];
        case 5:
            return names[4];
        case 7:
            return names[5];
        default:
            return nullptr;
    }
}

}  // namespace

bool LinePiece::spriteOff(EndSprite& end, eng::GameObject& ball) {
    // Looks the sprite up again when the end has changed or no sprite is held. A ball without a
    // sprite counts as not crushed, so it does not break the line.
    if (end.of.get() != &ball || !end.sprite) {
        end.of = &ball;
        end.sprite = ball.getComponent<eng::SpriteRenderer>();
    }
    return end.sprite && !end.sprite->enabled();
}

float LinePiece::segmentAngle(eng::Vec3 a, eng::Vec3 b) {
    // Works out the steepness first and the sign afterwards: from (0,0) to (1,-1) the ratio is 1
    // and the segment falls to the right, so the result is -45. A vertical segment divides by
    // zero, which gives infinity and so 90 degrees.
    float r = std::abs(a.y - b.y) / std::abs(a.x - b.x);
    if ((a.y < b.y && a.x > b.x) || (b.y < a.y && b.x > a.x)) r = -r;
    return std::atan(r) * 57.29578f;
}

void LinePiece::Start() {
    NextobjectNumber = gameObject().siblingIndex() + 1;
    eng::GameObject* manager = engine().find("GameManager");
    if (!manager) return;  // no line without a level
    // Has to be set before chooseShieldBurst and createLine run, because Line reads LevelRengi
    // through it.
    _gameManager = &requireComponent<GameManager>(*manager);
    patlamaKalkan = chooseShieldBurst();
    // A ball at sibling index 2 of group G looks for "G/Ball (3)". With SonObject set, gameObject2
    // stays as it was given; if it is empty after this, no line is made.
    if (!SonObject) {
        const std::string group = gameObject().parent() ? gameObject().parent()->name() : "";
        gameObject2 =
            engine().find(group + nextBallPrefix() + std::to_string(NextobjectNumber) + ")");
    }
    gameObject1 = &gameObject();
    startPos = gameObject().position();
    HareketliTop = true;
    if (!gameObject2) return;
    endPos = gameObject2->position();
    createLine();
    addColliderToLine();
    lineObject_->setLocalScale({kLineScale, -kLineScale, kLineScale});
    createParticle();
}

void LinePiece::createLine() {
    eng::GameObject* o = engine().createObject("Line");
    auto* drawing = o->addComponent<eng::LineRenderer>();
    line = drawing;
    lineObject_ = o;
    drawing->setMaterial(chooseMaterial());
    drawing->setPositionCount(2);
    drawing->setWidths(0.14f, 0.15f);
    drawing->setColors(kGrey, kGrey);
    // World space lets Update pass the ball positions straight in, whatever the place or turn of
    // the parent.
    drawing->setUseWorldSpace(true);
    o->setParent(&gameObject(), true);
    drawing->setTileTexture(true);
    drawing->setSortingLayer(eng::SortingLayer::Foreground);
}

void LinePiece::addColliderToLine() {
    eng::GameObject* wall = engine().createObject("Collider");
    auto* box = wall->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    wall->setTag("Duvar");
    _box = box;
    wall->setParent(lineObject_.get(), true);
    const float d = eng::distance(startPos, endPos);
    aralikparticle = d;
    // For a distance of 2 the box is 1.56 long and centred, which leaves 0.22 free at either end
    // before the line's scale is applied.
    box->size = {kWallShare * d, kWallThickness};
    pointparticle = (startPos + endPos) / 2;
    // Placed, not moved: made at the origin, it must not sweep across the level to its place.
    wall->teleport(pointparticle);
    angleparticle = segmentAngle(startPos, endPos);
    wall->rotate(angleparticle);
}

void LinePiece::createParticle() {
    if (kalkangeldi) return;
    kalkangeldi = true;
    if (!patlamaKalkan) return;  // this colour scheme has no shield burst
    eng::GameObject* burst = engine().instantiate(*patlamaKalkan, pointparticle, 0);
    particle = burst;
    auto* effect = burst->getComponent<eng::ParticleSystem>();
    _patlamakalkanparticle = effect;
    if (effect) effect->setBoxSize({aralikparticle, 0.1f, 1});
    burst->rotate(angleparticle);
    // Hung on the ball and not on the line, because breakLine destroys the line object just as the
    // burst starts to play.
    burst->setParent(gameObject1.get(), true);
    burst->setLocalScale({1, 1, 1});
    burst->setActive(false);
    patlamaKalkanUretilen = burst;
}

void LinePiece::OtomatikKapat() {
    if (timer >= kCountUntil) return;
    // kCountUntil has to stay above kFollowFor, or the return above would come first and leave
    // HareketliTop on. Once it is off, and unless FullHareketliTop is set, the wall moves just as
    // its parents do.
    if (timer > kFollowFor) HareketliTop = false;
    timer += engine().deltaTime();
}

void LinePiece::replaceWall(float length) {
    eng::GameObject& wall = _box->gameObject();
    const eng::Vec3 p1 = gameObject1->position(), p2 = gameObject2->position();
    wall.setPosition(p1 + (p2 - p1) / 2);
    const eng::Vec3 along = p2 - wall.position();
    // Sets an absolute angle, so repeated calls do not add up as they would with rotate. Ends at
    // (0,0) and (2,2) give the midpoint (1,1) and 45 degrees.
    wall.setRotation(std::atan2(along.y, along.x) * eng::kRadToDeg);
    _box->size = {length, kWallThickness};
}

void LinePiece::Update() {
    OtomatikKapat();
    // Each use of a handle looks its object up: look once.
    eng::GameObject* const end1 = gameObject1.get();
    eng::GameObject* const end2 = gameObject2.get();
    eng::LineRenderer* const drawn = line.get();
    if (end1 && end2 && drawn) {
        drawn->setPosition(0, end1->position());
        drawn->setPosition(1, end2->position());
        const float d = eng::distance(end1->position(), end2->position());
        if (HareketliTop) {
            _anim = end1->getComponent<eng::Animator>();
            replaceWall(kWallShare * d);
        }
        // Runs second, so with both flags on its length wins: at a distance of 2 that is 1.8, not
        // 1.56.
        if (FullHareketliTop) {
            _anim = end1->getComponent<eng::Animator>();
            replaceWall(d - kFullWallMargin);
        }
        if (spriteOff(ends_[1], *end2) || spriteOff(ends_[0], *end1)) breakLine();
    }
    if (GameManager::GameOver) {
        if (line) {
            if (_anim) engine().destroy(_anim.get());
            engine().destroy(lineObject_.get());
        }
        if (_patlamakalkanparticle) engine().destroy(particle.get());
    }
}

void LinePiece::breakLine() {
    line->setEnabled(false);
    if (particle) {
        // createParticle left the burst switched off, so it is activated before Play.
        particle->setActive(true);
        if (_patlamakalkanparticle) _patlamakalkanparticle->Play();
    }
    engine().destroy(lineObject_.get());
}

std::shared_ptr<eng::Material> Line::chooseMaterial() const {
    static const char* const names[6] = {"Material/Duvar",      "Material/DuvarRenk2",
                                         "Material/DuvarRenk3", "Material/DuvarRenk4",
                                         "Material/DuvarRenk5", "Material/DuvarRenk7"};
    // A scheme without an entry leaves the line with a null material; chooseShieldBurst answers
    // null in the same case, and createParticle then makes no burst.
    const char* name = bySchemeColor(_gameManager->LevelRengi, names);
    return name ? engine().resources().load<eng::Material>(name) : nullptr;
}

std::shared_ptr<eng::Template> Line::chooseShieldBurst() const {
    static const char* const names[6] = {"KalkanPatlama",  "KalkanPatlama2", "KalkanPatlama3",
                                         "KalkanPatlama4", "KalkanPatlama5", "KalkanPatlama7"};
    const char* name = bySchemeColor(_gameManager->LevelRengi, names);
    return name ? engine().resources().load<eng::Template>(name) : nullptr;
}

std::shared_ptr<eng::Material> LineGlow::chooseMaterial() const {
    return engine().resources().load<eng::Material>("Material/DuvarRenk6");
}

std::shared_ptr<eng::Template> LineGlow::chooseShieldBurst() const {
    return engine().resources().load<eng::Template>("KalkanPatlama5");
}
