/*
 * Shows progress codes in groups fitted to their label and takes another code in by keypad. A
 * CodeKey passes its letter up to the CodePad above it, which gathers letters without dashes and
 * redraws after each change. Add hands the gathered letters to the import; on success it empties
 * the entry and has the ProgressCodeView export the progress again, while a failed import leaves
 * the letters in place.
 */
#include "frontend/code_pad.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "progress/progress_code.h"
#include "progress/results.h"
#include "services/lang.h"
#include "services/sound_manager.h"

namespace {

// The widest of the code's letters and a line's height, in font sizes (generous for the game's
// font), and the smallest size a code is shown at.
constexpr float kLetterWidth = 0.72f, kLineHeight = 1.25f;
constexpr int kSmallestSize = 10;

// Shows the code `grouped` ("4Q2ZD-81KXA-P") on `text` with whole groups to a line, at the
// largest size up to `fullSize` whose lines fit the text's box (a code of every level takes six).
void showFitted(eng::Text& text, int fullSize, const std::string& grouped) {
    std::vector<std::string> groups;
    for (size_t at = 0; at < grouped.size();) {
        // With no dash left, find gives npos, which min turns into the end of the string; `at`
        // then lands past the end and the loop stops.
        const size_t dash = std::min(grouped.find('-', at), grouped.size());
        groups.push_back(grouped.substr(at, dash - at));
        at = dash + 1;
    }
    const eng::Rect box = eng::canvasRect(text.gameObject());
    int size = fullSize, perLine = 1;
    for (; size >= kSmallestSize; --size) {
        const float letters = box.width / (kLetterWidth * static_cast<float>(size));
        // A line of n groups has n - 1 dashes, so n = (letters + 1) / (group + 1) rounded down:
        // with groups of five, room for 25 letters gives 26 / 6 = 4. At least one group is taken,
        // even if it is too wide.
        perLine = std::max(1, static_cast<int>((letters + 1) / (progress::kCodeGroup + 1)));
        const size_t lines = (groups.size() + perLine - 1) / perLine;
        if (static_cast<float>(lines) * kLineHeight * static_cast<float>(size) <= box.height) break;
    }
    std::string shown;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) shown += i % perLine == 0 ? '\n' : '-';
        shown += groups[i];
    }
    // When even the smallest size is too tall the loop ends one below it, so it is raised back;
    // the text may then overflow the box.
    text.setFontSize(std::max(size, kSmallestSize));
    text.setText(shown);
}

}  // namespace

void ProgressCodeView::Start() {
    refresh();
}

void ProgressCodeView::refresh() {
    eng::Text& text = requireComponent<eng::Text>();
    // Taken once, because showFitted overwrites the font size: starting from the shrunken size
    // would never let a shorter code grow back.
    if (fullSize_ == 0) fullSize_ = text.fontSize();
    showFitted(text, fullSize_,
               progress::exportProgress(engine().prefs(), progress::Results(engine())));
}

void CodePad::Open() {
    requireField(_entry, "_entry");
    requireField(_message, "_message");
    requireField(_hint, "_hint");
    requireField(_page, "_page");
    requireField(_view, "_view");
    letters_.clear();
    _message->setText("");
    show();
    _page->setActive(false);
    gameObject().setActive(true);
    click();
}

void CodePad::Close() {
    gameObject().setActive(false);
    _page->setActive(true);
    click();
}

void CodePad::Erase() {
    if (!letters_.empty()) letters_.pop_back();
    show();
    click();
}

void CodePad::Clear() {
    letters_.clear();
    show();
    click();
}

void CodePad::type(char letter) {
    // At the limit the letter is dropped, yet the message still clears and the key still clicks.
    if (letters_.size() < kMostLetters) letters_ += letter;
    _message->setText("");
    show();
    click();
}

void CodePad::Add() {
    click();
    progress::Results results(engine());
    const progress::CodeImport done = progress::importProgress(letters_, engine().prefs(), results);
    const game::Lang& lang = *game::Lang::Get();
    if (!done.ok()) {
        _message->setColor(wrongColor);
        _message->setText(lang.CodeWrong());
        return;
    }
    _message->setColor(addedColor);
    _message->setText(lang.CodeMerged(done.levelsAdded));
    letters_.clear();
    show();
    _view->refresh();
}

void CodePad::click() {
    if (!ClickSound_) ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void CodePad::show() {
    if (entrySize_ == 0) entrySize_ = _entry->fontSize();
    showFitted(*_entry, entrySize_, progress::groupedCode(letters_));
    _hint->setActive(letters_.empty());
}

void CodeKey::Start() {
    // The length is tested first, so Letter[0] is read from a non-empty string, here and later in
    // Press.
    if (Letter.size() != 1 || !std::strchr(progress::kCodeLetters, Letter[0]))
        failLoad("needs its field 'Letter' set to one of the code's letters, not '" + Letter + "'");
}

void CodeKey::Press() {
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* pad = o->getComponent<CodePad>()) return pad->type(Letter[0]);
    failNeedsScene("needs a CodePad above it");
}
