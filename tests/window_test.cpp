// The windowed program on SDL's offscreen display: what a player's run does that a headless one
// must not (opening addresses with the system's opener), the window's size from --size, and a
// machine with no display at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/main_page.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// A folder with a stand-in for the system's opener that writes each address it gets to a file.
struct FakeOpener {
    TempDir dir;
    FakeOpener() {
        const std::string script = dir.write(
            "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + dir.file("opened.txt") + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::string env() const {
        return "PATH=" + dir.path() + ":" + std::getenv("PATH") + " " + windowEnv();
    }
    // What the opener was given (empty when it never ran). The runs below wait for every
    // process the game started, so an opener it started has written by now.
    std::string opened() const { return readFile(dir.file("opened.txt")); }
};

}  // namespace

TEST(WindowAddresses, TheMainPageButtonsOpenTheBuildsAddressesWithTheSystemOpener) {
    const struct {
        const char* button;
        std::string address;
    } cases[] = {{"Privacy", privacyPageAddress()},
                 {"Rate", std::string("market://details?id=") + appPackageIdentifier()}};
    for (const auto& c : cases) {
        FakeOpener opener;
        const ProgramRun run =
            runGame("--scene AnaSayfa --seconds 1.5 --press 1@" + std::string(c.button) +
                        " --prefs " + opener.dir.file("prefs.json"),
                    opener.env());
        ASSERT_EQ(run.status, 0) << c.button << ": " << run.errors;
        EXPECT_EQ(opener.opened(), c.address + "\n") << c.button;
    }
}

TEST(WindowAddresses, AHeadlessRunOnlyTracesTheAddress) {
    FakeOpener opener;
    const ProgramRun run = runGame(
        "--headless --scene AnaSayfa --seconds 1.5 --press 1@Privacy --trace -", opener.env());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find(privacyPageAddress()), std::string::npos) << "traced";
    EXPECT_EQ(opener.opened(), "") << "never opened";
}

TEST(WindowSound, AMachineWithoutSoundGetsOneLineOfOursAndNoLibraryNoise) {
    // The system's own sound library: on a machine without a sound card it is the one that
    // complains at length; with a card there is nothing to say at all. (The later driver setting
    // wins over the window's dummy one.)
    TempDir dir;
    const ProgramRun run = runGame("--seconds 0.5 --prefs " + dir.file("prefs.json"),
                                   windowEnv() + " SDL_AUDIODRIVER=alsa");  // the later wins
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_LE(lineCount(run.errors), 1) << run.errors;
    if (!run.errors.empty()) {
        EXPECT_EQ(run.errors.rfind("game: no sound", 0), 0u) << run.errors;
    }
    EXPECT_EQ(run.out, "");
}

TEST(WindowDisplay, WithoutADisplayTheGameSaysSoInOneLineAndStops) {
    // Left to itself SDL would fall back to its offscreen driver and play on unseen; with the X11
    // driver asked for it fails at once. Both end the same way. (--seconds bounds a run that
    // would play on regardless.)
    const struct {
        const char* what;
        std::string env;
    } cases[] = {
        {"no driver asked for", ""},
        {"the X11 driver asked for", "SDL_VIDEODRIVER=x11"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const ProgramRun run = runGame(
            "--seconds 1 --prefs " + dir.file("prefs.json"),
            "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + c.env);
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.errors;
        EXPECT_EQ(lineCount(run.errors), 1) << c.what << ": " << run.errors;
        EXPECT_EQ(run.errors.rfind("game: no display", 0), 0u) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("--headless"), std::string::npos) << c.what;
    }
}

TEST(WindowSize, SizeOpensTheWindowAtThatSize) {
    TempDir dir;
    const std::string shot = dir.file("shot.png");
    const ProgramRun run = runGame("--size 400x700 --seconds 0.5 --screenshot " + shot +
                                       " --at 0.3 --prefs " + dir.file("prefs.json"),
                                   windowEnv());
    ASSERT_EQ(run.status, 0) << run.errors;
    // A PNG's width and height are the big-endian words at bytes 16 and 20.
    std::ifstream in(shot, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(word(16), 400);
    EXPECT_EQ(word(20), 700);
    EXPECT_NE(runGame("--help").out.find("in a window, the window's size"), std::string::npos)
        << "--help says so";
}

TEST(WindowLeaks, AWindowsForeignLeaksArePassedOverWhileALeakOfOursFails) {
#ifndef LEAK_PROBE
    GTEST_SKIP() << "only a checked build (scripts/test --sanitize) looks for leaks";
#else
    const ProgramRun clean = runProgram(LEAK_PROBE, "", windowEnv());
    EXPECT_EQ(clean.status, 0) << clean.errors;
    EXPECT_EQ(clean.errors, "");
    const ProgramRun leaky = runProgram(LEAK_PROBE, "--leak", windowEnv());
    EXPECT_NE(leaky.status, 0);
    EXPECT_NE(leaky.errors.find("LeakSanitizer"), std::string::npos) << leaky.errors;
    EXPECT_NE(leaky.errors.find("leakOfOurs"), std::string::npos) << leaky.errors;
#endif
}
