// Whole files on POSIX: stat before open, O_NONBLOCK so a FIFO never holds a read, O_EXCL and
// O_NOFOLLOW for the temporary file, fsync of the file and of its folder around the rename.
#include "engine/base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// More hops than this through symbolic links is a loop (the system's own limit is 40).
constexpr int kMostLinks = 40;
// Bytes gathered before a write: a trace adds lines of some tens of bytes each.
constexpr std::size_t kBufferBytes = 64 * 1024;

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// What a file that is not a regular one is, for a message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO (a named pipe)";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Why a path could not be looked at, from the errno of stat or lstat.
std::string unreachable(int error) {
    switch (error) {
        case ENOENT:
            return "does not exist";
        case ELOOP:
            return "is a loop of symbolic links";
        case ENAMETOOLONG:
            return "has a name too long for the file system";
        case ENOTDIR:
            return "has a part that is not a folder";
        default:
            return std::string("cannot be reached: ") + std::strerror(error);
    }
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in `folder` durable. Some file systems cannot sync a folder (EINVAL): there the
// rename is as durable as it gets.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Where a write of `path` lands: the path itself, or the file its symbolic links lead to, which
// must be a regular file or nothing yet in a folder that exists. Sets `problem` when it is not.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
    std::string problem;
};

Target targetOf(const std::string& path) {
    Target t;
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            const int error = errno;
            if (error != ENOENT) {
                t.problem = quoted(path) + " " + unreachable(error);
                return t;
            }
            const std::string folder = folderOf(at);
            struct stat fs;
            const int folderError = ::stat(folder.c_str(), &fs) == 0 ? 0 : errno;
            if (folderError != 0 || !S_ISDIR(fs.st_mode)) {
                t.problem = "the folder " + quoted(folder) + " of " + quoted(path) + " " +
                            (folderError == 0 ? "is not a folder" : unreachable(folderError));
                return t;
            }
            t.path = at;
            return t;
        }
        if (S_ISREG(st.st_mode)) {
            t.path = at;
            t.exists = true;
            t.mode = st.st_mode;
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.problem = quoted(path) + (at == path ? " is " : " leads to ") + kindOf(st.st_mode) +
                        ", not a regular file; it is left as it is";
            return t;
        }
        if (hops == kMostLinks) {
            t.problem = quoted(path) + " is a loop of symbolic links";
            return t;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            t.problem = quoted(path) + " " + unreachable(n < 0 ? errno : ENAMETOOLONG);
            return t;
        }
        link.resize(static_cast<std::size_t>(n));
        at = link.front() == '/' ? link : folderOf(at) + "/" + link;
    }
}

// The temporary file a write of `target` (a path with no symbolic link left) goes through.
std::string temporaryFileOf(const std::string& target) {
    return target + ".tmp";
}

}  // namespace

std::string writeTargetProblem(const std::string& path) {
    if (path.empty()) return "no file name given";
    return targetOf(path).problem;
}

bool removeLeftoverTemporary(const std::string& path) {
    const Target t = targetOf(path);
    if (!t.problem.empty()) return false;
    const std::string temporary = temporaryFileOf(t.path);
    struct stat st;
    return ::lstat(temporary.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::unlink(temporary.c_str()) == 0;
}

FileWriter::FileWriter(const std::string& path) : path_(path) {
    const Target t = targetOf(path);
    if (!t.problem.empty()) {
        error_ = path.empty() ? std::string("cannot write a file without a name") : t.problem;
        return;
    }
    target_ = t.path;
    existed_ = t.exists;
    const std::string temporary = temporaryFileOf(target_);
    // What a killed writer left is ours to replace; anything else in its place is not.
    struct stat st;
    if (::lstat(temporary.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            fail(quoted(temporary) + " is " + kindOf(st.st_mode) + " in the temporary file's way");
            return;
        }
        if (::unlink(temporary.c_str()) != 0) {
            fail("cannot remove the old " + quoted(temporary) + ": " + std::strerror(errno));
            return;
        }
    }
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail("cannot create " + quoted(temporary) + ": " + std::strerror(errno));
        return;
    }
    temporary_ = temporary;
    // A replaced file keeps who may read it.
    if (existed_ && ::fchmod(fd_, t.mode & 07777) != 0)
        fail("cannot set the mode of " + quoted(temporary) + ": " + std::strerror(errno));
}

FileWriter::~FileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileWriter::fail(const std::string& what) {
    if (!error_.empty()) return;
    error_ = "cannot write " + quoted(path_) + " (" + what + "); " +
             (existed_ ? "the file is left as it was" : "no file was made");
}

bool FileWriter::write(const char* data, std::size_t size) {
    if (!ok() || committed_) return false;
    buffer_.append(data, size);
    return buffer_.size() < kBufferBytes || drain();
}

bool FileWriter::drain() {
    std::size_t written = 0;
    while (written < buffer_.size() && ok()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n >= 0)
            written += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            fail(std::strerror(errno));
    }
    buffer_.clear();
    return ok();
}

bool FileWriter::commit() {
    if (!ok() || committed_) return false;
    if (!drain()) return false;
    // Without the sync a power cut after the rename could leave an empty file in its place.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        fail("cannot sync it: " + std::string(std::strerror(errno)));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) fail("cannot close it: " + std::string(std::strerror(errno)));
    if (ok() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail("cannot rename " + quoted(temporary_) + " over it: " + std::strerror(errno));
    if (!ok()) return false;
    committed_ = true;
    // The new content is in place: reporting a failure now would make a caller write it again.
    if (!syncFolder(folderOf(target_)))
        warning_ = quoted(path_) +
                   " was written, but its folder could not be synced: " + std::strerror(errno);
    return true;
}

std::string writeWholeFile(const std::string& path, const std::string& bytes) {
    FileWriter out(path);
    out.write(bytes);
    if (out.commit() && !out.warning().empty()) std::fprintf(stderr, "%s\n", out.warning().c_str());
    return out.error();
}

std::string regularFileProblem(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return unreachable(errno);
    if (!S_ISREG(st.st_mode))
        return std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
    return {};
}

std::string readWholeFile(const std::string& path, std::size_t limit, const std::string& kind,
                          std::string& bytes) {
    bytes.clear();
    // Looked at before it is opened: opening a device can do something, and a FIFO waits.
    if (std::string problem = regularFileProblem(path); !problem.empty()) return problem;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return unreachable(errno);
    auto tooBig = [&](unsigned long long size) {
        return "holds " + byteSize(size) + ", more than the " + byteSize(limit) + " " + kind +
               " may hold";
    };
    if (static_cast<unsigned long long>(st.st_size) > limit) return tooBig(st.st_size);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be opened: ") + std::strerror(errno);
    std::string problem;
    // Swapped for something else between the look and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) problem = "is not a regular file";
    char chunk[kBufferBytes];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) problem = std::string("cannot be read: ") + std::strerror(errno);
            continue;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > limit) problem = tooBig(bytes.size());  // it grew while read
    }
    ::close(fd);
    if (!problem.empty()) bytes.clear();
    return problem;
}

std::string byteSize(unsigned long long bytes) {
    constexpr double kKilo = 1024.0;
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / kKilo;
    int unit = 0;
    while (value >= kKilo && unit < 3) {
        value /= kKilo;
        ++unit;
    }
    char text[32];
    if (value == static_cast<double>(static_cast<long long>(value)))
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(value), units[unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

}  // namespace eng
