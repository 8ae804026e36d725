// The loss panel's reason under its restart button: "Hit a wall", "Out of shots" or "Time is up"
// (in the device's language), written when the panel shows.
#pragma once

#include "engine/core/component.h"
#include "level/loss_cause.h"

class LossReason : public eng::Component {
public:
    void Update() override;

private:
    LossCause shown_ = LossCause::None;
};
