// The example commands of the READMEs, run as written (in a copy of the project's levels and
// assets, so the examples that write files change nothing here): each ends with exit status 0,
// an example that taps a level with --report wins it, and a screenshot example writes its file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

fs::path repoRoot() { return fs::weakly_canonical(fs::path(TEST_SCENES) / ".." / ".."); }

// The commands of the ```sh blocks that run the project's programs, without their comments.
std::vector<std::string> exampleCommands(const fs::path& readme) {
    std::ifstream in(readme);
    std::vector<std::string> out;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line == "```sh";
            continue;
        }
        if (!inBlock || line.rfind("build/release/", 0) != 0) continue;
        const size_t comment = line.find(" #");
        if (comment != std::string::npos) line.erase(comment);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string fileText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder laid out like the project: the programs and test fixtures linked, the levels and the
// assets copied.
class Sandbox {
public:
    Sandbox() {
        fs::create_directories(fs::path(dir_.path()) / "build");
        fs::create_directory_symlink(fs::path(GAME_BINARY).parent_path(), fs::path(dir_.path()) / "build/release");
        fs::create_directory_symlink(repoRoot() / "tests", fs::path(dir_.path()) / "tests");
        fs::create_directories(fs::path(dir_.path()) / "tools");
        fs::copy(repoRoot() / "tools/levels", fs::path(dir_.path()) / "tools/levels", fs::copy_options::recursive);
        fs::copy(repoRoot() / "assets", fs::path(dir_.path()) / "assets", fs::copy_options::recursive);
    }
    // Runs a command in the folder: its exit status, standard output in `out`.
    int run(const std::string& command, std::string& out) const {
        const std::string file = dir_.file("stdout.txt");
        const int raw = std::system(("cd " + dir_.path() + " && " + command + " > " + file + " 2> " + dir_.file("stderr.txt")).c_str());
        out = fileText(file);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string errors() const { return fileText(dir_.file("stderr.txt")); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
};

class Readme : public testing::TestWithParam<const char*> {};

TEST_P(Readme, ExamplesRunAsTheTextSays) {
    const std::vector<std::string> commands = exampleCommands(repoRoot() / GetParam());
    ASSERT_FALSE(commands.empty()) << GetParam() << " shows no example commands";
    Sandbox sandbox;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        std::string out;
        ASSERT_EQ(sandbox.run(command, out), 0) << sandbox.errors();
        if (command.find("--tap") != std::string::npos && command.find("--report") != std::string::npos) {
            const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
            const nlohmann::json report = nlohmann::json::parse(last);
            EXPECT_EQ(report["flags"]["GameWin"], true) << last;
            EXPECT_EQ(report["flags"]["GameOver"], false) << last;
        }
        const size_t shot = command.find("--screenshot ");
        if (shot != std::string::npos) {
            const std::string name = command.substr(shot + 13, command.find(' ', shot + 13) - shot - 13);
            EXPECT_TRUE(fs::exists(sandbox.file(name))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Readme, testing::Values("README.md", "tools/levels/README.md"),
                         [](const testing::TestParamInfo<const char*>& c) {
                             std::string name = c.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
