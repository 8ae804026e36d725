// Folder locks on POSIX (flock on the folder itself).
#include "engine/platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::platform {
namespace {

// `what` followed by the reason the last system call gave.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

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
