// Durable file replacement and folder locks on POSIX (open, fsync, rename, flock).
#include "engine/platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng::platform {
namespace {

// `what` followed by the reason the last system call gave.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Makes a rename in `folder` durable. Some file systems cannot sync a folder (EINVAL): there the
// rename is as durable as it gets.
std::string syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return systemError("cannot open the folder " + folder + " to sync it");
    std::string error;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = systemError("cannot sync the folder " + folder);
    ::close(fd);
    return error;
}

}  // namespace

std::string replaceFileDurably(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create " + temporary);
    std::string error;
    std::size_t written = 0;
    while (written < text.size() && error.empty()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n >= 0)
            written += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            error = systemError("cannot write " + temporary);
    }
    // Without the sync a power loss after the rename could leave an empty file in its place.
    if (error.empty() && ::fsync(fd) != 0) error = systemError("cannot sync " + temporary);
    if (::close(fd) != 0 && error.empty()) error = systemError("cannot close " + temporary);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = systemError("cannot rename " + temporary + " over it");
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folderOf(path));
}

FolderLock::FolderLock(const std::string& folder, double waitSeconds) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = systemError("cannot open the folder " + folder);
        return;
    }
    // Holders keep it for one read and one write; a short wait is all it takes.
    constexpr Uint32 kPollMs = 5;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(waitSeconds * 1000);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = systemError("cannot lock the folder " + folder);
            break;
        }
        if (SDL_GetTicks64() >= deadline) {
            error_ = "busy";
            break;
        }
        SDL_Delay(kPollMs);
    }
    ::close(fd);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
}

}  // namespace eng::platform
