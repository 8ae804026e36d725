// Tests of the preference store: when it writes, what survives a reopen, and how damaged files
// and failed writes are handled.
#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "progress/results.h"
#include "services/saved_values.h"
#include "test_support.h"

using testing_support::HeldLock;

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

// Binary mode keeps the bytes as they are, so a copy set aside can be compared exactly, NUL bytes
// and line ends included. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement and a store opened next sees the whole text.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts line ends, not pieces of text: a message counts as one line only if it ends in a newline,
// and a message with a newline inside counts as two.
long countLines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Each test works in a folder of its own that is removed afterwards.
class PrefsFileTest : public testing::Test {
protected:
    // The folder's name joins the process id, the suite and the test, so test processes running at
    // the same time do not share files. The folder is emptied before use as well, since an earlier
    // run may have had the same process id and ended before its clean-up.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain slashes ("PrefsFiles/PrefsDamagedFile"), which
        // would otherwise turn into nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ =
            fs::temp_directory_path() / ("prefs_test_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Sorted because a directory is listed in no fixed order. Everything in the folder is listed,
    // so a comparison with {"prefs.json"} also shows that no temporary, side or damaged file was
    // left.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    // Kept as a string because the tests build the names beside it by adding endings such as
    // ".tmp" and ".damaged".
    std::string file_;
};

// A store whose folder is not there yet (so its saves fail), on a clock the test moves, with one
// unsaved change.
struct StoreWithoutItsFolder {
    // The order of these members matters, as they are initialised in the order they are declared:
    // the path is built from the folder, and the store takes the path and a clock that reads
    // `now`. The clock holds `this`, so an object of this type must stay where it was made.
    fs::path folder;
    std::string path;
    double now = 0;
    PrefStore store;
    explicit StoreWithoutItsFolder(const fs::path& dir)
        : folder(dir / "not_yet"),
          path((folder / "prefs.json").string()),
          store(path, [this] { return now; }) {
        // Gives the store something to save; a flush with no change returns false too, and would
        // not show a failure.
        store.setInt("Eff", 1);
    }
};

// A store whose integers add up what each instance added, as the results' attempts do: a save
// that wrote one change twice shows in the count.
eng::StoreRules addingRules() {
    // Merges by difference: what is on file plus what this instance added since it last matched
    // the file. With 10 read at the start, 13 now and 11 on file by then, the save writes 11 + 13
    // - 10 = 14.
    eng::StoreRules rules;
    rules.name = "counts";
    rules.merge = [](const std::string&, const nlohmann::json& onFile, const nlohmann::json& before,
                     const nlohmann::json& ours) {
        // A key missing on one side arrives as null and counts as 0, so a new key adds its whole
        // value.
        const auto number = [](const nlohmann::json& v) { return v.is_null() ? 0 : v.get<int>(); };
        return nlohmann::json(number(onFile) + number(ours) - number(before));
    };
    return rules;
}

// The exit code of `body` run in a copy of this process (so that what it changes of the process,
// as its user, stays there).
int inACopy(const std::function<int()>& body) {
    // The result passes through an exit status, which keeps only its low eight bits, so `body`
    // must return 0 to 255. -1 stands for a copy that could not be started or waited for, or that
    // was ended by a signal.
    const pid_t child = ::fork();
    // _Exit leaves without running exit handlers or flushing the stream buffers inherited from the
    // parent, so the copy neither repeats the parent's output nor goes on into the remaining
    // tests.
    if (child == 0) std::_Exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST_F(PrefsFileTest, MissingFileIsAnEmptyStoreAndIsNotCreated) {
    testing::internal::CaptureStderr();
    PrefStore store(file_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.hasKey("Eff"));
    EXPECT_EQ(store.getInt("Eff"), 0);
    EXPECT_EQ(store.getInt("Eff", 7), 7);
    // False here means that nothing was written, which is no failure: the empty capture below
    // shows that no message came with it.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(store.path(), file_);
}

TEST_F(PrefsFileTest, WritesOnlyAtFlushAfterAChange) {
    PrefStore store(file_);
    store.setInt("Eff", 1);
    EXPECT_TRUE(store.hasKey("Eff"));
    EXPECT_EQ(store.getInt("Eff", 5), 1);
    EXPECT_FALSE(fs::exists(file_)) << "setInt alone must not write";
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(file_));

    // Removing the file makes a write visible: had the flush written anything, the file would be
    // back.
    fs::remove(file_);
    EXPECT_FALSE(store.flush()) << "nothing changed since the last flush";
    EXPECT_FALSE(fs::exists(file_));

    store.setInt("Eff", 2);
    EXPECT_TRUE(store.flush());
    // A second store opened on the path reads what is on disk, not what the first store holds in
    // memory.
    EXPECT_EQ(PrefStore(file_).getInt("Eff"), 2);
}

TEST_F(PrefsFileTest, SettingTheSameValueIsNoChange) {
    PrefStore store(file_);
    std::vector<std::pair<std::string, int>> changes;
    // Records each call, so the comparisons below check the number and order of the notifications
    // as well as their values.
    store.onChange = [&](const std::string& key, int value) { changes.emplace_back(key, value); };
    store.setInt("12Done", 1);
    ASSERT_TRUE(store.flush());
    fs::remove(file_);

    store.setInt("12Done", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(fs::exists(file_)) << "a flush without changes recreated the file";
    // Two calls with the same value give one notification: the second found 1 already stored.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"12Done", 1}}));

    store.setInt("12Done", 0);
    store.setInt("Eff", 0);  // new key: a change even though 0 is also the default
    EXPECT_EQ(changes,
              (std::vector<std::pair<std::string, int>>{{"12Done", 1}, {"12Done", 0}, {"Eff", 0}}));
    EXPECT_TRUE(store.flush());
}

// Saves twice because the first save creates the file and the second has to replace one that is
// there; neither may leave its temporary file behind.
TEST_F(PrefsFileTest, FlushLeavesOnlyTheFileBehind) {
    PrefStore store(file_);
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("a", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"prefs.json"});
}

// The temporary file's name is the store's path with ".tmp" added. A stale one is cleared when the
// store opens, so it goes even if that run never saves.
TEST_F(PrefsFileTest, ReplacesAStaleTemporaryFile) {
    writeFile(file_ + ".tmp", "left over from a crash, longer than the new content");
    PrefStore store(file_);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{}) << "removed at the start, not at a save";
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(PrefStore(file_).getInt("a"), 1);
}

TEST_F(PrefsFileTest, ValuesSurviveAReopen) {
    // Covers both ends of the int range, a negative number, a key outside ASCII and an empty key.
    const std::map<std::string, int> expected = {
        {"Eff", 1},       {"12Done", 1},    {"Level", 42}, {"negative", -3},
        {"min", INT_MIN}, {"max", INT_MAX}, {"Bölüm", 5},  {"", 9}};
    {
        PrefStore store(file_);
        for (const auto& [key, value] : expected) store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }
    testing::internal::CaptureStderr();
    PrefStore reopened(file_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reopened.values(), expected);
    // Values read from the file must not count as unsaved, or every start would rewrite the file.
    EXPECT_FALSE(reopened.flush()) << "opening is not a change";
}

TEST_F(PrefsFileTest, FileIsAJsonObjectOfIntegers) {
    PrefStore store(file_);
    store.setInt("Eff", 1);
    store.setInt("12Done", -1);
    ASSERT_TRUE(store.flush());
    // Compares parsed values, so the test does not depend on the file's spacing or key order.
    EXPECT_EQ(nlohmann::json::parse(readFile(file_)), nlohmann::json({{"Eff", 1}, {"12Done", -1}}));
}

TEST_F(PrefsFileTest, ReadsAFileWrittenByHand) {
    // Both ends of the int range are accepted as they stand; the numbers one step beyond them are
    // among the damaged cases further down.
    writeFile(file_, "{\"Eff\": 1, \"12Done\": 1, \"big\": 2147483647, \"small\": -2147483648}");
    testing::internal::CaptureStderr();
    PrefStore store(file_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.values(),
              (std::map<std::string, int>{
                  {"Eff", 1}, {"12Done", 1}, {"big", INT_MAX}, {"small", INT_MIN}}));
}

TEST_F(PrefsFileTest, DeleteAllEmptiesTheStoreAndTheFile) {
    {
        PrefStore store(file_);
        store.setInt("a", 1);
        store.setInt("b", 2);
        ASSERT_TRUE(store.flush());
    }
    PrefStore store(file_);
    store.deleteAll();
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.hasKey("a"));
    // Emptying a store that held keys is a change, so this flush writes, and the store opened next
    // finds no keys.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(PrefStore(file_).values().empty());

    fs::remove(file_);
    store.deleteAll();
    EXPECT_FALSE(store.flush()) << "clearing an empty store is no change";
    EXPECT_FALSE(fs::exists(file_));
}

TEST(PrefsMemoryTest, EmptyPathKeepsValuesInMemoryOnly) {
    testing::internal::CaptureStderr();
    PrefStore store("");
    store.setInt("a", 3);
    EXPECT_EQ(store.getInt("a"), 3);
    // A change is pending, yet both flushes return false without a message and the value stays
    // readable: keeping values in memory is not treated as a failing save.
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("a"), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(".tmp"));
}

// With W for kFirstRetryWait: the flush at 0 fails and reports, and the second one at 0 falls
// within the wait. The try at W fails again and doubles the wait, so the next is due at W + 2W =
// 3W. The flush at 2W is therefore refused although the folder is there by then, and the one at 3W
// saves.
TEST_F(PrefsFileTest, FailedWriteIsReportedOnceAndRetried) {
    StoreWithoutItsFolder s(dir_);
    const fs::path& folder = s.folder;
    const std::string& path = s.path;
    double& now = s.now;
    PrefStore& store = s.store;

    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    now += PrefStore::kFirstRetryWait;
    EXPECT_FALSE(store.flush());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(report), 1) << report;
    EXPECT_NE(report.find(path), std::string::npos) << report;
    // A failed save leaves the value in memory, which is what the later retry writes.
    EXPECT_EQ(store.getInt("Eff"), 1);

    fs::create_directories(folder);
    testing::internal::CaptureStderr();
    now += PrefStore::kFirstRetryWait;
    EXPECT_FALSE(store.flush()) << "the second failure doubled the wait";
    EXPECT_FALSE(fs::exists(path));
    now += PrefStore::kFirstRetryWait;
    EXPECT_TRUE(store.flush()) << "the failed write must be retried";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PrefStore(path).getInt("Eff"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PrefsFileTest, AfterLongFailingTheStoreWaitsAtMostTheLongestWait) {
    StoreWithoutItsFolder s(dir_);
    const fs::path& folder = s.folder;
    const std::string& path = s.path;
    double& now = s.now;
    PrefStore& store = s.store;
    const double frame = 1.0 / 60;
    testing::internal::CaptureStderr();
    // About 36,000 calls at 60 a second, which must give a single line of report between them.
    for (; now < 600; now += frame) store.flush();  // ten minutes of frames without a folder
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);

    fs::create_directories(folder);
    double waited = 0;
    // Counts the time from the folder's appearance to the first save that works. A save on the
    // very first call leaves `waited` at 0, and a store that does not save in time ends the loop
    // with `waited` above the cap, so both expectations below can fail.
    for (; !store.flush() && waited <= PrefStore::kMaxRetryWait; waited += frame) now += frame;
    EXPECT_GT(waited, 0) << "still waiting after the last failure, not trying every frame";
    EXPECT_LE(waited, PrefStore::kMaxRetryWait) << "the wait has a cap";
    EXPECT_EQ(PrefStore(path).getInt("Eff"), 1);
}

TEST_F(PrefsFileTest, ClosingSavesAtOnceWhateverTheWait) {
    StoreWithoutItsFolder s(dir_);
    const fs::path& folder = s.folder;
    const std::string& path = s.path;
    PrefStore& store = s.store;
    testing::internal::CaptureStderr();
    // This failure starts the wait; without it the plain flush further down would save at once and
    // show nothing about flushNow.
    EXPECT_FALSE(store.flush());
    testing::internal::GetCapturedStderr();
    fs::create_directories(folder);
    EXPECT_FALSE(store.flush()) << "waiting";
    EXPECT_TRUE(store.flushNow());
    EXPECT_EQ(PrefStore(path).getInt("Eff"), 1);
}

TEST_F(PrefsFileTest, TwoStoresOnOneFileEachWriteOnlyTheirOwnChanges) {
    {
        // Puts two keys on file before the others open: one that b changes later (Eff) and one
        // that neither touches (3Done), which must come through both saves.
        PrefStore first(file_);
        first.setInt("Eff", 1);
        first.setInt("3Done", 1);
        ASSERT_TRUE(first.flush());
    }
    // Two instances of the game, opened on the same file, win different levels.
    PrefStore a(file_), b(file_);
    a.setInt("1Done", 1);
    a.setInt("LastLevelNumber", 1);
    b.setInt("2Done", 1);
    b.setInt("LastLevelNumber", 2);
    b.setInt("Eff", 0);
    ASSERT_TRUE(a.flush());
    // b saves last, so its value wins for the key both changed, LastLevelNumber. 1Done is not
    // among b's changes and is taken from the file as a left it.
    ASSERT_TRUE(b.flush());
    const std::map<std::string, int> both = {
        {"1Done", 1}, {"2Done", 1}, {"3Done", 1}, {"Eff", 0}, {"LastLevelNumber", 2}};
    EXPECT_EQ(PrefStore(file_).values(), both);
    EXPECT_EQ(b.values(), both) << "a save also brings in what the other wrote";

    // A later change of the first writes onto the newest file, not onto what it saw at its start.
    a.setInt("4Done", 1);
    ASSERT_TRUE(a.flush());
    // LastLevelNumber stays 2 here: a set it to 1, but that change went out with its first save
    // and must not be written again with 4Done.
    auto withFour = both;
    withFour["4Done"] = 1;
    EXPECT_EQ(PrefStore(file_).values(), withFour);
}

TEST_F(PrefsFileTest, DeleteAllClearsWhatOthersWroteBeforeIt) {
    PrefStore a(file_), b(file_);
    b.setInt("2Done", 1);
    ASSERT_TRUE(b.flush());
    // a holds no keys at this point and 2Done is only on file, written after a opened. The
    // clearing has to be remembered until the save, or merging with the file would bring 2Done
    // back.
    a.deleteAll();
    a.setInt("a", 1);
    a.deleteAll();  // only keys set after the last deleteAll survive it
    a.setInt("Eff", 1);
    ASSERT_TRUE(a.flush());
    EXPECT_EQ(PrefStore(file_).values(), (std::map<std::string, int>{{"Eff", 1}}));
}

TEST_F(PrefsFileTest, EveryDamagedCopyIsKeptUnderItsOwnNumber) {
    const std::vector<std::string> damaged = {"{\"Eff\": ", "[1]", "not json"};
    testing::internal::CaptureStderr();
    // Each opening moves the damaged file away, so the next round writes a new one and finds the
    // earlier copies' names taken. The first copy has no number and the second ends in ".2".
    for (const std::string& content : damaged) {
        writeFile(file_, content);
        PrefStore store(file_);
        EXPECT_TRUE(store.values().empty());
    }
    // Damaged while a store is open: found at its save, kept too, and the save goes on.
    PrefStore open(file_);
    open.setInt("Eff", 1);
    writeFile(file_, "{\"Eff\": 1,");
    EXPECT_TRUE(open.flush());
    const std::string report = testing::internal::GetCapturedStderr();
    // Three lines from the openings in the loop and one from the save. Opening the last store adds
    // none, as the file had been moved away and a missing file is not reported.
    EXPECT_EQ(countLines(report), 4) << report;
    EXPECT_EQ(readFile(file_ + ".damaged"), damaged[0]);
    EXPECT_EQ(readFile(file_ + ".damaged.2"), damaged[1]);
    EXPECT_EQ(readFile(file_ + ".damaged.3"), damaged[2]);
    EXPECT_EQ(readFile(file_ + ".damaged.4"), "{\"Eff\": 1,");
    EXPECT_EQ(PrefStore(file_).values(), (std::map<std::string, int>{{"Eff", 1}}));
}

// A folder holds no damaged content to keep, so unlike a damaged file it is not renamed to
// ".damaged"; the store starts empty and goes on in memory.
TEST_F(PrefsFileTest, FolderInPlaceOfTheFileIsReportedAndLeftAlone) {
    fs::create_directories(file_);
    testing::internal::CaptureStderr();
    PrefStore store(file_);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(report), 1) << report;
    EXPECT_NE(report.find(file_), std::string::npos) << report;
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_FALSE(fs::exists(file_ + ".damaged"));

    // Saving can't replace the folder either: reported, and the temporary file is cleaned up.
    store.setInt("Eff", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    const std::string saveReport = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(saveReport), 1) << saveReport;
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(store.getInt("Eff"), 1);
}

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The content is a std::string because one case contains a NUL byte.
struct DamagedCase {
    const char* name;
    std::string content;
};
// GoogleTest finds this by the argument's type and uses it to print the parameter; without it, it
// would print the raw bytes of the struct. It has to stay in the same namespace as DamagedCase.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the folder handling from PrefsFileTest and the case from WithParamInterface, so each case
// runs in a folder of its own.
class PrefsDamagedFile : public PrefsFileTest, public testing::WithParamInterface<DamagedCase> {};

}  // namespace

TEST_P(PrefsDamagedFile, IsMovedAsideReportedOnceAndTheStoreStartsEmpty) {
    const std::string& content = GetParam().content;
    writeFile(file_, content);

    testing::internal::CaptureStderr();
    PrefStore store(file_);
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(store.values().empty());
    // Must hold for the case with a line break in its key too: a report that quoted that key
    // unescaped would take two lines.
    EXPECT_EQ(countLines(report), 1) << report;
    EXPECT_NE(report.find(file_), std::string::npos) << report;
    // The damaged file is moved, not copied: nothing may remain under the store's name until the
    // next save.
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(readFile(file_ + ".damaged"), content);

    // The store works normally afterwards and replaces the damaged file at the next save.
    store.setInt("Eff", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PrefStore(file_).getInt("Eff"), 1);
}

// The cases are text that is not JSON or is cut short, JSON that is not an object, and objects
// with a value that is no int or a key that is not valid UTF-8. 2147483648 and -2147483649 lie one
// step outside the int range. The garbage case gives its length because a plain C string would end
// at its NUL byte. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    PrefsFiles, PrefsDamagedFile,
    testing::Values(DamagedCase{"empty", ""}, DamagedCase{"blanks_only", " \n\t"},
                    DamagedCase{"truncated", "{\"Eff\": 1, \"12Do"},
                    DamagedCase{"truncated_after_value", "{\"Eff\": 1"}, DamagedCase{"array", "[]"},
                    DamagedCase{"number", "5"}, DamagedCase{"null", "null"},
                    DamagedCase{"string_value", "{\"Eff\": \"1\"}"},
                    DamagedCase{"bool_value", "{\"Eff\": true}"},
                    DamagedCase{"fraction_value", "{\"Eff\": 1.5}"},
                    DamagedCase{"object_value", "{\"Eff\": {}}"},
                    DamagedCase{"above_int_range", "{\"Eff\": 2147483648}"},
                    DamagedCase{"below_int_range", "{\"Eff\": -2147483649}"},
                    DamagedCase{"beyond_64_bits", "{\"Eff\": 99999999999999999999}"},
                    DamagedCase{"beyond_a_double", "{\"Eff\": 1e400}"},
                    DamagedCase{"trailing_garbage", "{\"Eff\": 1} x"},
                    DamagedCase{"garbage_bytes", std::string("\xff\xfe\x00\x01garbage", 11)},
                    DamagedCase{"newline_in_key", "{\"a\\nb\": \"x\"}"},
                    DamagedCase{"invalid_utf8_key", "{\"\xc3\x28\": 1}"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

// --- a lock another instance holds -------------------------------------------------------------

TEST_F(PrefsFileTest, ABusyLockPutsASaveOffQuietlyUntilItIsFree) {
    writeFile(file_, "{\"Eff\": 1}");
    double now = 0;
    PrefStore store(file_, [&] { return now; });
    store.setInt("1Done", 1);
    // Taken once the store is open, so it is the save and not the start that meets the lock.
    HeldLock other(dir_);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    now += 0.05;
    EXPECT_FALSE(store.flush()) << "waits its short back-off before it tries again";
    other.release();
    // The clock now stands at 0.15, long enough after the refused save for the back-off to be
    // over.
    now += 0.1;
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "busy is no failure to report";
    EXPECT_EQ(PrefStore(file_).values(), (std::map<std::string, int>{{"Eff", 1}, {"1Done", 1}}));
}

TEST_F(PrefsFileTest, TheClosingSaveWaitsForALockFreedWithinItsWait) {
    PrefStore store(file_);
    store.setInt("1Done", 1);
    HeldLock other(dir_);
    other.releaseAfter(0.3);
    testing::internal::CaptureStderr();
    // A wait far longer than the lock is held, so that a loaded machine's slow thread is no
    // failure: the save ends as soon as the lock is free.
    EXPECT_TRUE(store.saveBeforeClosing(60));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The change reached the file itself, so nothing is left unsaved and no side file was needed.
    EXPECT_TRUE(store.unsaved().empty());
    EXPECT_EQ(PrefStore(file_).getInt("1Done"), 1);
    EXPECT_FALSE(fs::exists(PrefStore::sideFileOf(file_)));
}

TEST_F(PrefsFileTest, ALockBusyThroughTheClosingWaitKeepsTheKeysInTheSideFileForTheNextStart) {
    // Written out with its layout because the file is later compared byte for byte: a rewrite with
    // the same values could still differ.
    const std::string old = "{\n  \"Eff\": 1,\n  \"3Done\": 1\n}\n";
    writeFile(file_, old);
    const std::string side = PrefStore::sideFileOf(file_);
    {
        PrefStore store(file_);
        store.setInt("1Done", 1);
        store.setInt("LastLevelNumber", 1);
        HeldLock other(dir_);
        testing::internal::CaptureStderr();
        // The lock is held throughout the 0.2 seconds, so the save gives up, puts the changed keys
        // in the side file and reports in one line what happened and which keys are concerned.
        EXPECT_FALSE(store.saveBeforeClosing(0.2));
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(report), 1) << report;
        for (const std::string& part :
             {file_, std::string("another instance of the game holds its folder's lock"), side,
              std::string("\"1Done\", \"LastLevelNumber\"")})
            EXPECT_NE(report.find(part), std::string::npos) << part << " in " << report;
        // The stored message is the printed line without its newline.
        EXPECT_EQ(store.closingProblem() + "\n", report) << "kept for the game to show";
        EXPECT_EQ(store.unsaved(),
                  (std::map<std::string, nlohmann::json>{{"1Done", 1}, {"LastLevelNumber", 1}}));
        EXPECT_FALSE(store.flushNow()) << "nothing writes after the closing save";
        EXPECT_EQ(readFile(file_), old) << "the store's file is left whole";
        // Only the keys this run changed go into the side file; Eff and 3Done, which were read
        // from the file, are not copied there.
        EXPECT_EQ(nlohmann::json::parse(readFile(side))["changed"],
                  nlohmann::json({{"1Done", 1}, {"LastLevelNumber", 1}}));
    }
    // The next start merges them in; its first save writes them and removes the side file.
    testing::internal::CaptureStderr();
    PrefStore next(file_);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(next.getInt("1Done"), 1);
    EXPECT_EQ(next.getInt("3Done"), 1);
    // No setInt came before this flush: the keys merged from the side file count as unsaved by
    // themselves, or they would not reach the store's file.
    ASSERT_TRUE(next.flush());
    EXPECT_FALSE(fs::exists(side));
    EXPECT_EQ(PrefStore(file_).values(),
              (std::map<std::string, int>{
                  {"1Done", 1}, {"3Done", 1}, {"Eff", 1}, {"LastLevelNumber", 1}}));
}

TEST_F(PrefsFileTest, ASecondClosingThatCannotSaveAddsToTheSideFile) {
    const std::string side = PrefStore::sideFileOf(file_);
    // "changed" holds the values to write and "before" what those keys were when they were read;
    // the empty "before" says that 1Done was not on file then.
    writeFile(side, R"({"changed": {"1Done": 1}, "before": {}, "cleared": false})");
    HeldLock other(dir_);
    testing::internal::CaptureStderr();
    PrefStore store(file_);  // merges the side file (the start goes on without the lock)
    store.setInt("2Done", 1);
    EXPECT_FALSE(store.saveBeforeClosing(0.1));
    testing::internal::GetCapturedStderr();
    // The key from the earlier closing must still be there: writing only this run's own 2Done
    // would lose 1Done.
    EXPECT_EQ(nlohmann::json::parse(readFile(side))["changed"],
              nlohmann::json({{"1Done", 1}, {"2Done", 1}}));
    // Without the lock nothing may be written to the store's file, not even when there is no file
    // yet.
    EXPECT_FALSE(fs::exists(file_));
}

// The side file is there because saves kept failing, so more than one instance may start with
// it: it is counted once however many do, and one that dies before it saves loses none of it.
TEST_F(PrefsFileTest, ASideFileSeenByTwoStartsIsCountedOnceAndLostByNone) {
    using Values = std::map<std::string, nlohmann::json>;
    const auto rules = addingRules();
    writeFile(file_, R"({"n": 10})");
    const std::string side = PrefStore::sideFileOf(file_);
    // The side file stands for 13 - 10 = 3 added to n and a new key k. A start that reads it shows
    // 10 + 3 = 13.
    writeFile(side, R"({"changed": {"n": 13, "k": 1}, "before": {"n": 10}, "cleared": false})");
    testing::internal::CaptureStderr();
    {
        PrefStore gone(file_, {}, rules);
        EXPECT_EQ(gone.getInt("n"), 13);
        // Leaving the scope must not save: the side file is still there afterwards, and this 14
        // appears in no later count.
        gone.setInt("n", 14);  // and the instance dies before any save
    }
    EXPECT_TRUE(fs::exists(side));
    PrefStore a(file_, {}, rules), b(file_, {}, rules);
    EXPECT_EQ(a.getInt("n"), 13);
    EXPECT_EQ(b.getInt("k"), 1);
    // Both stores go from 13 to 14. The save of a writes 10 + 3 + 1 = 14 and removes the side
    // file; b then has to add only its own 1, giving 15. Counting the side file's 3 again would
    // give 18.
    a.setInt("n", a.getInt("n") + 1);
    b.setInt("n", b.getInt("n") + 1);
    ASSERT_TRUE(a.flush());
    EXPECT_FALSE(fs::exists(side));
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(b.entries(), (Values{{"k", 1}, {"n", 15}})) << "10, 3 kept aside, 1 and 1";
    EXPECT_EQ(PrefStore(file_, {}, rules).entries(), b.entries());

    // One that adds to it and cannot save at its closing either leaves one side file for both.
    writeFile(side, R"({"changed": {"n": 18}, "before": {"n": 15}, "cleared": false})");
    {
        PrefStore c(file_, {}, rules);
        c.setInt("n", c.getInt("n") + 1);
        HeldLock other(dir_);
        // c's closing replaces the side file with one that holds both the 3 it found and its own
        // 1; the next store then saves 15 + 4 = 19, not 15 + 3 + 4.
        EXPECT_FALSE(c.saveBeforeClosing(0.1));
        EXPECT_EQ(c.unsaved(), (Values{{"n", 19}}));
    }
    PrefStore next(file_, {}, rules);
    ASSERT_TRUE(next.flush());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(PrefStore(file_, {}, rules).entries(), (Values{{"k", 1}, {"n", 19}}));
    EXPECT_FALSE(fs::exists(side));
}

// A save that writes a side file into the store's file sets it aside first; killed before the new
// file was in place it is given back, killed after it is only removed.
TEST_F(PrefsFileTest, ASaveKilledWhileWritingASideFileInLeavesItCountedOnce) {
    // Both cases must end at 13. Before the rename the file still says 10 and the 3 set aside has
    // to be added; after it the file already says 13, and adding the 3 once more would give 16.
    const struct {
        const char* name;
        const char* file;
        bool newFileInPlace;
    } cases[] = {{"killed before the rename", R"({"n": 10})", false},
                 {"killed after the rename", R"({"n": 13})", true}};
    const std::string side = PrefStore::sideFileOf(file_);
    const std::string writing = side + ".writing";
    for (const auto& c : cases) {
        writeFile(file_, c.file);
        writeFile(writing, R"({"changed": {"n": 13}, "before": {"n": 10}, "cleared": false})");
        // A kill before the rename leaves a half-written temporary file; the rename turns that
        // file into the store's file, so the other case has none.
        if (!c.newFileInPlace) writeFile(file_ + ".tmp", R"({"n": 1)");
        testing::internal::CaptureStderr();
        PrefStore store(file_, {}, addingRules());
        EXPECT_EQ(store.getInt("n"), 13) << c.name;
        // The result is not checked here; what counts is the value a fresh store reads and the
        // files left in the folder.
        store.flush();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(PrefStore(file_, {}, addingRules()).getInt("n"), 13) << c.name;
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"prefs.json"})) << c.name;
    }
}

// With the folder missing, neither the store's file nor the side file can be written, so the one
// line of report has to say that the change is lost. It can still be read through unsaved().
TEST_F(PrefsFileTest, AClosingSaveThatCannotKeepTheKeysSaysTheyAreLost) {
    StoreWithoutItsFolder s(dir_);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.store.saveBeforeClosing(0.1));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(report), 1) << report;
    EXPECT_NE(report.find("could not be kept either"), std::string::npos) << report;
    EXPECT_NE(report.find("it is lost"), std::string::npos) << report;
    EXPECT_EQ(s.store.unsaved(), (std::map<std::string, nlohmann::json>{{"Eff", 1}}));
}

// --- what is in the file's place ---------------------------------------------------------------

TEST_F(PrefsFileTest, ALinkedFileIsWrittenThroughAndItsTargetKeepsBeingUpdated) {
    fs::create_directories(dir_ / "synced");
    const std::string target = (dir_ / "synced" / "prefs.json").string();
    writeFile(target, "{\"Eff\": 1}");
    // A save that renamed its new file onto the link's own path would put a regular file in the
    // link's place and leave the target out of date.
    fs::create_symlink(target, file_);
    PrefStore store(file_);
    EXPECT_EQ(store.getInt("Eff"), 1);
    // Two rounds, because a link replaced by the first save would show in the second, whose change
    // would no longer reach the target.
    for (int level = 1; level <= 2; ++level) {
        store.setInt(std::to_string(level) + "Done", 1);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(PrefStore(target).values(),
              (std::map<std::string, int>{{"1Done", 1}, {"2Done", 1}, {"Eff", 1}}));
}

TEST_F(PrefsFileTest, ADeviceOrFifoInTheFilesPlaceIsReportedAndNeverReplaced) {
    ::mkfifo(file_.c_str(), 0644);
    for (const std::string& path : {file_, std::string("/dev/full")}) {
        testing::internal::CaptureStderr();
        // Opening a FIFO for reading normally blocks until something opens it for writing, which
        // would hang the start.
        PrefStore store(path);  // a FIFO is not waited on
        store.setInt("Eff", 1);
        EXPECT_FALSE(store.flush());
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(report), 2) << report;  // at the start and at the first save
        // Both lines must come from the check of what kind of file it is, not from a read or write
        // that failed.
        EXPECT_NE(report.find("not a regular file"), std::string::npos) << report;
    }
    struct stat st;
    // lstat looks at the entry itself, which shows that no save renamed a regular file over it.
    ASSERT_EQ(::lstat(file_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// --- values outside their ranges ---------------------------------------------------------------

TEST_F(PrefsFileTest, EverySavedValueIsReadIntoItsKeysRange) {
    // Each row gives the number on file and the number the store must return. Values outside a
    // key's range move to its nearest end: LastLevelNumber from -1 to 0 and from 131 to
    // kLevelCount, Eff from 2 to 1. The last two keys, one of them "Done" without a level number,
    // have no range of their own and keep even the ends of int.
    const struct {
        const char* key;
        long long saved;
        int read;
    } cases[] = {
        {"LastLevelNumber", INT_MIN, 0},
        {"LastLevelNumber", -1, 0},
        {"LastLevelNumber", 131, progress::kLevelCount},
        {"LastLevelNumber", INT_MAX, progress::kLevelCount},
        {"LastLevelNumber", 57, 57},
        {"Eff", INT_MIN, 0},
        {"Eff", 2, 1},
        {"Eff", INT_MAX, 1},
        {"Music", -7, 0},
        {"Music", INT_MAX, 1},
        {"1Done", INT_MAX, 1},
        {"130Done", -1, 0},
        {"1Unlocked", INT_MIN, 0},
        {"131Unlocked", 5, 1},
        {"Unknown", INT_MIN, INT_MIN},
        {"Done", INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        writeFile(file_, "{\"" + std::string(c.key) + "\": " + std::to_string(c.saved) + "}");
        testing::internal::CaptureStderr();
        eng::StoreRules rules;
        // The store does not know the game's keys; their ranges come from this rule, which has to
        // be in place when the store reads the file.
        rules.range = game::savedValueRange;
        PrefStore store(file_, {}, rules);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.getInt(c.key), c.read) << c.key << " " << c.saved;
        // A value that was moved into its range is reported in one line; one that was already
        // inside gives none.
        EXPECT_EQ(countLines(report), c.read == c.saved ? 0 : 1) << report;
        if (c.read != c.saved) {
            EXPECT_NE(report.find(std::string(c.key)), std::string::npos) << report;
            // The next save writes the value as it was read.
            store.setInt("Other", 1);
            // The save is set off by another key, so the corrected value must reach the file
            // although nobody set it.
            ASSERT_TRUE(store.flush());
            EXPECT_EQ(nlohmann::json::parse(readFile(file_))[c.key], c.read);
        }
    }
}

// The file is renamed into place, but its folder cannot be synced: the save is done (a warning
// says the rest), so a store that adds up never writes its change a second time.
TEST_F(PrefsFileTest, AFolderThatCannotBeSyncedAfterTheRenameLeavesASaveDoneOnce) {
    // Lies outside the sums of the flags below, which run from 0 to 15, so "could not try" cannot
    // be mistaken for a failed check.
    constexpr int kCannotTry = 77;
    // The copy gives up its group before its user, since it could no longer change the group once
    // it is not root. The folders are made after that, so they belong to the new user, who may
    // then change their mode.
    const int result = inACopy([] {
        // Syncing a folder opens it for reading; its owner here may write in it but not read it,
        // which root always may: the copy runs as nobody.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCannotTry;
        const fs::path dir =
            fs::temp_directory_path() / ("prefs_unsyncable_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(dir / "store", ec);
        fs::create_directories(dir / "kept", ec);
        if (ec) return kCannotTry;
        // The store's folder (whose lock the save takes) can be read; the file is a link into
        // the one that cannot.
        const fs::path kept = dir / "kept" / "counts.json";
        writeFile(kept, "{\"n\": 1}");
        const std::string path = (dir / "store" / "counts.json").string();
        fs::create_symlink(kept, path, ec);
        int failed = 0;
        {
            PrefStore store(path, {}, addingRules());
            // Mode 0300 on the target's folder, set right after this, allows creating and renaming
            // files in it but not opening it for reading, so the rename works and the sync after
            // it fails.
            store.setInt("n", 2);
            ::chmod((dir / "kept").c_str(), 0300);
            testing::internal::CaptureStderr();
            if (!store.flushNow()) failed |= 1;
            // If the change still waited, this would add it again: 2 on file plus 2 - 1 gives 3,
            // which the last check would find.
            store.flushNow();  // nothing is left to write
            const std::string said = testing::internal::GetCapturedStderr();
            if (said.find("could not be synced") == std::string::npos) failed |= 2;
            if (store.dirty()) failed |= 4;
        }
        ::chmod((dir / "kept").c_str(), 0700);
        // Read once the folder has its normal mode back, which removing it needs as well.
        if (PrefStore(path, {}, addingRules()).getInt("n") != 2) failed |= 8;
        fs::remove_all(dir, ec);
        return failed;
    });
    // Skips where the setup is not possible, such as where the user cannot be changed; a copy that
    // died gives -1 and still fails the test.
    if (result == kCannotTry) GTEST_SKIP() << "cannot make a folder that cannot be synced here";
    EXPECT_EQ(result, 0) << "1: the save said it failed, 2: no warning, 4: the change still "
                            "waits, 8: the change was added more than once";
}
