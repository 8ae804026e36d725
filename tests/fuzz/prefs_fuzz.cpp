// Fuzz target: a preference file as it may be found on disk. Opening it never crashes; a damaged
// file is moved aside whole; a save keeps every key the file held and adds the new one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/io/prefs.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A broken promise of the store: stop as a crash would, so the fuzzer keeps the input.
void expect(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder =
        fs::temp_directory_path() / ("fuzz-prefs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));

    std::map<std::string, int> before;
    {
        eng::PrefStore store(file.string());
        before = store.values();
        const bool movedAside = !fs::exists(file);
        if (movedAside) expect(before.empty() && read(folder / "prefs.json.damaged") == content);
        store.setInt("LastLevelNumber", 7);
        expect(store.flush());
    }
    eng::PrefStore reopened(file.string());
    before["LastLevelNumber"] = 7;
    expect(reopened.values() == before);
    return 0;
}
