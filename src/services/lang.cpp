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
    // A switch rather than a table of member pointers: GCC 12 reads such a table as maybe
    // uninitialized in the checked builds.
    switch (n) {
        case 1:
            return WinText1();
        case 2:
            return WinText2();
        case 3:
            return WinText3();
        case 4:
            return WinText4();
        case 5:
            return WinText5();
        case 6:
            return WinText6();
        case 7:
            return WinText7();
        case 8:
            return WinText8();
        case 9:
            return WinText9();
        case 10:
            return WinText10();
        case 11:
            return WinText11();
        case 12:
            return WinText12();
        case 13:
            return WinText13();
        case 14:
            return WinText14();
        case 15:
            return WinText15();
        default:
            return {};
    }
}

}  // namespace game
