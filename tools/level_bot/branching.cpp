/*
 * Runs pieces of work in copies of the process and brings their texts back through shared memory.
 * Each piece owns one fixed slot, found by its index, so the results come back in order whichever
 * copy ends first. A text is a report, or a failure when it starts with '!'; failures are raised
 * only after the loop has ended, the lowest index first.
 */
#include "branching.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/base/load_error.h"

namespace bot {

namespace {
// Counts the closing zero, so a text may have at most 65535 bytes.
constexpr size_t kTextBytes = 64 * 1024;
}  // namespace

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

std::vector<std::string> inCopies(size_t count, int jobs,
                                  const std::function<std::string(size_t)>& work,
                                  const std::function<std::string(size_t)>& name,
                                  const std::function<void(size_t, const std::string&)>& finished) {
    jobs = std::max(1, jobs);
    SharedRecords<char> slots(kTextBytes * std::max<size_t>(count, 1));
    std::map<long, size_t> running;
    size_t next = 0;
    auto slot = [&](size_t i) { return &slots[i * kTextBytes]; };
    auto fail = [&](size_t i, const std::string& why) {
        // snprintf cuts a long message to fit the slot.
        std::snprintf(slot(i), kTextBytes, "!%s", why.c_str());
    };
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            const size_t i = next++;
            // What a copy writes to ordinary memory is lost with it; only the slot reaches this
            // process.
            const long id = eng::platform::startCopy([&, i] {
                try {
                    const std::string text = work(i);
                    if (text.size() + 1 > kTextBytes) {
                        fail(i, name(i) + ": the report is too long");
                        return 1;
                    }
                    std::memcpy(slot(i), text.c_str(), text.size() + 1);
                    return 0;
                } catch (const std::exception& e) {
                    fail(i, e.what());
                    return 2;
                }
            });
            if (id < 0) throw BranchError("could not start a copy of the process for " + name(i));
            running[id] = i;
        }
        long id = -1;
        const int status = eng::platform::waitAnyCopy(id);
        const auto it = running.find(id);
        // An id not in `running` is passed over, and no id at all ends the loop.
        if (it == running.end()) {
            if (id < 0) break;
            continue;
        }
        // Overwrites whatever the killed copy had put in its slot.
        if (status < 0) fail(it->second, name(it->second) + ": its process was killed");
        if (finished) finished(it->second, slot(it->second));
        running.erase(it);
    }
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        const char* text = slot(i);
        // So a report must not begin with '!'.
        if (text[0] == '!') throw eng::LoadError(std::string(text + 1));
        // An empty text counts as no report.
        if (text[0] == 0) throw BranchError(name(i) + " gave no report");
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace bot
