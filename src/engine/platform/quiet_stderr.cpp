/*
 * Points the standard error descriptor at /dev/null while the object lives, then puts the saved
 * one back; off desktop Linux both ends do nothing.
 */
#include "engine/platform/quiet_stderr.h"

#include <cstdio>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define QUIET_STDERR_BY_REDIRECTING 1
#endif

namespace eng::platform {

#ifdef QUIET_STDERR_BY_REDIRECTING
QuietStandardError::QuietStandardError() {
    // Text buffered before this point still reaches the real standard error.
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && ::dup2(nowhere, STDERR_FILENO) < 0) {
        ::close(saved_);
        // Tells the destructor that there is nothing to restore.
        saved_ = -1;
    }
    ::close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    // Flushed before the restore, or text buffered during the quiet time would appear after it.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}
#else
QuietStandardError::QuietStandardError() {
    (void)saved_;
}  // nothing to redirect here
QuietStandardError::~QuietStandardError() {}
#endif

}  // namespace eng::platform
