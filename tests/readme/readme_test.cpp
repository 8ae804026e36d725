// The example commands of the READMEs, run as written in a copy of the project, so the examples
// that write files change nothing here. The copy holds the descriptions of the levels the examples
// name and of level 1 only: the examples over --all then take seconds, not the minutes 130 levels
// take (the long "replay" check covers every level). Each example ends with exit status 0, one
// that taps a level with --report wins it, and one that asks for a picture writes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../test_support.h"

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

// The levels the commands name with --level, and level 1.
std::set<int> namedLevels(const std::vector<std::string>& commands) {
    std::set<int> out = {1};
    static const std::regex level("--level ([0-9]+)");
    for (const std::string& c : commands)
        for (auto it = std::sregex_iterator(c.begin(), c.end(), level); it != std::sregex_iterator(); ++it)
            out.insert(std::stoi((*it)[1]));
    return out;
}

// A folder laid out like the project: the programs and test fixtures linked, the assets and the
// descriptions of `levels` copied.
class Sandbox {
public:
    explicit Sandbox(const std::set<int>& levels) {
        const fs::path root(dir_.path());
        fs::create_directories(root / "build");
        fs::create_directory_symlink(fs::path(GAME_BINARY).parent_path(), root / "build/release");
        fs::create_directory_symlink(repoRoot() / "tests", root / "tests");
        fs::create_directories(root / "tools/levels");
        for (const auto& f : fs::directory_iterator(repoRoot() / "tools/levels")) {
            std::smatch m;
            const std::string name = f.path().filename().string();
            static const std::regex description("Level([0-9]+)\\.json");
            if (std::regex_match(name, m, description) && !levels.count(std::stoi(m[1]))) continue;
            fs::copy(f.path(), root / "tools/levels" / name);
        }
        fs::copy(repoRoot() / "assets", root / "assets", fs::copy_options::recursive);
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
    Sandbox sandbox(namedLevels(commands));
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
        for (const char* option : {"--screenshot ", "--ramp ", "--sheet "}) {
            const size_t at = command.find(option);
            if (at == std::string::npos) continue;
            const size_t from = at + std::strlen(option);
            const std::string name = command.substr(from, command.find(' ', from) - from);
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
