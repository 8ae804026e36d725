/*
 * Turns the negative results of startCopy and waitCopy into BranchError, so callers of inCopy get
 * back only a status of zero or more.
 */
#include "branching.h"

namespace bot {

int inCopy(const std::function<int()>& work) {
    const long id = eng::platform::startCopy(work);
    if (id < 0) {
        throw BranchError(eng::platform::canCopyProcess() ? "could not start a copy of the process"
                                                          : "this platform cannot copy a process");
    }
    const int status = eng::platform::waitCopy(id);
    if (status < 0) throw BranchError("a copy of the process was killed");
    return status;
}

}  // namespace bot
