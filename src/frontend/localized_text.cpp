/*
 * Keeps a label in the chosen language by polling: Update compares the choice version with the one
 * last written and writes again when they differ.
 */
#include "frontend/localized_text.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "services/lang.h"

void LocalizedText::Start() {
    _text = &requireComponent<eng::Text>();
    write();
}

void LocalizedText::Update() {
    if (version_ != game::Lang::choiceVersion()) write();
}

void LocalizedText::write() {
    const std::optional<std::string> text = game::Lang::Get()->named(Entry);
    if (!text) failLoad("names no text entry '" + Entry + "'");
    _text->setText(*text);
    version_ = game::Lang::choiceVersion();
}
