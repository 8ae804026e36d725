// Keeping load messages short whatever the file quoted in them holds.
#include "load_error.h"

#include <cctype>

namespace eng {

namespace {

constexpr size_t kQuotedBytes = 60;
constexpr size_t kMessageBytes = 400;

bool isWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string cutShort(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string LoadError::shortened(const std::string& message) {
    // A quote opens after a non-word byte and closes before one, so the apostrophe of "view's"
    // is no quote, and one inside a quoted name rarely ends it.
    std::string out;
    size_t at = 0;
    while (at < message.size()) {
        size_t open = message.find('\'', at);
        while (open != std::string::npos && open > 0 && isWordByte(message[open - 1]))
            open = message.find('\'', open + 1);
        size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
        while (close != std::string::npos && close + 1 < message.size() &&
               isWordByte(message[close + 1]))
            close = message.find('\'', close + 1);
        if (close == std::string::npos) {
            out += message.substr(at);
            break;
        }
        out += message.substr(at, open + 1 - at) +
               cutShort(message.substr(open + 1, close - open - 1), kQuotedBytes) + "'";
        at = close + 1;
    }
    return cutShort(out, kMessageBytes);
}

}  // namespace eng
