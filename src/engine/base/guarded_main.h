// A program's outermost step: whatever its work lets escape (a file system that answers in a way
// no caller foresaw, a bug) becomes one line "PROGRAM: what" on standard error and status 2, never
// an abort. The game and every tool of the project run their main through it.
#pragma once

#include <functional>

namespace eng {

// Runs `work` and returns its status; an escaped exception is said as above and returns 2.
int runGuarded(const char* program, const std::function<int()>& work);

}  // namespace eng
