// Picking the texts for the device's language, and cheers by number.
#include "services/lang.h"

#include <functional>
#include <map>

#include "engine/platform/services.h"

namespace game {

// Serves the game's texts in English or Turkish. A stored number sets the choice, and Get builds
// the matching object from that choice or from the device's language. The choice and its version
// live for the whole process, so code that keeps texts can compare versions to notice a new
// choice. Texts are reached through a name, a number, or the streak and date methods of each
// language.
std::shared_ptr<Lang> Lang::currentLang;

namespace {
Lang::Choice choice = Lang::Choice::Device;
int version = 0;
}  // namespace

// Each call builds a new object and replaces the one in currentLang; a caller still holding the
// earlier pointer keeps that object alive. While the choice is Device, the device's language is
// asked anew on each call and must be exactly "en" for English.
std::shared_ptr<Lang> Lang::Get() {
    // Only English has its own texts; Turkish is what everyone else reads.
    const bool english = choice == Choice::Device ? eng::platform::deviceLanguage() == "en"
                                                  : choice == Choice::English;
    if (english)
        currentLang = std::make_shared<LangEN>();
    else
        currentLang = std::make_shared<LangTR>();
    return currentLang;
}

void Lang::choose(int stored) {
    const Choice next = stored == 1   ? Choice::English
                        : stored == 2 ? Choice::Turkish
                                      : Choice::Device;
    // Choosing the same again leaves the version alone, so it moves only on a real change. A
    // stored number other than 1 or 2 counts as Device, so 0 at the start changes nothing.
    if (next == choice) return;
    choice = next;
    ++version;
}

Lang::Choice Lang::chosen() {
    return choice;
}

int Lang::choiceVersion() {
    return version;
}

std::optional<std::string> Lang::named(const std::string& name) const {
    // Functions rather than member pointers: see WinText.
    using Entry = std::function<std::string(const Lang&)>;
    // Built once, at the first call, and shared by both languages: each entry takes the object as
    // an argument instead of capturing it. A text without an entry here cannot be found by name.
    static const std::map<std::string, Entry> entries = {
        {"Today", [](const Lang& l) { return l.Today(); }},
        {"SettingsTitle", [](const Lang& l) { return l.SettingsTitle(); }},
        {"SettingMusic", [](const Lang& l) { return l.SettingMusic(); }},
        {"SettingEffects", [](const Lang& l) { return l.SettingEffects(); }},
        {"SettingHaptics", [](const Lang& l) { return l.SettingHaptics(); }},
        {"SettingNoHaptics", [](const Lang& l) { return l.SettingNoHaptics(); }},
        {"SettingReducedMotion", [](const Lang& l) { return l.SettingReducedMotion(); }},
        {"SettingAimLine", [](const Lang& l) { return l.SettingAimLine(); }},
        {"SettingLanguage", [](const Lang& l) { return l.SettingLanguage(); }},
        {"LanguageDevice", [](const Lang& l) { return l.LanguageDevice(); }},
        {"LanguageEnglish", [](const Lang& l) { return l.LanguageEnglish(); }},
        {"LanguageTurkish", [](const Lang& l) { return l.LanguageTurkish(); }},
        {"SettingProgressCode", [](const Lang& l) { return l.SettingProgressCode(); }},
        {"CodeEnter", [](const Lang& l) { return l.CodeEnter(); }},
        {"CodeHint", [](const Lang& l) { return l.CodeHint(); }},
        {"CodeAdd", [](const Lang& l) { return l.CodeAdd(); }},
        {"CodeClear", [](const Lang& l) { return l.CodeClear(); }},
        {"CodeClose", [](const Lang& l) { return l.CodeClose(); }},
    };
    const auto it = entries.find(name);
    if (it == entries.end()) return std::nullopt;
    return it->second(*this);
}

namespace {
const char* const kMonthsEN[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthsTR[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
std::string dated(const char* word, int year, const char* month, int day) {
    return std::string(word) + " · " + std::to_string(day) + " " + month + " " +
           std::to_string(year);
}
// Months run from 1 to 12, so 3 reads index 2. Other numbers give an empty name, which dated still
// puts between two spaces. The reference to an array of 12 makes a table of another length fail to
// compile.
const char* monthOf(const char* const (&names)[12], int month) {
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}
}  // namespace

std::string LangEN::Streak(int days) const {
    if (days <= 0) return "A new level every day";
    return std::to_string(days) + (days == 1 ? " day" : " days") + " in a row";
}

std::string LangEN::DailyDate(int year, int month, int day) const {
    return dated("Daily", year, monthOf(kMonthsEN, month), day);
}

std::string LangTR::Streak(int days) const {
    if (days <= 0) return "Her gün yeni bir bölüm";
    // Turkish keeps the noun singular after a number, so no case for one day is needed.
    return std::to_string(days) + " gün üst üste";
}

std::string LangTR::DailyDate(int year, int month, int day) const {
    return dated("Günlük", year, monthOf(kMonthsTR, month), day);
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
            // Reached by 0, negative numbers and 16 upwards: the caller gets an empty text.
            return {};
    }
}

}  // namespace game
