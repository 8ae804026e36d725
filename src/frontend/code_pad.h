// The settings page's progress code: the code of this device's progress shown in its groups, and
// a keypad of the code's own letters for entering another device's code, so it works by touch
// (the browser on a phone, where there is no keyboard to type with). While the keypad shows, the
// rest of the page is hidden and Escape closes it. Its Add merges the code typed: a wrong one
// says so and changes nothing (what was typed stays, to be put right); a sound one says how many
// levels it added, and the code shown under the heading is this device's new progress.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

// Shows this device's progress code on its object's Text.
class ProgressCodeView : public eng::Component {
public:
    void Start() override;
    // Shows the code of the progress as it stands now: whole groups to a line, smaller for a
    // longer code so that it fits the box.
    void refresh();

private:
    int fullSize_ = 0;  // the scene's font size, for a short code
};

class CodePad : public eng::Component {
public:
    eng::Ref<eng::Text> _entry, _message;
    eng::ObjectRef _hint;  // shown while nothing is typed
    eng::ObjectRef _page;  // the rest of the settings page
    eng::Ref<ProgressCodeView> _view;
    eng::Color wrongColor{0.95f, 0.42f, 0.36f, 1};
    eng::Color addedColor{0.17f, 0.70f, 0.64f, 1};
    std::shared_ptr<eng::AudioClip> ClickSound_;

    // More letters than a code of every level has are not taken.
    static constexpr size_t kMostLetters = 200;

    // Bound to the page's "Enter a code": shows the keypad, empty, instead of the page. (The
    // keypad's object is hidden until then, so this is where its fields are checked.)
    void Open();
    // Bound to its buttons (and Escape): back to the page; the last letter; every letter; the
    // merge of what is typed.
    void Close();
    void Erase();
    void Clear();
    void Add();
    // A key of the keypad: one of the code's letters.
    void type(char letter);
    // What is typed, without the dashes.
    const std::string& letters() const { return letters_; }

private:
    void click();
    void show();
    std::string letters_;
    int entrySize_ = 0;
};

// A key of the keypad: `Letter` is the letter it types (its label shows it).
class CodeKey : public eng::Component {
public:
    std::string Letter;
    void Start() override;
    // Bound to the key's button.
    void Press();
};
