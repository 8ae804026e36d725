// The launcher: turns in the level's mode, fires a copy of the bullet template at its fire point
// on each tap (while playing, after the cool-down, with shots left), counts the shots down, and
// removes itself as soon as the level is won or lost.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct Template;
}
class GameManager;

class PlayerScript : public eng::Component {
public:
    std::shared_ptr<eng::Template> bulletPre;
    eng::ObjectRef FirePoint_;
    float atilmatimer = 0;
    bool atisyenile = false;
    bool tersedon = false;
    bool playervurvedurcheck = false;
    float timer = 0;
    eng::Ref<GameManager> _gameManager;
    bool PlayerBagimsiz = false;
    float targetRotation = 0;  // degrees about the axis out of the screen
    float degisimhizi = 0;
    std::shared_ptr<eng::AudioClip> ShootSound_;

    void Start() override;
    void Update() override;
    // The tap: fires one bullet when the level allows it; otherwise does nothing.
    void PlayerVurus();

private:
    void PlayerRotate() { turn(3.0f); }
    void PlayerTersRotate() { turn(-3.0f); }
    void turn(float factor);
};
