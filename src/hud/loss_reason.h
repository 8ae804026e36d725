// The loss panel's reason under its restart button: "Hit a wall", "Out of shots" or "Time is up"
// (in the device's language), written in the frame the panel shows, at the top of the screen where
// the play field leaves room.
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
