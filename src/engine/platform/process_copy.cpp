// Process copies: fork, wait and shared anonymous memory on POSIX systems; nothing elsewhere (the
// browser has no processes to copy).
#include "engine/platform/process_copy.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#define ENG_HAS_FORK 1
#else
#define ENG_HAS_FORK 0
#endif

namespace eng::platform {

#if ENG_HAS_FORK

bool canCopyProcess() {
    return true;
}

long startCopy(const std::function<int()>& work) {
    // Buffered output would otherwise be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid < 0 ? -1 : static_cast<long>(pid);
    int status = 255;
    try {
        status = work() & 0xff;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "process copy: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "process copy: unknown failure\n");
    }
    std::fflush(nullptr);
    // No destructors or exit handlers: they belong to the process this one was copied from.
    _exit(status);
}

namespace {
int statusOf(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
}  // namespace

int waitCopy(long id) {
    int raw = 0;
    pid_t done;
    do {
        done = waitpid(static_cast<pid_t>(id), &raw, 0);
    } while (done < 0 && errno == EINTR);
    return done < 0 ? -1 : statusOf(raw);
}

int waitAnyCopy(long& id) {
    int raw = 0;
    pid_t done;
    do {
        done = waitpid(-1, &raw, 0);
    } while (done < 0 && errno == EINTR);
    id = done < 0 ? -1 : static_cast<long>(done);
    return done < 0 ? -1 : statusOf(raw);
}

SharedMemory::SharedMemory(size_t bytes) : size_(bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : p;
    if (!data_) size_ = 0;
}

SharedMemory::~SharedMemory() {
    if (data_) munmap(data_, size_);
}

#else

bool canCopyProcess() {
    return false;
}
long startCopy(const std::function<int()>&) {
    return -1;
}
int waitCopy(long) {
    return -1;
}
int waitAnyCopy(long& id) {
    id = -1;
    return -1;
}
SharedMemory::SharedMemory(size_t) {}
SharedMemory::~SharedMemory() = default;

#endif

}  // namespace eng::platform
