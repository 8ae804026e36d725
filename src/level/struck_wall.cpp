/*
 * Copies the look of a struck wall into plain values that outlast the object, trying lines from
 * the hit object upward before the hit object's own sprite.
 */
#include "level/struck_wall.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"

std::optional<StruckWall> struckWallOf(const eng::GameObject& hit) {
    // A line's wall lies under the "Line" object that draws the segment.
    for (const eng::GameObject* o = &hit; o; o = o->parent()) {
        const auto* drawing = o->getComponent<eng::LineRenderer>();
        // Fewer than two points make no segment, so the climb goes on.
        if (!drawing || drawing->positionCount() < 2) continue;
        StruckWall wall;
        wall.from = drawing->position(0);
        wall.to = drawing->position(drawing->positionCount() - 1);
        wall.width = std::max(drawing->startWidth(), drawing->endWidth());
        return wall;
    }
    if (const auto* sprite = hit.getComponent<eng::SpriteRenderer>()) {
        StruckWall wall;
        wall.line = false;
        wall.centre = hit.position();
        // A sprite 2 wide at scale -0.5 gives radius 0.5; fabs keeps mirrored objects positive.
        wall.radius = sprite->size().x * std::fabs(hit.lossyScale().x) / 2;
        return wall;
    }
    return std::nullopt;
}
