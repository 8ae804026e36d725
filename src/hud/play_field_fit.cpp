// The ring's centre stays in the middle across; down the screen every pixel row is tried, which
// is cheap (a few thousand rows, a dozen boxes) and exact to the pixel.
#include "hud/play_field_fit.h"

#include <algorithm>
#include <cmath>

namespace {
float distanceToBox(eng::Vec2 p, const eng::Rect& box) {
    const float dx = std::max({box.x - p.x, 0.0f, p.x - (box.x + box.width)});
    const float dy = std::max({box.y - p.y, 0.0f, p.y - (box.y + box.height)});
    return std::sqrt(dx * dx + dy * dy);
}
// Rows closer than this to the best room count as just as good.
constexpr float kTolerance = 0.25f;
}  // namespace

float roomAround(const PlayFieldOnScreen& field, eng::Vec2 centre) {
    float room =
        std::min({centre.x, field.screen.x - centre.x, centre.y, field.screen.y - centre.y});
    for (const eng::Rect& box : field.boxes) room = std::min(room, distanceToBox(centre, box));
    return room - field.margin;
}

PlayFieldFit fitPlayField(const PlayFieldOnScreen& field) {
    PlayFieldFit kept{1, field.centre, false};
    if (!(field.radius > 0) || field.radius <= roomAround(field, field.centre)) return kept;
    const float x = field.screen.x / 2;
    const int rows = static_cast<int>(std::floor(field.screen.y));
    float best = 0;
    for (int y = 0; y <= rows; ++y)
        best = std::max(best, roomAround(field, {x, static_cast<float>(y)}));
    if (!(best > 0)) return kept;  // no room anywhere: better the view as designed than nothing
    const float radius = std::min(field.radius, best);
    float chosenY = field.centre.y, nearest = -1;
    for (int y = 0; y <= rows; ++y) {
        const float row = static_cast<float>(y);
        if (roomAround(field, {x, row}) < radius - kTolerance) continue;
        const float d = std::fabs(row - field.centre.y);
        if (nearest < 0 || d < nearest) {
            nearest = d;
            chosenY = row;
        }
    }
    return {field.radius / radius, {x, chosenY}, true};
}
