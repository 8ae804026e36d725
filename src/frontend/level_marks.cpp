/*
 * Decorates the level buttons once, then answers taps on locked ones. The first Update finds the
 * lowest open level not yet won and passes it with each LevelButtonsManager to mark, which relies
 * on the number and unlocked state that the button's Start has set. mark also hooks refuse to each
 * locked button, so later taps come back here through the button's callback.
 */
#include "frontend/level_marks.h"

#include <climits>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "frontend/level_select.h"
#include "progress/results.h"
#include "services/motion.h"
#include "services/sound_manager.h"

namespace {
bool won(eng::Engine& e, int level) {
    return e.prefs().getInt(std::to_string(level) + "Done") == 1;
}

void show(eng::GameObject& button, const char* child, bool on) {
    // A button without this child is left as it is.
    if (eng::GameObject* mark = button.findChild(child)) mark->setActive(on);
}
}  // namespace

void LevelMarks::Start() {
    LockedSound_ = engine().resources().load<eng::AudioClip>("Music/Locked");
}

void LevelMarks::Update() {
    if (marked_) return;
    marked_ = true;
    const auto buttons = engine().componentsOfType<LevelButtonsManager>();
    // INT_MAX stays when every open level is won, and then no button matches. With levels 1 to 3
    // open and 1 and 2 won, next becomes 3.
    int next = INT_MAX;
    for (LevelButtonsManager* b : buttons)
        if (b->unlocked && !won(engine(), b->SimdikiSahne) && b->SimdikiSahne < next)
            next = b->SimdikiSahne;
    for (LevelButtonsManager* b : buttons) mark(*b, next);
}

void LevelMarks::mark(LevelButtonsManager& button, int next) {
    eng::GameObject& o = button.gameObject();
    const bool wonHere = button.unlocked && won(engine(), button.SimdikiSahne);
    show(o, "Lock", !button.unlocked);
    show(o, "Done", wonHere);
    show(o, "Stars", wonHere);
    if (wonHere) markStars(o, progress::Results(engine()).get(button.SimdikiSahne).stars);
    show(o, "Next", button.SimdikiSahne == next);
    // With reduced motion the next level's ring stands still at its full colour.
    if (eng::GameObject* ring = o.findChild("Next");
        ring && button.SimdikiSahne == next && reducedMotion(engine()))
        if (auto* pulse = ring->getComponent<eng::Animator>()) pulse->setEnabled(false);
    if (button.SimdikiSahne == next)
        if (auto* plate = o.getComponent<eng::Image>()) plate->setColor(nextColor);
    if (button.unlocked || !button.btn) return;
    // The callback outlives this pass, so it holds Refs and tests both before calling refuse.
    button.btn->addOnRefused(
        [self = eng::Ref<LevelMarks>(this), target = eng::Ref<LevelButtonsManager>(&button)] {
            if (self && target) self->refuse(*target);
        });
}

void LevelMarks::markStars(eng::GameObject& button, int stars) {
    eng::GameObject* row = button.findChild("Stars");
    // With stars = 2, Star (0) and Star (1) take starColor and the rest unlitStarColor; a missing
    // row ends the loop at once.
    for (int i = 0; row && i < progress::kMostStars; ++i)
        if (eng::GameObject* star = row->findChild("Star (" + std::to_string(i) + ")"))
            if (auto* image = star->getComponent<eng::Image>())
                image->setColor(i < stars ? starColor : unlitStarColor);
}

void LevelMarks::refuse(LevelButtonsManager& button) {
    // The refusal sound alone says "locked" when the player asked for reduced motion.
    if (auto* animator = button.gameObject().getComponent<eng::Animator>();
        animator && !reducedMotion(engine()))
        animator->SetTrigger("Shake");
    SoundManager::instance->RandomizeSfx({LockedSound_});
}
