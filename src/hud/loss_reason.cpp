/*
 * Writes the panels' texts: the loss reason is checked on enable and every frame but set only when
 * the cause changes, the pause title on every enable.
 */
#include "hud/loss_reason.h"

#include "engine/ui/text.h"
#include "services/lang.h"

void LossReason::refresh() {
    const LossCause cause = lossCause();
    auto* text = getComponent<eng::Text>();
    // Without a Text, shown_ stays unchanged, so the cause is tried again on the next call.
    if (cause == shown_ || !text) return;
    shown_ = cause;
    const auto lang = game::Lang::Get();
    switch (cause) {
        case LossCause::Wall:
            text->setText(lang->LossWall());
            break;
        case LossCause::OutOfShots:
            text->setText(lang->LossShots());
            break;
        case LossCause::TimeUp:
            text->setText(lang->LossTime());
            break;
        case LossCause::None:
            text->setText("");
            break;
    }
}

void PauseTitle::OnEnable() {
    if (auto* text = getComponent<eng::Text>()) text->setText(game::Lang::Get()->PauseTitle());
}
