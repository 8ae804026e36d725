// The windowed program on SDL's offscreen display: what a player's run does that a headless one
// must not (opening addresses with the system's opener).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
        return windowEnv() + " PATH=" + dir.path() + ":" + std::getenv("PATH");
    }
    // What the opener was given, once it has run (it starts apart from the game).
    std::string opened() const {
        std::string text;
        for (int i = 0; i < 100 && text.empty(); ++i) {
            std::ifstream in(dir.file("opened.txt"));
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    }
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(opener.dir.file("opened.txt"))) << "never opened";
}

TEST(WindowSound, AMachineWithoutSoundGetsOneLineOfOursAndNoLibraryNoise) {
    // The system's own sound library: on a machine without a sound card it is the one that
    // complains at length; with a card there is nothing to say at all. (The later driver setting
    // wins over the window's dummy one.)
    TempDir dir;
    const ProgramRun run = runGame("--seconds 0.5 --prefs " + dir.file("prefs.json"),
                                   windowEnv() + " SDL_AUDIODRIVER=alsa");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_LE(lineCount(run.errors), 1) << run.errors;
    if (!run.errors.empty()) {
        EXPECT_EQ(run.errors.rfind("game: no sound", 0), 0u) << run.errors;
    }
    EXPECT_EQ(run.out, "");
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
