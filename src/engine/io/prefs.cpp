// The preference store: reading and checking the JSON file, and replacing it atomically.
#include "engine/io/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/services.h"

namespace eng {
namespace {

using Values = std::map<std::string, int>;

// A JSON value's kind as a message names it ("an array", "a string").
std::string kindOf(const nlohmann::json& value) {
    if (value.is_number_float()) return "a floating-point number";
    if (value.is_null()) return "null";
    const std::string name = value.type_name();
    return (value.is_array() || value.is_object() ? "an " : "a ") + name;
}

// A key as JSON writes it, so a newline in it can't split the one-line report.
std::string quoted(const std::string& key) { return nlohmann::json(key).dump(); }

// Why `text` is not a store file, or empty when it is one; on success `out` holds its values.
std::string parseValues(const std::string& text, Values& out) {
    if (text.empty()) return "the file is empty";
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return "not valid JSON, truncated or garbled at byte " + std::to_string(error.byte);
    }
    if (!doc.is_object()) return "the top level is " + kindOf(doc) + ", not an object";
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_number_integer())
            return "the value of " + quoted(key) + " is " + kindOf(value) + ", not an integer";
        // Signed and unsigned JSON integers are held apart; both must fit an int.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return "the value of " + quoted(key) + " is outside the 32-bit integer range";
        out[key] = value.get<int>();
    }
    return {};
}

// `what` followed by the reason the last system call gave.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Replaces the file at `path` with `text` so that it holds either the old or the new content
// whatever happens mid-way. Returns what went wrong, or empty on success.
std::string replaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemError("cannot create " + temporary);
    std::string error;
    std::size_t written = 0;
    while (written < text.size() && error.empty()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n >= 0)
            written += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            error = systemError("cannot write " + temporary);
    }
    // Without the sync a power loss after the rename could leave an empty file in its place.
    if (error.empty() && ::fsync(fd) != 0) error = systemError("cannot sync " + temporary);
    if (::close(fd) != 0 && error.empty()) error = systemError("cannot close " + temporary);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = systemError("cannot rename " + temporary + " over it");
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

}  // namespace

PrefStore::PrefStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

void PrefStore::load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (status.type() == fs::file_type::not_found) return;  // first run
    if (ec || !fs::is_regular_file(status)) {
        std::cerr << "prefs: " << path_
                  << " is not a readable file; starting with no preferences\n";
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        std::cerr << "prefs: " << path_ << " cannot be read; starting with no preferences\n";
        return;
    }
    Values parsed;
    const std::string problem = parseValues(text, parsed);
    if (problem.empty()) {
        values_ = std::move(parsed);
        return;
    }
    // Kept aside rather than deleted, so a broken file can still be looked at.
    const std::string aside = path_ + ".damaged";
    fs::rename(path_, aside, ec);
    platform::persistWrites();  // or a browser would find the damaged file again next time
    std::cerr << "prefs: " << path_ << " is damaged: " << problem << "; "
              << (ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside)
              << ", starting with no preferences\n";
}

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool PrefStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::setInt(const std::string& key, int value) {
    const auto [slot, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (slot->second == value) return;
        slot->second = value;
    }
    dirty_ = true;
    if (onChange) onChange(key, value);
}

void PrefStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PrefStore::flush() {
    if (!dirty_) return false;
    if (path_.empty()) {
        dirty_ = false;
        return false;
    }
    // Keys come from the game's code; a stray invalid UTF-8 byte is replaced rather than fatal.
    const std::string text =
        nlohmann::json(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    const std::string error = replaceFile(path_, text);
    if (!error.empty()) {
        if (!writeFailureReported_)
            std::cerr << "prefs: cannot save " << path_ << " (" << error
                      << "); keeping the values and trying again at the next save\n";
        writeFailureReported_ = true;
        return false;
    }
    platform::persistWrites();
    dirty_ = false;
    writeFailureReported_ = false;
    return true;
}

}  // namespace eng
