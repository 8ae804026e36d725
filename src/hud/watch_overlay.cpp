/*
 * Start decides once, from the shared watching state, whether the banner shows and what it says.
 * Update turns the frame's pointer presses into ripples through spawn(), then ages the ones in
 * ripples_ and drops those that are done. The ripples hang on the canvas rather than on this
 * object, and ripples_ keeps their ages.
 */
#include "hud/watch_overlay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "progress/watching.h"
#include "services/lang.h"

void WatchOverlay::Start() {
    const progress::Watching& watch = progress::watching();
    eng::GameObject& banner = requireField(_banner, "_banner");
    banner.setActive(watch.on());
    if (!watch.on()) return;
    // The player's touches do not reach a play being watched, so the pause button would not
    // answer: it goes until the watch ends by itself.
    if (eng::GameObject* pause = engine().find("Pause")) pause->setActive(false);
    const auto lang = game::Lang::Get();
    requireField(_label, "_label")
        .setText(watch.what == progress::Watch::Solution ? lang->Demonstration()
                                                         : lang->YourBest());
}

void WatchOverlay::Update() {
    // Only new ripples need the watch to be on; those already started play to their end.
    if (progress::watching().on())
        if (auto* ui = engine().system<eng::InterfaceSystem>())
            for (const eng::PointerEventData& down : ui->pointerDownsThisFrame())
                spawn(down.screenPosition);
    const float dt = engine().unscaledDeltaTime();
    for (Ripple& r : ripples_) {
        r.age += dt;
        // A ripple whose object is already gone still ages, so the erase below clears its entry.
        if (!r.object) continue;
        const float k = std::min(r.age / rippleSeconds, 1.0f);
        // Grows from a quarter to the full size: at the default 90 units it starts at 22.5 and is
        // 56.25 wide halfway, when the alpha has fallen from 0.85 to 0.425.
        const float size = rippleSize * (0.25f + 0.75f * k);
        r.object->rect->size = {size, size};
        eng::Color c = rippleColor;
        c.a *= 1 - k;
        r.object->getComponent<eng::Image>()->setColor(c);
        // This limit matches the one in the erase below, so the object and its entry go in the
        // same frame.
        if (k >= 1) engine().destroy(r.object.get());
    }
    ripples_.erase(std::remove_if(ripples_.begin(), ripples_.end(),
                                  [this](const Ripple& r) { return r.age >= rippleSeconds; }),
                   ripples_.end());
}

void WatchOverlay::spawn(eng::Vec2 pixels) {
    eng::Canvas* canvas = eng::canvasOf(gameObject());
    if (!canvas) return;
    eng::GameObject* ripple = engine().createObject("Ripple", &canvas->gameObject());
    eng::RectTransform rect;
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.position = canvas->fromScreen(pixels);
    // A quarter of the full size is what Update computes at age 0, so the growth starts without a
    // jump.
    rect.size = {rippleSize / 4, rippleSize / 4};
    ripple->rect = rect;
    auto* image = ripple->addComponent<eng::Image>();
    image->sprite = "Sprites/Ring";
    image->raycastTarget = false;
    image->setColor(rippleColor);
    ripples_.push_back({ripple, 0});
}
