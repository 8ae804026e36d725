// Branching a game state: the work runs in a copy of this process (see process_copy.h), which
// goes on from exactly this state and leaves it untouched; answers come back in shared memory.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/process_copy.h"

namespace bot {

class BranchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `work` in a copy and waits for it; its exit status (a killed copy raises BranchError).
int inCopy(const std::function<int()>& work);

// Runs work(i) for i from 0 to count - 1, `jobs` at a time, each in a copy of the process, and
// returns the texts they give (at most 64 KB each). An error raised in a copy is raised again
// here as eng::LoadError with its message; name(i) says whose work it was in other messages.
// `finished(i, text)`, when given, hears of each piece of work as it ends (for progress).
std::vector<std::string> inCopies(
    size_t count, int jobs, const std::function<std::string(size_t)>& work,
    const std::function<std::string(size_t)>& name,
    const std::function<void(size_t, const std::string&)>& finished = {});

// Fixed-size records in memory shared with later copies.
template <class Record>
class SharedRecords {
public:
    explicit SharedRecords(size_t count) : memory_(count * sizeof(Record)), count_(count) {
        if (!memory_.ok())
            throw BranchError("no shared memory for " + std::to_string(count) + " records");
    }
    Record& operator[](size_t i) const { return static_cast<Record*>(memory_.data())[i]; }
    size_t size() const { return count_; }
    std::vector<Record> copy(size_t n) const {
        return std::vector<Record>(&(*this)[0], &(*this)[0] + n);
    }

private:
    eng::platform::SharedMemory memory_;
    size_t count_;
};

}  // namespace bot
