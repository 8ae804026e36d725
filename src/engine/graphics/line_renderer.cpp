// Building a line's strip. The strip is laid out in the line's own space (the world, or the
// object's local units) and mapped to the world vertex by vertex; lengths, and so widths,
// colours and tiles along the line, are measured in the world. Neighbouring segments share a
// mitred joint so no gap opens at a bend; the renderer never repeats a picture, so a tiled
// line is cut into one quad per tile.
#include "engine/graphics/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace eng {
namespace {

constexpr float kMaxMiter = 4;  // longest joint offset, in half widths: sharp bends stay short

Vec2 unit(Vec2 v) {
    const float len = v.length();
    return len > 0 ? v / len : Vec2{};
}

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The line laid out for drawing: its points (no repeats), the world distance of each from the
// first, each segment's left normal and each point's offset for a half width of 1.
struct Strip {
    std::vector<Vec2> points;
    std::vector<float> along;
    std::vector<Vec2> normals;
    std::vector<Vec2> joints;

    Strip(const std::vector<Vec3>& source, const Affine2& toWorld) {
        for (const Vec3& p : source)
            if (points.empty() || !(p.xy() == points.back())) points.push_back(p.xy());
        along.assign(points.size(), 0.0f);
        for (size_t i = 1; i < points.size(); ++i) {
            const Vec2 d = points[i] - points[i - 1];
            along[i] = along[i - 1] + toWorld.applyVector(d).length();
            const Vec2 t = unit(d);
            normals.push_back({-t.y, t.x});
        }
        for (size_t i = 0; i < points.size() && !normals.empty(); ++i) {
            if (i == 0 || i == normals.size()) {
                joints.push_back(normals[i == 0 ? 0 : i - 1]);
                continue;
            }
            const Vec2 sum = normals[i - 1] + normals[i];
            const float len = sum.length();
            if (len < 1e-4f) {  // the line turns straight back
                joints.push_back(normals[i]);
                continue;
            }
            const Vec2 m = sum / len;
            joints.push_back(m / std::max(dot(m, normals[i]), 1.0f / kMaxMiter));
        }
    }
    float length() const { return along.empty() ? 0.0f : along.back(); }
};

}  // namespace

void LineRenderer::setPositionCount(int count) {
    points_.resize(static_cast<size_t>(std::max(count, 0)));
}

Vec3 LineRenderer::position(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 point) {
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<size_t>(index)] = point;
}

void LineRenderer::setWidths(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
}

void LineRenderer::setColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
}

void LineRenderer::appendGeometry(std::vector<DrawBatch>& out) const {
    if (!isActiveAndEnabled()) return;
    const Affine2 toWorld = useWorldSpace_ ? Affine2{} : gameObject().localToWorld();
    const Strip strip(points_, toWorld);
    const float total = strip.length();
    if (strip.points.size() < 2 || !(total > 0)) return;

    const Color tint = material_ ? material_->tint() : Color{};
    const float tilesPerUnit = material_ ? material_->tiling.x : 1.0f;
    // Untiled, the whole line is one tile.
    const float tile = tileTexture_ && tilesPerUnit > 0 ? 1.0f / tilesPerUnit : total;
    const float eps = 1e-5f * std::max(total, 1.0f);

    DrawBatch batch = batchFor(material_.get(), sortingLayer_, sortingOrder_);
    for (size_t i = 0; i + 1 < strip.points.size(); ++i) {
        const float from = strip.along[i], to = strip.along[i + 1];
        const Vec2 a = strip.points[i], b = strip.points[i + 1];
        // A place along this segment: its point and offset, for `d` world units from the start.
        auto place = [&](float d, bool joint, size_t jointIndex, Vec2(&corner)[2]) {
            const Vec2 p = a + (b - a) * ((d - from) / (to - from));
            const Vec2 n = joint ? strip.joints[jointIndex] : strip.normals[i];
            const float half = 0.5f * (startWidth_ + (endWidth_ - startWidth_) * (d / total));
            corner[0] = toWorld.apply(p - n * half);  // right side
            corner[1] = toWorld.apply(p + n * half);  // left side
        };
        auto colorAt = [&](float d) {
            return modulate(lerpColor(startColor_, endColor_, d / total), tint);
        };
        for (float s = from; s < to - eps;) {
            const float k = std::floor(s / tile + 1e-4f);
            float e = (k + 1) * tile;
            if (e >= to - eps) e = to;
            Vec2 start[2], end[2];
            place(s, s == from, i, start);
            place(e, e == to, i + 1, end);
            const Vec2 corners[4] = {start[0], end[0], end[1], start[1]};
            const float u0 = std::clamp(s / tile - k, 0.0f, 1.0f);
            const float u1 = std::clamp(e / tile - k, 0.0f, 1.0f);
            const size_t base = batch.vertices.size();
            batch.addQuad(corners, colorAt(s), {u0, 0}, {u1, 1});
            // The quad's middle two vertices are its end's corners (its top right and bottom
            // right).
            batch.vertices[base + 1].color = batch.vertices[base + 2].color = colorAt(e);
            s = e;
        }
    }
    if (!batch.vertices.empty()) out.push_back(std::move(batch));
}

}  // namespace eng
