// Picking the texts for the device's language, and cheers by number.
#include "services/lang.h"

#include "engine/platform/services.h"

namespace game {

std::shared_ptr<Lang> Lang::currentLang;

std::shared_ptr<Lang> Lang::Get() {
    // Only English has its own texts; Turkish is what everyone else reads.
    if (eng::platform::deviceLanguage() == "en")
        currentLang = std::make_shared<LangEN>();
    else
        currentLang = std::make_shared<LangTR>();
    return currentLang;
}

std::string Lang::WinText(int n) const {
    using Entry = std::string (Lang::*)() const;
    static constexpr Entry cheers[] = {
        &Lang::WinText1,  &Lang::WinText2,  &Lang::WinText3,  &Lang::WinText4,  &Lang::WinText5,
        &Lang::WinText6,  &Lang::WinText7,  &Lang::WinText8,  &Lang::WinText9,  &Lang::WinText10,
        &Lang::WinText11, &Lang::WinText12, &Lang::WinText13, &Lang::WinText14, &Lang::WinText15};
    constexpr int count = static_cast<int>(sizeof(cheers) / sizeof(cheers[0]));
    if (n < 1 || n > count) return {};
    return (this->*cheers[n - 1])();
}

}  // namespace game
