// A development tool: draw straight black lines with a finger or the mouse (press to start,
// drag to stretch, release to fix); each finished line gets a 3D box collider along it.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class LineRenderer;
}

class Testline : public eng::Component {
public:
    eng::Ref<eng::LineRenderer> line;
    eng::Vec3 mousePos;
    eng::Vec3 startPos;
    eng::Vec3 endPos;

    void Update() override;

    // The turn in degrees a collider along the segment from `start` to `end` gets (none when
    // both points are the same).
    static float colliderTurn(eng::Vec3 start, eng::Vec3 end);

private:
    eng::Vec3 pointerInWorld();
    void createLine();
    void addCollider();
};
