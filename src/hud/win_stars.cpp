/*
 * Polls the level's outcome each frame until it is settled as a win, then fills in the stars and
 * both texts once; shown_ ends the polling.
 */
#include "hud/win_stars.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level_outcome.h"
#include "services/lang.h"

void WinStars::Update() {
    if (shown_) return;
    LevelOutcome* outcome = LevelOutcome::of(engine());
    if (!outcome) return;
    outcome->settle();
    if (!outcome->settled() || !outcome->won()) return;
    shown_ = true;
    eng::Image* stars[] = {&requireField(_star1, "_star1"), &requireField(_star2, "_star2"),
                           &requireField(_star3, "_star3")};
    // With two stars, indexes 0 and 1 are lit and 2 is unlit.
    for (int i = 0; i < 3; ++i) stars[i]->setColor(i < outcome->stars() ? lit : unlit);
    const auto lang = game::Lang::Get();
    requireField(_result, "_result").setText(lang->ShotsLeft(outcome->shotsLeft()));
    requireField(_best, "_best").setText(lang->BestShotsLeft(outcome->record().best));
}
