// The README's command-line examples, run as written from a scratch folder: each ends normally,
// and one said to win a level wins it. An example that goes stale fails here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(TEST_SCENES).parent_path().parent_path();
constexpr const char* kProgram = "build/release/game";

// The lines of the README's "Examples:" block that run the game.
std::vector<std::string> examples() {
    std::ifstream in(kSourceRoot / "README.md");
    std::vector<std::string> out;
    bool inBlock = false, afterHeading = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Examples:") afterHeading = true;
        if (afterHeading && line.rfind("```", 0) == 0) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        if (inBlock && line.rfind(kProgram, 0) == 0) out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(Readme, EveryCommandLineExampleRunsAsDescribed) {
    const std::vector<std::string> lines = examples();
    ASSERT_GE(lines.size(), 3u) << "the README's examples block was not found";
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const size_t hash = line.find("  #");
        const std::string said = hash == std::string::npos ? "" : line.substr(hash + 3);
        std::istringstream words(line.substr(0, hash));
        std::string command = GAME_BINARY, word;
        words >> word;  // the program
        while (words >> word) {
            // Files the example names in the project are found there; what it writes lands in
            // the scratch folder.
            if (std::filesystem::exists(kSourceRoot / word)) word = (kSourceRoot / word).string();
            command += " " + word;
        }
        TempDir dir;
        const std::string output = dir.file("out.txt");
        const int raw = std::system(("cd " + dir.path() + " && " + command + " > " + output).c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        if (said.find("wins") == std::string::npos) continue;
        std::ifstream in(output);
        std::string last;
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) last = l;
        const json report = json::parse(last, nullptr, false);
        ASSERT_TRUE(report.is_object()) << "no report at the end of the output";
        EXPECT_EQ(report["flags"]["GameWin"], true);
        EXPECT_EQ(report["flags"]["GameOver"], false);
    }
}
