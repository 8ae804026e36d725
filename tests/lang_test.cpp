// Tests of the localized texts: which language each device gets, that every Get makes fresh
// texts, and the exact UTF-8 bytes of the Turkish texts (dotted İ and dotless I differ).
#include "services/lang.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/platform/services.h"

using game::Lang;
using game::LangEN;
using game::LangTR;

namespace {

// Each test sets the language it needs and leaves the platform's own answer in place after.
class LangTest : public testing::Test {
protected:
    // Runs after the body of each test in the fixture, also when an ASSERT ended it early, so a
    // language set by getFor does not carry over into the next test of the same process.
    void TearDown() override { eng::platform::setLanguageOverride(""); }
};

// The override must be set before the call to Get, which takes its language at that moment. It
// stays set after the return, so a plain Lang::Get() later in the same test still answers for this
// code.
std::shared_ptr<Lang> getFor(const std::string& code) {
    eng::platform::setLanguageOverride(code);
    return Lang::Get();
}

// One device code and the class it must lead to: false expects LangTR, which holds for German and
// French codes as well as Turkish ones.
struct LanguageCase {
    const char* code;
    bool english;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.code;
}

// Deriving from LangTest brings its TearDown to the parameterized tests, and WithParamInterface
// adds the GetParam that TEST_P needs.
class LangForDevice : public LangTest, public testing::WithParamInterface<LanguageCase> {};

}  // namespace

TEST_P(LangForDevice, PicksEnglishOnlyForEnglishDevices) {
    const std::shared_ptr<Lang> lang = getFor(GetParam().code);
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(lang, nullptr);
    if (GetParam().english) {
        // The cast gives null for an object of the other class, so the class is checked apart from
        // the texts.
        EXPECT_NE(dynamic_cast<LangEN*>(lang.get()), nullptr);
        EXPECT_EQ(lang->LevelSelect(), "LEVELS");
        EXPECT_EQ(lang->WinText1(), "FANTASTIC!");
    } else {
        EXPECT_NE(dynamic_cast<LangTR*>(lang.get()), nullptr);
        EXPECT_EQ(lang->LevelSelect(), "B\xC3\x96L\xC3\x9CMLER");
        EXPECT_EQ(lang->WinText1(), "S\xC3\x9CPERS\xC4\xB0N!");
    }
    // Compares pointers: currentLang must be the very object Get returned, not just one of the
    // same language.
    EXPECT_EQ(Lang::currentLang, lang);
}

// The codes mark the edges of the rule: case does not matter and a region may follow either '_' or
// '-', but "eng" is not English, so matching the first two letters would be too loose.
INSTANTIATE_TEST_SUITE_P(LangDevices, LangForDevice,
                         testing::Values(LanguageCase{"en", true}, LanguageCase{"en_US", true},
                                         LanguageCase{"EN-GB", true}, LanguageCase{"tr", false},
                                         LanguageCase{"tr_TR", false}, LanguageCase{"de", false},
                                         LanguageCase{"fr", false}, LanguageCase{"eng", false}),
                         [](const testing::TestParamInfo<LanguageCase>& param) {
                             // googletest takes only letters, digits and underscores in a test
                             // name, so "EN-GB" becomes "EN_GB". The names must also differ from
                             // each other, so a further case "EN_GB" would clash with it.
                             std::string name = param.param.code;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST_F(LangTest, EveryGetMakesAFreshObject) {
    for (const char* code : {"en", "tr"}) {
        SCOPED_TRACE(code);
        // Held until the end of the round: were the first object freed, the second could get its
        // address and the comparison of pointers would mean nothing.
        const std::shared_ptr<Lang> first = getFor(code);
        const std::shared_ptr<Lang> second = Lang::Get();
        EXPECT_NE(first, second);
        // Named first: clang warns of a call inside typeid, and the fuzz build is made with clang.
        const Lang& firstLang = *first;
        // typeid looks at the object behind a reference to a polymorphic class, so this compares
        // LangEN or LangTR and not the declared type Lang.
        const Lang& secondLang = *second;
        EXPECT_EQ(typeid(firstLang), typeid(secondLang));
        EXPECT_EQ(Lang::currentLang, second);
    }
}

// Goes from English to Turkish and back while the earlier objects are still held, so a text that
// followed the current language instead of its own object would show up.
TEST_F(LangTest, LanguageChangeShowsAtTheNextGetOnly) {
    const std::shared_ptr<Lang> english = getFor("en");
    const std::shared_ptr<Lang> turkish = getFor("tr");
    EXPECT_EQ(Lang::currentLang, turkish);
    EXPECT_EQ(english->loadingtext(), "Loading");
    EXPECT_EQ(turkish->loadingtext(), "Y\xC3\xBCkleniyor");

    const std::shared_ptr<Lang> englishAgain = getFor("en");
    EXPECT_EQ(Lang::currentLang, englishAgain);
    EXPECT_EQ(englishAgain->loadingtext(), "Loading");
    EXPECT_EQ(turkish->loadingtext(), "Y\xC3\xBCkleniyor") << "a fetched object keeps its language";
}

// The prefix brings its own trailing space: "Level " and "7" make "Level 7".
TEST_F(LangTest, LevelLabelIsThePrefixAndTheNumber) {
    EXPECT_EQ(getFor("en")->Bolumler() + std::to_string(7), "Level 7");
    EXPECT_EQ(getFor("tr")->Bolumler() + std::to_string(7), "B\xC3\xB6l\xC3\xBCm 7");
}

// Makes LangTR directly, so it does not depend on the language override and needs no fixture.
TEST(LangTurkish, TextsWithTurkishLettersHaveTheExactBytes) {
    // İ is C4 B0, Ş is C5 9E; the dotless capital I is plain ASCII and NEFiS has a small i.
    const LangTR tr;
    // Split literals keep a hex escape from swallowing the letter after it.
    // clang-format off
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {tr.WinText1(), "S\xC3\x9CPERS\xC4\xB0N!"},
        {tr.WinText2(), "HAR\xC4\xB0KASIN!"},
        {tr.WinText3(), "FANTAST\xC4\xB0K!"},
        {tr.WinText5(), "M\xC3\x9CKEMMEL!"},
        {tr.WinText7(), "MUHTE\xC5\x9E" "EM!"},
        {tr.WinText9(), "\xC4\xB0\xC5\x9ETE BU!"},
        {tr.WinText10(), "G\xC3\x9CZEL!"},
        {tr.WinText12(), "NEFiS!"},
        {tr.WinText13(), "\xC5\x9E" "AHANE!"},
        {tr.WinText14(), "M\xC3\x9CTH\xC4\xB0\xC5\x9E!"},
        {tr.LevelSelect(), "B\xC3\x96L\xC3\x9CMLER"},
        {tr.Level1Tap(), "KIRMAK \xC4\xB0\xC3\x87\xC4\xB0N DOKUN"},
        {tr.Level1Touch(), "\xC3\x87\xC4\xB0ZG\xC4\xB0LERE ASLA TOPU ATMA"},
        {tr.Level1Out(), "DI\xC5\x9E" "ARI \xC3\x87IKMAK \xC4\xB0\xC3\x87\xC4\xB0N DOKUN"},
        {tr.Level2A(), "1) N\xC4\xB0\xC5\x9E" "ANI BEKLE VE B\xC4\xB0R TOP KIR"},
        {tr.Level2B(), "2) HALKAYI KIRDIN, \xC5\x9E\xC4\xB0MD\xC4\xB0 DI\xC5\x9E" "ARIYA B\xC4\xB0R TOP "
                       "G\xC3\x96NDER"},
        {tr.Level2Shots(), "ATI\xC5\x9E HAKKI"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// WinText(n) and the numbered methods must agree. The first, middle and last numbers are compared
// directly, and the set then shows that the 15 texts differ from each other.
TEST(LangWinText, NumberPicksTheMatchingCheer) {
    const LangEN en;
    const LangTR tr;
    // The casts give both pointers one type, without which the type of the braced list could not
    // be deduced.
    for (const Lang* lang : {static_cast<const Lang*>(&en), static_cast<const Lang*>(&tr)}) {
        EXPECT_EQ(lang->WinText(1), lang->WinText1());
        EXPECT_EQ(lang->WinText(8), lang->WinText8());
        EXPECT_EQ(lang->WinText(15), lang->WinText15());
        std::set<std::string> distinct;
        for (int n = 1; n <= 15; ++n) {
            EXPECT_FALSE(lang->WinText(n).empty()) << n;
            distinct.insert(lang->WinText(n));
        }
        EXPECT_EQ(distinct.size(), 15u) << "two numbers give the same cheer";
        // Numbers just outside 1 to 15, a negative one and a far one give an empty text and not a
        // wrapped or clamped cheer.
        for (int n : {0, 16, -1, 1000}) EXPECT_EQ(lang->WinText(n), "") << n;
    }
    EXPECT_EQ(en.WinText(14), "WHAT!!!");
    EXPECT_EQ(tr.WinText(15), "KUSURSUZ!");
}

// Zero has a wording of its own in both languages. English also tells 1 from more, while Turkish
// keeps the same words for 1 and 3.
TEST(LangResults, CountedTextsInBothLanguages) {
    const LangEN en;
    const LangTR tr;
    // clang-format off
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {en.ShotsLeft(0), "No shots left"},
        {en.ShotsLeft(1), "1 shot left"},
        {en.ShotsLeft(3), "3 shots left"},
        {en.BestShotsLeft(0), "Best: no shots left"},
        {en.BestShotsLeft(1), "Best: 1 shot left"},
        {en.BestShotsLeft(3), "Best: 3 shots left"},
        {en.CodeMerged(1), "Progress added: 1 level"},
        {en.CodeMerged(12), "Progress added: 12 levels"},
        // Turkish counts without a plural: "1 atış", "3 atış".
        {tr.ShotsLeft(0), "Hi\xC3\xA7 at\xC4\xB1\xC5\x9F kalmad\xC4\xB1"},
        {tr.ShotsLeft(1), "1 at\xC4\xB1\xC5\x9F kald\xC4\xB1"},
        {tr.ShotsLeft(3), "3 at\xC4\xB1\xC5\x9F kald\xC4\xB1"},
        {tr.BestShotsLeft(3), "En iyi: 3 at\xC4\xB1\xC5\x9F kald\xC4\xB1"},
        {tr.ShowMe(), "Bana g\xC3\xB6ster"},
        {tr.Demonstration(), "\xC3\x87\xC3\xB6z\xC3\xBCm"},
        {tr.CodeMerged(3), "\xC4\xB0lerleme eklendi: 3 b\xC3\xB6l\xC3\xBCm"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // These texts are held only to being present in both languages, so their wording can change
    // without touching this test.
    for (const Lang* lang : {static_cast<const Lang*>(&en), static_cast<const Lang*>(&tr)})
        for (const std::string& text :
             {lang->ShowMe(), lang->Demonstration(), lang->YourBest(), lang->WatchYourBest(),
              lang->PickABest(), lang->CodeWrong()})
            EXPECT_FALSE(text.empty());
}
