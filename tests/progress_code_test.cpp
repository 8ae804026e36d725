// The progress code: a round trip from one device to another, the merge that never loses a win,
// and a table of codes that are refused without changing anything.
#include "progress/progress_code.h"

#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "test_support.h"

using namespace testing_support;
using progress::CodeProblem;
using progress::LevelResult;
using progress::Results;

namespace {

// One device's progress, in memory.
struct Device {
    eng::PrefStore prefs{""};
    eng::PrefStore store{"", {}, progress::resultRules()};
    // Stays below store: members are built in the order they are declared, and this one is built
    // from store.
    Results results{store};

    // Records a win in both stores: level 5 sets "5Done" and "6Unlocked" in prefs. Wins and
    // attempts are raised to at least 1, while stars and best are replaced, even by lower values.
    void won(int level, int stars, int best) {
        prefs.setInt(std::to_string(level) + "Done", 1);
        prefs.setInt(std::to_string(level + 1) + "Unlocked", 1);
        LevelResult r = results.get(level);
        r.wins = std::max(r.wins, 1);
        r.attempts = std::max(r.attempts, 1);
        r.stars = stars;
        r.best = best;
        results.put(std::to_string(level), r);
    }
    std::string code() const { return progress::exportProgress(prefs, results); }
};

// The code with every letter that is not a dash.
std::string lettersOf(const std::string& code) {
    // With the dashes gone every index holds a letter, so a test can change one position without
    // hitting a separator.
    std::string out;
    for (char c : code)
        if (c != '-') out += c;
    return out;
}

// A code made from a string of '0' and '1' as the game writes one: zero bits up to a letter,
// then the CRC-16/CCITT of them, five bits to a letter. Codes the game would never write, with a
// good check.
std::string codeOfBits(std::string bits) {
    while ((bits.size() + 16) % 5 != 0) bits += '0';
    // The padding makes the bits and the 16 check bits together a multiple of five: 17 bits grow
    // to 19, and 19 + 16 = 35 gives seven letters. The check covers the padding too.
    unsigned crc = 0xFFFF;
    for (char b : bits) {
        // The register's top bit is read before the shift pushes it out; where it differs from the
        // next bit, the polynomial 0x1021 is mixed in.
        const bool top = ((crc >> 15) & 1u) != (b == '1');
        crc = (crc << 1) & 0xFFFF;
        if (top) crc ^= 0x1021;
    }
    for (int i = 15; i >= 0; --i) bits += ((crc >> i) & 1u) ? '1' : '0';
    // Five bits pick one of 32 letters; I, L, O and U are not among them. Bits 00100 are 4 and
    // give "4", 11110 are 30 and give "Y".
    const char* letters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string code;
    for (size_t i = 0; i < bits.size(); i += 5)
        code += letters[std::stoi(bits.substr(i, 5), nullptr, 2)];
    return code;
}

}  // namespace

TEST(ProgressCode, MovesWinsStarsAndBestsToAnotherDevice) {
    Device phone;
    phone.won(1, 3, 3);
    phone.won(2, 2, 1);
    phone.won(3, 1, 0);
    phone.won(5, 3, 6);     // level 4 left unwon: 5 was open by an earlier code
    phone.won(130, 0, -1);  // won before results were kept: no stars, no best known
    const std::string code = phone.code();
    for (size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(code[i] == '-', i % 6 == 5) << code << ": groups of five letters";
    // Leaves room for the longest code: 11 bits of head and 6 for each of 130 won levels are 791,
    // with check and padding 810. That is 162 letters and 32 dashes, 194 characters.
    EXPECT_LE(code.size(), 200u);

    Device laptop;
    laptop.won(2, 3, 2);  // better here: kept
    // A loss without a win is not carried by a code, so it shows whether the merge leaves other
    // results alone.
    laptop.results.recordLoss("9");
    const progress::CodeImport done = progress::importProgress(code, laptop.prefs, laptop.results);
    ASSERT_TRUE(done.ok()) << done.message;
    EXPECT_EQ(done.levelsAdded, 4) << "levels 1, 3, 5 and 130 are new here";
    for (int level : {1, 2, 3, 5, 130}) {
        EXPECT_EQ(laptop.prefs.getInt(std::to_string(level) + "Done"), 1) << level;
        EXPECT_EQ(laptop.prefs.getInt(std::to_string(level + 1) + "Unlocked"), 1) << level;
    }
    EXPECT_EQ(laptop.prefs.getInt("4Done"), 0);
    EXPECT_EQ(laptop.prefs.getInt("1Unlocked"), 1);
    EXPECT_EQ(laptop.prefs.getInt("LastLevelNumber"), 130);
    // Each row starts with the level; its second pair is the stars and best expected after the
    // merge. For level 2 the phone sent 2 and 1, but the laptop's 3 and 2 stand.
    const std::pair<int, int> starsAndBest[][2] = {{{1, 3}, {3, 3}},
                                                   {{2, 3}, {3, 2}},
                                                   {{3, 1}, {1, 0}},
                                                   {{5, 3}, {3, 6}},
                                                   {{130, 0}, {0, -1}}};
    for (const auto& row : starsAndBest) {
        const LevelResult r = laptop.results.get(row[0].first);
        EXPECT_EQ(r.stars, row[1].first) << "level " << row[0].first;
        EXPECT_EQ(r.best, row[1].second) << "level " << row[0].first;
        EXPECT_TRUE(r.won()) << row[0].first;
    }
    EXPECT_EQ(laptop.results.get(9).lossStreak, 1) << "what was only here stays";

    // Back again: the laptop's code now holds both devices' progress, and merging it into the
    // phone changes only what the laptop had better.
    ASSERT_TRUE(progress::importProgress(laptop.code(), phone.prefs, phone.results).ok());
    EXPECT_EQ(phone.results.get(2).stars, 3);
    // Equal codes mean equal wins, stars and bests. The laptop's loss on level 9 is not in its
    // code, so it does not set the two apart.
    EXPECT_EQ(phone.code(), laptop.code());
    EXPECT_EQ(progress::importProgress(phone.code(), phone.prefs, phone.results).levelsAdded, 0)
        << "merging a device's own code changes nothing";
}

TEST(ProgressCode, ReadsAsAPersonTypesIt) {
    Device phone;
    phone.won(1, 3, 2);
    phone.won(2, 2, 1);
    const std::string code = phone.code();
    // The alphabet has neither O nor L, so they can be read as 0 and 1 without confusing two
    // codes.
    std::string typed;  // lower case, blanks for dashes, O for 0, l for 1
    for (char c : code)
        typed += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(tolower(c));
    Device other;
    const progress::CodeImport done = progress::importProgress(typed, other.prefs, other.results);
    EXPECT_TRUE(done.ok()) << typed << ": " << done.message;
    EXPECT_EQ(other.code(), code);
}

TEST(ProgressCode, BadCodesAreRefusedAndChangeNothing) {
    Device phone;
    phone.won(1, 3, 3);
    phone.won(2, 2, 1);
    phone.won(3, 3, 2);
    const std::string good = lettersOf(phone.code());
    std::string typo = good;
    // The new letter must differ from the old one: an A written over an A would leave a good code.
    typo[3] = typo[3] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    // Swapping two equal letters would leave the code valid, so the search goes on from position 2
    // to the first neighbours that differ.
    size_t pair = 2;
    while (swapped[pair] == swapped[pair + 1]) ++pair;
    std::swap(swapped[pair], swapped[pair + 1]);
    // The cases up to "all zeros" fail on their letters or their check. Six zeros do not pass,
    // because the check starts from 0xFFFF and cannot reach zero over zero bits alone.
    const struct {
        const char* name;
        std::string code;
        // In the later cases the check is right, so the content alone decides. A count of 131 is
        // one past the last level, and a count of 3 followed by three bits is cut short. An extra
        // 00000 turns 17 bits into 22 and so takes eight letters where seven would do; a stray 1
        // makes the padding 10 instead of 00.
        CodeProblem problem;
    } cases[] = {
        {"empty", "", CodeProblem::Empty},
        {"blanks and dashes only", " - -  ", CodeProblem::Empty},
        {"a letter outside the alphabet", good.substr(0, 4) + "U" + good.substr(5),
         CodeProblem::NotALetter},
        {"punctuation", good + "!", CodeProblem::NotALetter},
        {"a byte beyond ASCII", good.substr(0, 3) + "\xc3\xa9" + good.substr(3),
         CodeProblem::NotALetter},
        {"one letter mistyped", typo, CodeProblem::WrongCheck},
        {"two letters swapped", swapped, CodeProblem::WrongCheck},
        {"the last letter left out", good.substr(0, good.size() - 1), CodeProblem::WrongCheck},
        {"a letter added", good + "7", CodeProblem::WrongCheck},
        {"cut in half", good.substr(0, good.size() / 2), CodeProblem::WrongCheck},
        {"too short for a check", "ABC", CodeProblem::WrongCheck},
        {"another device's code twice", good + good, CodeProblem::WrongCheck},
        {"all zeros", "000000", CodeProblem::WrongCheck},
        // Well checked, but not what the game writes (format, level count, level bits):
        {"format 0",
         codeOfBits("000"
                    "00000000"),
         CodeProblem::Malformed},
        {"a newer format",
         codeOfBits("010"
                    "00000001"
                    "1"
                    "11"
                    "011"),
         CodeProblem::NewerVersion},
        {"level 131",
         codeOfBits("001"
                    "10000011"),
         CodeProblem::Malformed},
        {"levels cut short",
         codeOfBits("001"
                    "00000011"
                    "1"
                    "11"),
         CodeProblem::Malformed},
        {"its last level not won",
         codeOfBits("001"
                    "00000010"
                    "1"
                    "11"
                    "011"
                    "0"),
         CodeProblem::Malformed},
        {"a letter to spare",
         codeOfBits("001"
                    "00000001"
                    "1"
                    "11"
                    "011"
                    "00000"),
         CodeProblem::Malformed},
        {"padding that is not zero",
         codeOfBits("001"
                    "00000001"
                    "1"
                    "11"
                    "011"
                    "1"),
         CodeProblem::Malformed},
    };
    // Ties the helper to the exporter: format 001, level count 00000001, then 1 for won, 11 for
    // three stars and 011 for a best of 3. With a wrong check from the helper, the later cases
    // would give WrongCheck instead of their own problem.
    EXPECT_EQ(codeOfBits("001"
                         "00000001"
                         "1"
                         "11"
                         "011"),
              [] {
                  Device one;
                  one.won(1, 3, 3);
                  return lettersOf(one.code());
              }())
        << "the helper writes codes as the game does";
    for (const auto& c : cases) {
        // A new device for each case keeps the cases apart, and the win on level 7 gives both
        // stores something to lose.
        Device laptop;
        laptop.won(7, 2, 1);
        // Plain auto makes a copy, so the comparison below is with the entries as they stood
        // before the import.
        const auto prefsBefore = laptop.prefs.entries();
        const auto resultsBefore = laptop.store.entries();
        const progress::CodeImport done =
            progress::importProgress(c.code, laptop.prefs, laptop.results);
        EXPECT_EQ(done.problem, c.problem) << c.name << ": " << done.message;
        EXPECT_FALSE(done.message.empty()) << c.name;
        EXPECT_EQ(laptop.prefs.entries(), prefsBefore) << c.name;
        EXPECT_EQ(laptop.store.entries(), resultsBefore) << c.name;
    }
}

TEST(ProgressCode, TheCommandLineExportsAndImportsTheFilesGiven) {
    TempDir phone, laptop;
    phone.write("prefs.json", "{\"1Done\": 1, \"2Unlocked\": 1, \"2Done\": 1, \"3Unlocked\": 1}");
    // Level 2 has no result here and is done in prefs.json alone; it must still count, as "2
    // levels added" shows below.
    phone.write("results.json", "{\"1\": {\"wins\": 1, \"stars\": 3, \"best\": 2}}");
    const ProgramRun exported = runGame("--export-progress --prefs " + phone.file("prefs.json"));
    ASSERT_EQ(exported.status, 0) << exported.errors;
    ASSERT_EQ(lineCount(exported.out), 1) << exported.out;
    const std::string code = exported.out.substr(0, exported.out.size() - 1);
    // A value outside its key's range is read as the game reads it (2 done), with its one line.
    TempDir edited;
    edited.write("prefs.json", "{\"1Done\": 1, \"2Unlocked\": 1, \"2Done\": 7, \"3Unlocked\": 1}");
    edited.write("results.json", "{\"1\": {\"wins\": 1, \"stars\": 3, \"best\": 2}}");
    const ProgramRun read = runGame("--export-progress --prefs " + edited.file("prefs.json"));
    // The complaint goes to standard error, so standard output still holds nothing but the code.
    EXPECT_EQ(read.out, exported.out) << read.errors;
    EXPECT_EQ(lineCount(read.errors), 1) << read.errors;
    EXPECT_NE(read.errors.find("\"2Done\" holds 7"), std::string::npos) << read.errors;

    const ProgramRun imported =
        runGame("--import-progress " + code + " --prefs " + laptop.file("prefs.json"));
    ASSERT_EQ(imported.status, 0) << imported.errors;
    EXPECT_NE(imported.out.find("2 levels added"), std::string::npos) << imported.out;
    // Opened only after the program has ended, so the stores read what it saved to disk.
    eng::PrefStore prefs(laptop.file("prefs.json"));
    eng::PrefStore results(laptop.file("results.json"), {}, progress::resultRules());
    EXPECT_EQ(prefs.getInt("2Done"), 1);
    EXPECT_EQ(prefs.getInt("3Unlocked"), 1);
    EXPECT_EQ(Results(results).get(1).stars, 3);
    EXPECT_EQ(Results(results).get(1).best, 2);

    // A bad code: one message, exit 2, and the files as they were, a damaged one not even moved.
    laptop.write("prefs.json", "{\"1Done\": ");
    const std::string resultsText = readFile(laptop.file("results.json"));
    // The code and prefs.json are both bad now. The single message must be about the code, so the
    // code has to be refused before the file is dealt with.
    const ProgramRun bad = runGame("--import-progress " + code.substr(0, code.size() - 1) +
                                   " --prefs " + laptop.file("prefs.json"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(lineCount(bad.errors), 1) << bad.errors;
    EXPECT_NE(bad.errors.find("check does not match"), std::string::npos) << bad.errors;
    EXPECT_EQ(readFile(laptop.file("prefs.json")), "{\"1Done\": ");
    EXPECT_EQ(readFile(laptop.file("results.json")), resultsText);
    EXPECT_FALSE(std::filesystem::exists(laptop.file("prefs.json.damaged")));
}
