// The game's texts in each language it speaks. English devices get English; every other device
// gets Turkish, the game's home language, unless the player chose a language on the settings
// page. Texts are UTF-8.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace game {

class Lang {
public:
    virtual ~Lang() = default;

    // The texts last handed out by Get; empty until the first call.
    static std::shared_ptr<Lang> currentLang;
    // Makes fresh texts for the chosen language, or the device's as it is now, keeps them in
    // currentLang and returns them. Asks the platform at every call so a language change shows
    // at once.
    static std::shared_ptr<Lang> Get();

    // The player's choice (the preference "Language"): the device's language, or one of the two.
    enum class Choice { Device = 0, English = 1, Turkish = 2 };
    // Sets the choice; any other stored value reads as the device's language.
    static void choose(int stored);
    static Choice chosen();
    // Grows at every change of the choice, for texts that follow it while they show.
    static int choiceVersion();

    // The text of the entry named `name` (an entry of the settings page, the daily level or the
    // main page's buttons below), or nothing when no entry has that name.
    std::optional<std::string> named(const std::string& name) const;

    // The cheers shown when a level is won, one picked at random.
    virtual std::string WinText1() const = 0;
    virtual std::string WinText2() const = 0;
    virtual std::string WinText3() const = 0;
    virtual std::string WinText4() const = 0;
    virtual std::string WinText5() const = 0;
    virtual std::string WinText6() const = 0;
    virtual std::string WinText7() const = 0;
    virtual std::string WinText8() const = 0;
    virtual std::string WinText9() const = 0;
    virtual std::string WinText10() const = 0;
    virtual std::string WinText11() const = 0;
    virtual std::string WinText12() const = 0;
    virtual std::string WinText13() const = 0;
    virtual std::string WinText14() const = 0;
    virtual std::string WinText15() const = 0;
    // The title of the level select screen.
    virtual std::string LevelSelect() const = 0;
    // The word shown while the game loads.
    virtual std::string loadingtext() const = 0;
    // First level's hint: how to crush a ball.
    virtual std::string Level1Tap() const = 0;
    // First level's warning about the lines.
    virtual std::string Level1Touch() const = 0;
    // First level's hint: how to send a ball out.
    virtual std::string Level1Out() const = 0;
    // Second level's first step.
    virtual std::string Level2A() const = 0;
    // Second level's second step.
    virtual std::string Level2B() const = 0;
    // The label of the shots counter.
    virtual std::string Level2Shots() const = 0;
    // The prefix of a level's name, ending in a blank; the level number follows it.
    virtual std::string Bolumler() const = 0;

    // --- the loss panel's reasons, after the table above (whose order they leave alone)
    // A bullet touched a line or a wall ball.
    virtual std::string LossWall() const = 0;
    // The last shot went and nothing was won.
    virtual std::string LossShots() const = 0;
    // The level's time limit ran out.
    virtual std::string LossTime() const = 0;
    // The title of the pause panel.
    virtual std::string PauseTitle() const = 0;

    // --- the main page's rate panel
    // Its question.
    virtual std::string RateQuestion() const = 0;
    // Its button that opens the store page.
    virtual std::string RateButton() const = 0;

    // --- the daily level and the settings page, after the rate panel
    // The main page's button to the level of the day.
    virtual std::string Today() const = 0;
    // Under it: how many days in a row the player has won the day's level (0: none yet).
    virtual std::string Streak(int days) const = 0;
    // The daily level's label: the word and the date (month 1 to 12).
    virtual std::string DailyDate(int year, int month, int day) const = 0;
    virtual std::string SettingsTitle() const = 0;
    virtual std::string SettingMusic() const = 0;
    virtual std::string SettingEffects() const = 0;
    virtual std::string SettingHaptics() const = 0;
    // Under the vibration switch on a device that cannot vibrate.
    virtual std::string SettingNoHaptics() const = 0;
    virtual std::string SettingReducedMotion() const = 0;
    virtual std::string SettingAimLine() const = 0;
    virtual std::string SettingLanguage() const = 0;
    // The language choices: the device's, and each language by its own name.
    virtual std::string LanguageDevice() const = 0;
    std::string LanguageEnglish() const { return "English"; }
    std::string LanguageTurkish() const { return "Türkçe"; }

    // --- results, the solution and recorded plays, after the loss reasons
    // What a win left: "3 shots left", "1 shot left", "No shots left".
    virtual std::string ShotsLeft(int shots) const = 0;
    // The best win's: "Best: 3 shots left".
    virtual std::string BestShotsLeft(int shots) const = 0;
    // The loss panel's button that plays the level's solution by itself.
    virtual std::string ShowMe() const = 0;
    // Over the level while its solution plays.
    virtual std::string Demonstration() const = 0;
    // Over the level while the player's best win plays again.
    virtual std::string YourBest() const = 0;
    // The level select's switch: a tap on a won level then plays its best win.
    virtual std::string WatchYourBest() const = 0;
    // Under the switch while it is on.
    virtual std::string PickABest() const = 0;
    // A progress code entered: refused, or merged with so many levels new here.
    virtual std::string CodeWrong() const = 0;
    virtual std::string CodeMerged(int levelsAdded) const = 0;
    // The settings page's progress code: its heading, the button that opens the keypad (and its
    // heading), and on the keypad the hint while nothing is typed and its buttons.
    virtual std::string SettingProgressCode() const = 0;
    virtual std::string CodeEnter() const = 0;
    virtual std::string CodeHint() const = 0;
    virtual std::string CodeAdd() const = 0;
    virtual std::string CodeClear() const = 0;
    virtual std::string CodeClose() const = 0;

    // Cheer number n (1 to 15), or an empty string for any other n.
    std::string WinText(int n) const;

protected:
    Lang() {}
};

class LangEN : public Lang {
public:
    // English texts.
    LangEN() {}
    std::string WinText1() const override { return "FANTASTIC!"; }
    std::string WinText2() const override { return "GOOD JOB!"; }
    std::string WinText3() const override { return "PERFECT!"; }
    std::string WinText4() const override { return "AMAZING!"; }
    std::string WinText5() const override { return "YEEEEEEES!"; }
    std::string WinText6() const override { return "LET'S GOOO!"; }
    std::string WinText7() const override { return "SUPERB!"; }
    std::string WinText8() const override { return "FINALLY!"; }
    std::string WinText9() const override { return "THAT'S IT!"; }
    std::string WinText10() const override { return "NICE!"; }
    std::string WinText11() const override { return "CLEAN!"; }
    std::string WinText12() const override { return "WONDERFUL!"; }
    std::string WinText13() const override { return "WIZARD!"; }
    std::string WinText14() const override { return "WHAT!!!"; }
    std::string WinText15() const override { return "COOL!"; }
    std::string LevelSelect() const override { return "LEVELS"; }
    std::string loadingtext() const override { return "Loading"; }
    std::string Level1Tap() const override { return "TAP ANYWHERE TO CRUSH"; }
    std::string Level1Touch() const override { return "DON'T TOUCH LINES"; }
    std::string Level1Out() const override { return "TAP AGAIN TO GO OUT"; }
    std::string Level2A() const override { return "1) JUST CRUSH 1 BALL"; }
    std::string Level2B() const override { return "2) SHOOT OUT"; }
    std::string Level2Shots() const override { return "SHOTS"; }
    std::string Bolumler() const override { return "Level "; }
    std::string LossWall() const override { return "Hit a wall"; }
    std::string LossShots() const override { return "Out of shots"; }
    std::string LossTime() const override { return "Time is up"; }
    std::string ShotsLeft(int shots) const override {
        if (shots == 0) return "No shots left";
        return std::to_string(shots) + (shots == 1 ? " shot left" : " shots left");
    }
    std::string BestShotsLeft(int shots) const override {
        if (shots == 0) return "Best: no shots left";
        return "Best: " + std::to_string(shots) + (shots == 1 ? " shot left" : " shots left");
    }
    std::string ShowMe() const override { return "Show me"; }
    std::string Demonstration() const override { return "The solution"; }
    std::string YourBest() const override { return "Your best"; }
    std::string WatchYourBest() const override { return "Watch your best"; }
    std::string PickABest() const override { return "Tap a won level"; }
    std::string CodeWrong() const override { return "That code is not right"; }
    std::string CodeMerged(int levelsAdded) const override {
        return "Progress added: " + std::to_string(levelsAdded) +
               (levelsAdded == 1 ? " level" : " levels");
    }
    std::string SettingProgressCode() const override { return "Progress code"; }
    std::string CodeEnter() const override { return "Enter a code"; }
    std::string CodeHint() const override { return "Type the code of your other device"; }
    std::string CodeAdd() const override { return "Add"; }
    std::string CodeClear() const override { return "Clear"; }
    std::string CodeClose() const override { return "Close"; }
    std::string PauseTitle() const override { return "Paused"; }
    std::string RateQuestion() const override { return "Enjoying Ring Breaker?"; }
    std::string RateButton() const override { return "Rate it"; }
    std::string Today() const override { return "TODAY"; }
    std::string Streak(int days) const override;
    std::string DailyDate(int year, int month, int day) const override;
    std::string SettingsTitle() const override { return "SETTINGS"; }
    std::string SettingMusic() const override { return "Music"; }
    std::string SettingEffects() const override { return "Sound effects"; }
    std::string SettingHaptics() const override { return "Vibration"; }
    std::string SettingNoHaptics() const override { return "This device does not vibrate"; }
    std::string SettingReducedMotion() const override { return "Reduced motion"; }
    std::string SettingAimLine() const override { return "Aim line"; }
    std::string SettingLanguage() const override { return "Language"; }
    std::string LanguageDevice() const override { return "Device"; }
};

class LangTR : public Lang {
public:
    // Turkish texts; Turkish keeps dotted İ and dotless I apart, and so do these.
    LangTR() {}
    std::string WinText1() const override { return "SÜPERSİN!"; }
    std::string WinText2() const override { return "HARİKASIN!"; }
    std::string WinText3() const override { return "FANTASTİK!"; }
    std::string WinText4() const override { return "BRAVO!"; }
    std::string WinText5() const override { return "MÜKEMMEL!"; }
    std::string WinText6() const override { return "EVEEEEEET!"; }
    std::string WinText7() const override { return "MUHTEŞEM!"; }
    std::string WinText8() const override { return "SONUNDA!"; }
    std::string WinText9() const override { return "İŞTE BU!"; }
    std::string WinText10() const override { return "GÜZEL!"; }
    std::string WinText11() const override { return "ENFES!"; }
    std::string WinText12() const override { return "NEFiS!"; }
    std::string WinText13() const override { return "ŞAHANE!"; }
    std::string WinText14() const override { return "MÜTHİŞ!"; }
    std::string WinText15() const override { return "KUSURSUZ!"; }
    std::string LevelSelect() const override { return "BÖLÜMLER"; }
    std::string loadingtext() const override { return "Yükleniyor"; }
    std::string Level1Tap() const override { return "KIRMAK İÇİN DOKUN"; }
    std::string Level1Touch() const override { return "ÇİZGİLERE ASLA TOPU ATMA"; }
    std::string Level1Out() const override { return "DIŞARI ÇIKMAK İÇİN DOKUN"; }
    std::string Level2A() const override { return "1) NİŞANI BEKLE VE BİR TOP KIR"; }
    std::string Level2B() const override {
        return "2) HALKAYI KIRDIN, ŞİMDİ DIŞARIYA BİR TOP GÖNDER";
    }
    std::string Level2Shots() const override { return "ATIŞ HAKKI"; }
    std::string Bolumler() const override { return "Bölüm "; }
    std::string LossWall() const override { return "Duvara çarptın"; }
    std::string LossShots() const override { return "Atış hakkın bitti"; }
    std::string LossTime() const override { return "Süre doldu"; }
    std::string ShotsLeft(int shots) const override {
        if (shots == 0) return "Hiç atış kalmadı";
        return std::to_string(shots) + " atış kaldı";
    }
    std::string BestShotsLeft(int shots) const override {
        if (shots == 0) return "En iyi: hiç atış kalmadı";
        return "En iyi: " + std::to_string(shots) + " atış kaldı";
    }
    std::string ShowMe() const override { return "Bana göster"; }
    std::string Demonstration() const override { return "Çözüm"; }
    std::string YourBest() const override { return "En iyi oyunun"; }
    std::string WatchYourBest() const override { return "En iyini izle"; }
    std::string PickABest() const override { return "İzlemek için dokun"; }
    std::string CodeWrong() const override { return "Bu kod geçersiz"; }
    std::string CodeMerged(int levelsAdded) const override {
        return "İlerleme eklendi: " + std::to_string(levelsAdded) + " bölüm";
    }
    std::string SettingProgressCode() const override { return "İlerleme kodu"; }
    std::string CodeEnter() const override { return "Kod gir"; }
    std::string CodeHint() const override { return "Diğer cihazının kodunu yaz"; }
    std::string CodeAdd() const override { return "Ekle"; }
    std::string CodeClear() const override { return "Temizle"; }
    std::string CodeClose() const override { return "Kapat"; }
    std::string PauseTitle() const override { return "Duraklatıldı"; }
    std::string RateQuestion() const override { return "Ring Breaker'ı sevdin mi?"; }
    std::string RateButton() const override { return "Puan ver"; }
    std::string Today() const override { return "BUGÜN"; }
    std::string Streak(int days) const override;
    std::string DailyDate(int year, int month, int day) const override;
    std::string SettingsTitle() const override { return "AYARLAR"; }
    std::string SettingMusic() const override { return "Müzik"; }
    std::string SettingEffects() const override { return "Ses efektleri"; }
    std::string SettingHaptics() const override { return "Titreşim"; }
    std::string SettingNoHaptics() const override { return "Bu cihaz titreşmiyor"; }
    std::string SettingReducedMotion() const override { return "Azaltılmış hareket"; }
    std::string SettingAimLine() const override { return "Nişan çizgisi"; }
    std::string SettingLanguage() const override { return "Dil"; }
    std::string LanguageDevice() const override { return "Cihazın dili"; }
};

}  // namespace game
