// The lock that lets several instances of the game write into one folder in turn (the durable
// writing itself is engine/base/whole_file.h). POSIX here; another backend replaces this file.
#pragma once

#include <string>

namespace eng::platform {

// An exclusive lock on a folder, held from construction to destruction, that every instance of
// the game takes before it reads and rewrites a file there. The system drops it when its holder
// dies, so a killed instance never blocks the others.
class FolderLock {
public:
    // Waits up to `waitSeconds` (typically 0.25) for the lock.
    FolderLock(const std::string& folder, double waitSeconds);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether the lock is held; when not, error() says why ("busy" when another holds it).
    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace eng::platform
