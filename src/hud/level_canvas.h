// The level label: "Level " or "Bölüm " followed by the level number, written once at start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}
class GameManager;

class LevelCanvas : public eng::Component {
public:
    eng::Ref<GameManager> _gameManager;
    eng::Ref<eng::Text> _lvl;
    int Leveleksi = 0;
    void Start() override;
};

// The aim icon: shows the launcher's picture, untinted. It sits in the interface beside the shot
// counter (so it stays on screen on every screen shape), as an interface image.
namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng
class PlayerNisanicon : public eng::Component {
public:
    eng::Ref<eng::Image> _sprite;
    eng::Ref<eng::SpriteRenderer> _playersprite;
    void Start() override;
};
