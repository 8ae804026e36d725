// The command line's answer to a bad value: exit status 2 and one line on standard error that
// begins with the program's name and says what was expected.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

using namespace testing_support;

// Runs the game once per bad command line and checks its exit status and both output streams. Each
// row pairs the arguments with a piece of text that the error line must contain, so the wording
// around it may change freely.
TEST(Options, EveryBadValueGetsOneLineNamingTheProgramAndWhatWasExpected) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Both sides of a limit matter here: 4097x4096 is 16781312 pixels, just 4096 above the
    // permitted 16777216.
    const Case cases[] = {
        {"--level abc", "--level: expected a level number from 1 to 130, got 'abc'"},
        {"--level 0", "--level: expected a level number"},
        {"--level 131", "--level: expected a level number"},
        {"--level 1.5", "--level: expected a level number"},
        {"--dt abc", "--dt: expected seconds"},
        {"--dt 0", "--dt: expected seconds"},
        {"--seed abc", "--seed: expected a whole number"},
        {"--seed -1", "--seed: expected a whole number"},
        {"--frames x", "--frames: expected a whole number"},
        {"--seconds soon", "--seconds: expected a number"},
        {"--size 3x", "--size: expected WxH"},
        // A screenshot this large would take gigabytes to draw.
        {"--size 16384x16384 --screenshot big.png --at 0",
         "--size: a screenshot of 16384x16384 would take about 3 GB to draw; a screenshot may "
         "have at most 16777216 pixels (4096x4096)"},
        {"--size 4097x4096 --screenshot big.png --at 0", "--size: a screenshot of 4097x4096"},
        {"--bogus", "--bogus"},
        {"--scene Nowhere", "Nowhere"},
        {"--level 1 --scene AnaSayfa", "excludes"},
        {"--level 1 --record /nonexistent/folder/run.json", "--record: the folder"},
        {"--replay run.json --level 3", "excludes"},
        {"--import-progress 000000 --level 2", "excludes"},
    };
    for (const Case& c : cases) {
        std::string args = std::string("--headless ") + c.args;
        // A time limit is added only when the row has none, so that the rows testing --seconds and
        // --frames keep their bad value as the sole limit.
        if (args.find("--seconds") == std::string::npos &&
            args.find("--frames") == std::string::npos)
            args += " --seconds 0.1";  // a good run would end at once
        const ProgramRun run = runGame(args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(lineCount(run.errors), 1) << c.args << ": " << run.errors;
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix.
        EXPECT_EQ(run.errors.rfind("game: ", 0), 0u) << c.args << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.args << ": " << run.errors;
        // Errors must not leak into standard output.
        EXPECT_EQ(run.out, "") << c.args;
    }
}
