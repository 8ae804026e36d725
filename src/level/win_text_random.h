// The praise on the win panel: one of fifteen localized cheers, drawn at random and coloured to
// suit the level, written once when it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}
class GameManager;

class WinTextRandom : public eng::Component {
public:
    int random = 0;
    eng::Ref<eng::Text> _win;
    eng::Ref<GameManager> _gameManager;

    void Start() override;
};
