// The trail's places age out from the oldest; the oldest kept one slides along towards the next,
// so the streak's tail shortens smoothly rather than in jumps.
#include "engine/graphics/trail_renderer.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/line_renderer.h"

namespace eng {

void TrailRenderer::Awake() {
    record();
}

void TrailRenderer::Update() {
    record();
    draw();
    if (linger) stayBehindALeavingParent();
}

void TrailRenderer::stayBehindALeavingParent() {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (!p->leavingThisFrame()) continue;
        gameObject().setParent(nullptr, true);
        // Gone once its last place has aged out.
        engine().destroy(&gameObject(), time);
        return;
    }
}

void TrailRenderer::record() {
    const double now = engine().time();
    const Vec3 at = gameObject().position();
    if (places_.empty() || distance(places_.back().at, at) >= minVertexDistance)
        places_.push_back({at, now});
    const double oldest = now - time;
    while (places_.size() > 1 && places_[1].when <= oldest) places_.pop_front();
    if (places_.size() > 1 && places_[0].when < oldest) {
        const Place& next = places_[1];
        const double span = next.when - places_[0].when;
        const float t = span > 0 ? static_cast<float>((oldest - places_[0].when) / span) : 1.0f;
        places_[0] = {lerp(places_[0].at, next.at, t), oldest};
    }
    // A tail that has caught up with the place after it is gone.
    while (places_.size() > 1 && distance(places_[0].at, places_[1].at) < 1e-4f)
        places_.pop_front();
}

void TrailRenderer::draw() {
    auto* line = getComponent<LineRenderer>();
    if (!line) return;
    std::vector<Vec3> points;
    for (const Place& p : places_) points.push_back(p.at);
    // The streak always ends at the object, also between two places kept.
    const Vec3 head = gameObject().position();
    if (!points.empty() && distance(points.back(), head) >= 1e-4f) points.push_back(head);
    if (points.size() < 2) points.clear();
    line->setPositions(std::move(points));
}

}  // namespace eng
