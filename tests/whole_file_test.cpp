// The one way every program reads and writes a whole file: what may be replaced (a regular file
// or nothing yet; a symbolic link is written through), what is refused and left as it is (a
// device, a FIFO, a folder, a loop of links, a name too long), what a failed write leaves (the
// old file whole, no temporary file), and reads that never wait on a FIFO nor read without end.
#include "engine/base/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// This is also the text that the refused writes try to store, so the same words serve as old
// content and as new.
const std::string kOld = "the old content, which must stay whole\n";

// A place a write may meet, made in `dir`; `check` says what must hold after a refused write.
struct Place {
    // Becomes the last part of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the path written to
    const char* says;                                 // in the message
    // Is given the path that `make` returned, after the write was tried.
    std::function<bool(const std::string&)> unchanged;
};

// The error_code overload turns a path that cannot be looked up (a loop, a name too long) into
// false, where the plain fs::exists would throw and end the test.
bool existsQuietly(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// lstat looks at the entry itself and does not follow a link, so a link to a device counts as
// S_IFLNK here, not S_IFCHR. A path that is not there is of no kind.
bool isKind(const std::string& path, mode_t kind) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// One row for each refused place, and one generated test for each row. The list is built anew on
// every call and looked up by index, so its order must not vary between calls. The name of 300
// characters is over the 255 bytes that common Linux file systems allow for one part of a path.
std::vector<Place> refusedPlaces() {
    return {
        {"Device", [](const TempDir&) { return std::string("/dev/null"); },
         "'/dev/null' is a device, not a regular file",
         [](const std::string& p) { return isKind(p, S_IFCHR); }},
        {"Fifo",
         [](const TempDir& d) {
             ::mkfifo(d.file("fifo").c_str(), 0644);
             // Nobody has this FIFO open for reading, so an ordinary blocking open for writing
             // would hang the test instead of failing it.
             return d.file("fifo");
         },
         "is a FIFO (a named pipe), not a regular file",
         [](const std::string& p) { return isKind(p, S_IFIFO); }},
        {"Folder",
         [](const TempDir& d) {
             fs::create_directories(d.file("folder"));
             return d.file("folder");
         },
         "is a folder, not a regular file",
         [](const std::string& p) { return isKind(p, S_IFDIR); }},
        {"LinkToADevice",
         [](const TempDir& d) {
             // The check wants both ends as they were: the link not replaced by a regular file,
             // and the device behind it still a device.
             fs::create_symlink("/dev/zero", d.file("zero"));
             return d.file("zero");
         },
         "leads to a device, not a regular file",
         [](const std::string& p) { return isKind(p, S_IFLNK) && isKind("/dev/zero", S_IFCHR); }},
        {"LoopOfLinks",
         [](const TempDir& d) {
             // A link may be made before its target exists, so the first of the two dangles until
             // the second closes the circle: a leads to b, and b back to a.
             fs::create_symlink(d.file("b"), d.file("a"));
             fs::create_symlink(d.file("a"), d.file("b"));
             return d.file("a");
         },
         "is a loop of symbolic links", [](const std::string& p) { return isKind(p, S_IFLNK); }},
        {"NameTooLong",
         [](const TempDir& d) { return d.file(std::string(300, 'x') + "/prefs.json"); },
         "has a name too long for the file system",
         [](const std::string& p) { return !existsQuietly(fs::path(p).parent_path()); }},
        {"MissingFolder", [](const TempDir& d) { return d.file("nowhere/file.json"); },
         "does not exist",
         [](const std::string& p) { return !existsQuietly(fs::path(p).parent_path()); }},
    };
}

// The parameter is an index into refusedPlaces(), by which the test and the name generator each
// fetch their row.
class RefusedPlace : public testing::TestWithParam<size_t> {};

}  // namespace

// The question asked ahead (writeTargetProblem) and the write itself must give the same reason, so
// a caller may use either one.
TEST_P(RefusedPlace, IsNamedInOneMessageAndLeftAsItIs) {
    // Taken by value because the vector is a temporary: a reference into it would dangle after
    // this line.
    const Place place = refusedPlaces()[GetParam()];
    TempDir dir;
    const std::string path = place.make(dir);
    EXPECT_NE(eng::writeTargetProblem(path).find(place.says), std::string::npos)
        << eng::writeTargetProblem(path);
    const std::string error = eng::writeWholeFile(path, kOld);
    EXPECT_NE(error.find(place.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // For the two paths whose parent is missing this means that the write made no folders on its
    // way.
    EXPECT_TRUE(place.unchanged(path)) << place.name;
    EXPECT_FALSE(existsQuietly(path + ".tmp")) << "no temporary file beside it";
}

// Range leaves out its end, so the seven rows give the indices 0 to 6; index 1, for example, runs
// as WholeFile/RefusedPlace.IsNamedInOneMessageAndLeftAsItIs/Fifo.
INSTANTIATE_TEST_SUITE_P(WholeFile, RefusedPlace, testing::Range<size_t>(0, refusedPlaces().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             return std::string(refusedPlaces()[param.param].name);
                         });

TEST(WholeFile, ReplacesARegularFileAndMakesANewOneWithNothingLeftBeside) {
    TempDir dir;
    const std::string old = dir.write("old.json", kOld), fresh = dir.file("new.json");
    ::chmod(old.c_str(), 0600);
    // An empty string means success; anything else is the message.
    EXPECT_EQ(eng::writeWholeFile(old, "new"), "");
    EXPECT_EQ(eng::writeWholeFile(fresh, "fresh"), "");
    EXPECT_EQ(readFile(old), "new");
    EXPECT_EQ(readFile(fresh), "fresh");
    // A new file under the common umask 022 gets 0644, so a replacement that arrived with fresh
    // permissions would show here against the 0600 set above.
    EXPECT_EQ(fs::status(old).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a replaced file keeps who may read it";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // Comparing the whole listing catches a leftover under any name, not just one ending in .tmp.
    EXPECT_EQ(names, (std::vector<std::string>{"new.json", "old.json"}));
}

TEST(WholeFile, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    fs::create_directories(dir.file("real"));
    const std::string target = dir.write("real/prefs.json", kOld);
    // A relative target counts from the link's own folder, not from the working directory of the
    // process, so a writer that resolves it wrongly would miss the file.
    fs::create_symlink("real/prefs.json", dir.file("link.json"));  // relative, as people make them
    // The second link leads to the first, so the write below has to follow two links to reach the
    // file.
    fs::create_symlink(dir.file("link.json"), dir.file("link2.json"));
    EXPECT_EQ(eng::writeWholeFile(dir.file("link2.json"), "through"), "");
    // Renaming a temporary file onto the link's own path would have turned the link into a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.json")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link2.json")));
    EXPECT_EQ(readFile(target), "through");
    // A link to a file not there yet makes it.
    fs::create_symlink("real/later.json", dir.file("later.json"));
    EXPECT_EQ(eng::writeWholeFile(dir.file("later.json"), "made"), "");
    EXPECT_EQ(readFile(dir.file("real/later.json")), "made");
}

TEST(WholeFile, AWriterDroppedWithoutACommitLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.write("trace.jsonl", kOld);
    {
        // The inner block ends the writer's life before the checks below it, with no commit made.
        eng::FileWriter out(path);
        ASSERT_TRUE(out.ok()) << out.error();
        out.write(std::string(200000, 'x'));  // past the buffer: on disk in the temporary file
        // Seen here first, so that its absence after the block proves a removal and not that it
        // was never made.
        EXPECT_TRUE(fs::exists(path + ".tmp"));
    }
    EXPECT_EQ(readFile(path), kOld);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(WholeFile, ALeftoverTemporaryIsReplacedAndOnlyARegularOneIsRemoved) {
    TempDir dir;
    const std::string path = dir.write("prefs.json", kOld);
    dir.write("prefs.json.tmp", "left by a killed save");
    // True means that a temporary file was removed; the second call finds nothing and says false.
    EXPECT_TRUE(eng::removeLeftoverTemporary(path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(eng::removeLeftoverTemporary(path)) << "nothing left";
    // A folder under the temporary file's name is not removed, so the save that follows has to
    // fail and leave the old file alone.
    fs::create_directories(path + ".tmp");
    EXPECT_FALSE(eng::removeLeftoverTemporary(path));
    const std::string error = eng::writeWholeFile(path, "new");
    EXPECT_NE(error.find("is a folder in the temporary file's way"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), kOld);
}

TEST(WholeFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    // A file size limit makes the writes fail as a full disk does (EFBIG for ENOSPC), in a copy
    // of this process so the limit stays there.
    TempDir dir;
    const std::string path = dir.write("scene.json", kOld);
    // The copy cannot report through this process's EXPECT macros, so it judges the message itself
    // and answers with its exit status.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past the limit; ignored, it lets the
        // write return EFBIG, which the message must name.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes, soft and hard: the 100000 bytes written below cannot fit.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = eng::writeWholeFile(path, std::string(100000, 'y'));
        // Compared with 0, not npos: the message must begin with these words.
        const bool named = error.find("cannot write '" + path + "' (File too large)") == 0 &&
                           error.find("the file is left as it was") != std::string::npos;
        // _Exit runs no destructors and no exit handlers, so the folder in `dir` and the test
        // framework's state stay for the parent to finish.
        std::_Exit(named ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status means something only after a normal exit, so WIFEXITED comes first; a copy
    // killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the message named the failure";
    EXPECT_EQ(readFile(path), kOld);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(WholeFile, ReadsOnlyRegularFilesUpToTheirLimitAndNeverWaitsOnAFifo) {
    TempDir dir;
    const std::string good = dir.write("good.json", "{}");
    ::mkfifo(dir.file("fifo").c_str(), 0644);
    fs::create_symlink("/dev/zero", dir.file("zero.json"));
    fs::create_symlink(dir.file("b"), dir.file("a"));
    fs::create_symlink(dir.file("a"), dir.file("b"));
    // 5000 / 1024 is 4.88, shown as 4.9 KB, against the limit of 4096 bytes, shown as 4 KB.
    const std::string big = dir.write("big.json", std::string(5000, ' '));
    const struct {
        std::string path;
        // The whole message, compared for equality, so a read's problem does not carry the path;
        // empty where the read must succeed.
        const char* says;
    } cases[] = {
        {good, ""},
        {dir.file("fifo"), "is a FIFO (a named pipe), not a regular file"},
        {dir.file("zero.json"), "is a device, not a regular file"},
        {dir.path(), "is a folder, not a regular file"},
        {dir.file("a"), "is a loop of symbolic links"},
        {dir.file(std::string(300, 'x')), "has a name too long for the file system"},
        {dir.file("none.json"), "does not exist"},
        {big, "holds 4.9 KB, more than the 4 KB a test file may hold"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that a refused read empties the buffer and does not leave the
        // caller with stale bytes.
        std::string bytes = "before";
        const std::string problem = eng::readWholeFile(c.path, 4096, "a test file", bytes);
        EXPECT_EQ(problem, c.says) << c.path;
        EXPECT_EQ(bytes, problem.empty() ? "{}" : "") << c.path;
        // This question is about the kind of file and not its size, so the big file passes it
        // although the read refuses it.
        EXPECT_EQ(eng::regularFileProblem(c.path).empty(), c.path == good || c.path == big)
            << c.path;
    }
}
