// Copies of the running program, for tools that explore several futures of one game state: a
// copy (fork on POSIX systems) goes on from the exact state of the moment it was made, its memory
// shared copy-on-write, so branching costs a page table instead of a replay from the start.
// Copies hand their answers back through shared memory made before them. The game itself never
// copies itself; platforms without copies report so and tools say they cannot run there.
#pragma once

#include <cstddef>
#include <functional>

namespace eng::platform {

// Whether this platform can copy the running program.
bool canCopyProcess();

// Starts a copy that runs `work` and ends with its result as exit status (0 to 255; an escaped
// exception ends it with 255). Returns the copy's id, or -1 when no copy could be made.
long startCopy(const std::function<int()>& work);

// Waits for the copy `id` to end; its exit status, or -1 when it was killed or is unknown.
int waitCopy(long id);

// Waits for any copy this process started; sets `id` and returns its exit status (-1: killed),
// or returns -1 with `id` -1 when none is left.
int waitAnyCopy(long& id);

// Memory shared by this process and every copy started after it was made, zero-filled. Writes of
// a copy are seen by the others; nothing orders them but waiting for the copy that wrote.
class SharedMemory {
public:
    explicit SharedMemory(size_t bytes);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    bool ok() const { return data_ != nullptr; }
    void* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace eng::platform
