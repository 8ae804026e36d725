// Reading and writing whole files, the one way every program of the game does it (the game, the
// level tools, the sound and picture makers). A write goes to a temporary file beside its target,
// checks every write, syncs, checks the close, then renames over the target and syncs the folder:
// whatever fails (a full disk, a cut power), the old file stays whole. Only regular files are
// read or replaced: a folder, a device, a FIFO, a socket or a loop of symbolic links is refused
// with a message that says what it is, and a symbolic link is followed to the file it leads to,
// which is the one replaced. Reading never waits on a FIFO and stops at a size the caller names.
// POSIX calls only, and no other library, so the tools link it without SDL.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// The most a data file (a scene, template, animation, material, build list, level description)
// may hold: ten times the largest of ours (the level select scene, under 1 MB). A file far beyond
// that is not the game's, and reading it whole would only eat memory.
constexpr std::size_t kMostDataFileBytes = 8 * 1024 * 1024;

// Why `path` cannot be replaced by a write, or empty when it is a regular file or nothing yet (in
// a folder that exists): "'PATH' is a device, not a regular file; it is left as it is".
std::string writeTargetProblem(const std::string& path);

// Removes the temporary file a writer of `path` killed half-way left behind (a regular file only);
// returns whether there was one. Only for callers that know no writer of `path` is running.
bool removeLeftoverTemporary(const std::string& path);

// A file written in pieces and put in place at commit(): until then the target is untouched, and
// a writer dropped without a commit (an error, an exception) removes its temporary file.
class FileWriter {
public:
    // Opens the temporary file for `path`; ok() says whether that worked.
    explicit FileWriter(const std::string& path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Whether every step so far worked; when not, error() says what failed.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Adds bytes (kept in a small buffer, written when it fills); false after any failure.
    bool write(const char* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // Writes what is buffered, syncs, closes and renames over the target; false with error() set
    // when any of it failed, the target then as it was before. Once the rename is done the write
    // is done: a folder that cannot be synced after it (the rename less sure to outlive a power
    // cut) is only a warning().
    bool commit();
    const std::string& warning() const { return warning_; }

private:
    bool drain();
    void fail(const std::string& what);

    std::string path_, target_, temporary_;
    int fd_ = -1;
    bool existed_ = false;
    bool committed_ = false;
    std::string buffer_;
    std::string error_;
    std::string warning_;
};

// Replaces the file at `path` with `bytes` by a FileWriter. Returns what went wrong (naming the
// file and saying it is left as it was), or an empty string on success; a warning of the commit
// goes to standard error.
std::string writeWholeFile(const std::string& path, const std::string& bytes);

// Why `path` is not a regular file that can be read ("is a FIFO, not a regular file", "does not
// exist", "is a loop of symbolic links"), or empty when it is one. Never opens it.
std::string regularFileProblem(const std::string& path);

// Reads the regular file at `path` whole into `bytes`, refusing more than `limit` bytes. Returns
// why it could not (without the path: "is a FIFO, not a regular file", "holds 3.1 GB, more than
// the 8 MB a scene file may hold"), or an empty string. `kind` names the file in that message
// ("a scene file").
std::string readWholeFile(const std::string& path, std::size_t limit, const std::string& kind,
                          std::string& bytes);

// A byte count as a message gives it: "812 bytes", "3.1 MB", "2.0 GB".
std::string byteSize(unsigned long long bytes);

}  // namespace eng
