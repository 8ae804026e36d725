// The example commands of the READMEs, run as written in a copy of the project, so the examples
// that write files change nothing here. The copy holds the descriptions of the levels the examples
// name and of level 1 only: the examples over --all then take seconds, not the minutes 130 levels
// take (the long "replay" check covers every level). Each example ends with exit status 0, one
// that taps a level with --report wins it, and one that asks for a picture writes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

fs::path repoRoot() {
    return fs::weakly_canonical(fs::path(TEST_SCENES) / ".." / "..");
}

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

// The whole number that `text` holds from `at` on (digits only), or -1. Read by hand: GCC 12 takes
// std::regex for uninitialized under the sanitizers.
int numberAt(const std::string& text, size_t at, size_t end = std::string::npos) {
    end = std::min(end, text.size());
    size_t stop = at;
    while (stop < end && std::isdigit(static_cast<unsigned char>(text[stop]))) ++stop;
    return stop == at || stop - at > 6 ? -1 : std::stoi(text.substr(at, stop - at));
}

// The levels the commands name with --level, and level 1.
std::set<int> namedLevels(const std::vector<std::string>& commands) {
    std::set<int> out = {1};
    const std::string flag = "--level ";
    for (const std::string& c : commands)
        for (size_t at = c.find(flag); at != std::string::npos; at = c.find(flag, at + 1))
            if (const int n = numberAt(c, at + flag.size()); n >= 0) out.insert(n);
    return out;
}

// The level number of a description's file name ("Level12.json"), or -1 for any other file.
int descriptionNumber(const std::string& name) {
    const std::string head = "Level", tail = ".json";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const size_t end = name.size() - tail.size();
    const int n = numberAt(name, head.size(), end);
    return n >= 0 && std::to_string(n).size() == end - head.size() ? n : -1;
}

// A folder laid out like the project: the programs and test fixtures linked, the assets and the
// descriptions of `levels` copied, and an empty docs folder for the pictures the examples draw.
class Sandbox {
public:
    explicit Sandbox(const std::set<int>& levels) {
        const fs::path root(dir_.path());
        fs::create_directories(root / "build");
        fs::create_directory_symlink(fs::path(GAME_BINARY).parent_path(), root / "build/release");
        fs::create_directory_symlink(repoRoot() / "tests", root / "tests");
        fs::create_directories(root / "tools/levels");
        fs::create_directories(root / "docs");
        for (const auto& f : fs::directory_iterator(repoRoot() / "tools/levels")) {
            const std::string name = f.path().filename().string();
            const int number = descriptionNumber(name);
            if (number >= 0 && !levels.count(number)) continue;
            fs::copy(f.path(), root / "tools/levels" / name);
        }
        fs::copy(repoRoot() / "assets", root / "assets", fs::copy_options::recursive);
    }
    // Runs a command in the folder: its exit status, standard output in `out`.
    int run(const std::string& command, std::string& out) const {
        const std::string file = dir_.file("stdout.txt");
        const int raw = std::system(("cd " + dir_.path() + " && " + command + " > " + file +
                                     " 2> " + dir_.file("stderr.txt"))
                                        .c_str());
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
        if (command.find("--tap") != std::string::npos &&
            command.find("--report") != std::string::npos) {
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
