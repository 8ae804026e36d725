// A label that shows one named entry of the game's texts (Lang::named), in the language chosen
// now: it writes the entry when it starts and again whenever the player picks another language.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

class LocalizedText : public eng::Component {
public:
    std::string Entry;  // the entry's name ("SettingMusic")
    eng::Ref<eng::Text> _text;
    void Start() override;
    void Update() override;

private:
    void write();
    int version_ = -1;
};
