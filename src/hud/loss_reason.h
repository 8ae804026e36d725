// The panels' words: the loss panel's reason, "Hit a wall", "Out of shots" or "Time is up" (in
// the device's language), written in the frame the panel shows, at the top of the screen where
// the play field leaves room; and the pause panel's title.
#pragma once

#include "engine/core/component.h"
#include "level/loss_cause.h"

class LossReason : public eng::Component {
public:
    void OnEnable() override { refresh(); }
    void Update() override { refresh(); }

private:
    void refresh();
    LossCause shown_ = LossCause::None;
};

// The pause panel's title, "Paused" or "Duraklatıldı", written each time the panel shows.
class PauseTitle : public eng::Component {
public:
    void OnEnable() override;
};
