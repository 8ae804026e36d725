/*
 * Follows the primary pointer through press, drag and release to build a line and then its
 * collider. `line` holds the stroke in progress: a press creates it when it is empty, drag and
 * release move its second point, and the release clears it so that the next press starts a new
 * object. The collider takes its length, middle and turn from `startPos` and `endPos`, so both are
 * set before it is added.
 */
#include "tools/testline.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/physics/box_collider_3d.h"
#include "engine/ui/interface_system.h"

float Testline::colliderTurn(eng::Vec3 start, eng::Vec3 end) {
    const float dy = std::abs(start.y - end.y), dx = std::abs(start.x - end.x);
    if (dx == 0 && dy == 0) return 0;  // no segment, no direction: no turn
    float r = dy / dx;                 // a vertical segment gives infinity: 90 degrees
    // dy and dx carry no sign, so it is restored here: negative when the segment falls from left
    // to right. From (0, 2) to (2, 0) r is 1, then -1, and the turn is about -45 degrees.
    if ((start.y < end.y && start.x > end.x) || (end.y < start.y && end.x > start.x)) r = -r;
    return std::atan(r) * 57.29578f;
}

eng::Vec3 Testline::pointerInWorld() {
    const auto& camera = requireComponent<eng::Camera>(requireObject("Main Camera"));
    eng::Vec3 p = camera.screenToWorld(eng::primaryPointer(engine()).position);
    // Flattened to z = 0, so a line's length depends on x and y alone.
    p.z = 0;
    return p;
}

void Testline::createLine() {
    eng::GameObject* o = engine().createObject("Line");
    auto* drawing = o->addComponent<eng::LineRenderer>();
    // The plain "Diffuse" look: untextured, lit by nothing, coloured by the line's own colours.
    drawing->setMaterial(eng::Material::plain({1, 1, 1, 1}));
    drawing->setPositionCount(2);
    drawing->setWidths(0.1f, 0.1f);
    drawing->setColors({0, 0, 0, 1}, {0, 0, 0, 1});
    drawing->setUseWorldSpace(true);
    line = drawing;
}

void Testline::addCollider() {
    eng::GameObject* collider = engine().createObject("Collider");
    auto* box = collider->addComponent<eng::BoxCollider3D>();
    collider->setParent(&line->gameObject(), true);
    box->size = {eng::distance(startPos, endPos), 0.1f, 1};
    collider->setPosition((startPos + endPos) / 2);
    collider->rotate(colliderTurn(startPos, endPos));
}

void Testline::Update() {
    const eng::PrimaryPointer& pointer = eng::primaryPointer(engine());
    if (pointer.pressedThisFrame) {
        if (!line) createLine();
        mousePos = pointerInWorld();
        line->setPosition(0, mousePos);
        startPos = mousePos;
    } else if (pointer.releasedThisFrame && line) {
        mousePos = pointerInWorld();
        line->setPosition(1, mousePos);
        endPos = mousePos;
        addCollider();
        line = eng::Ref<eng::LineRenderer>();
    } else if (pointer.held && line) {
        mousePos = pointerInWorld();
        line->setPosition(1, mousePos);
    }
}
