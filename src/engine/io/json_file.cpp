// Parsing with the place of a syntax error, and short quotes of values.
#include "engine/io/json_file.h"

#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"

namespace eng {
namespace {

constexpr size_t kBriefChars = 60;
// Deeper than any file of ours by far; deeper values would make every copy and comparison of them
// recurse that deep.
constexpr int kMaxDepth = 512;
constexpr int kBriefDepth = 3;

// The line and column (from 1) of byte `offset` (from 1, as the parser counts) of `text`.
std::string placeOf(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    const size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words after its "[json.exception.parse_error.101] parse error at ...: ".
std::string reasonOf(const std::string& what) {
    const auto colon = what.rfind(": ");
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    if (reason.size() > kBriefChars) reason = reason.substr(0, kBriefChars) + "...";
    return reason;
}

void appendBrief(const nlohmann::json& v, int depth, std::string& out) {
    if (out.size() > kBriefChars) return;
    if (v.is_array() || v.is_object()) {
        const bool array = v.is_array();
        out += array ? '[' : '{';
        if (depth >= kBriefDepth && !v.empty()) {
            out += "...";
        } else {
            bool first = true;
            for (auto it = v.begin(); it != v.end() && out.size() <= kBriefChars; ++it) {
                if (!first) out += ", ";
                first = false;
                if (!array) out += nlohmann::json(it.key()).dump() + ": ";
                appendBrief(*it, depth + 1, out);
            }
        }
        out += array ? ']' : '}';
        return;
    }
    out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The byte offset (from 1) at which `text` opens its (kMaxDepth + 1)th level, or 0.
size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

nlohmann::json parseJsonText(const std::string& text, std::string& error) {
    if (const size_t at = tooDeepAt(text)) {
        error =
            "nests deeper than " + std::to_string(kMaxDepth) + " levels at " + placeOf(text, at);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not valid JSON at " + placeOf(text, e.byte) + ": " + reasonOf(e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double ("1e400"): the parser names its text, not its place.
        const std::string what = e.what();
        const auto open = what.find('\''), close = what.rfind('\'');
        const std::string literal =
            open < close ? what.substr(open + 1, close - open - 1) : std::string();
        const size_t at = literal.empty() ? std::string::npos : text.find(literal);
        error = "not valid JSON" +
                (at == std::string::npos ? std::string() : " at " + placeOf(text, at + 1)) +
                ": the number " + literal.substr(0, kBriefChars) + " is beyond any range";
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

nlohmann::json readJsonFile(const std::string& file, const std::string& kind) {
    std::string text;
    const std::string article =
        std::string("aeiou").find(kind.front()) == std::string::npos ? "a " : "an ";
    if (const std::string problem =
            readWholeFile(file, kMostDataFileBytes, article + kind + " file", text);
        !problem.empty())
        throw LoadError(file + ": cannot open the " + kind + " file: it " + problem);
    std::string error;
    nlohmann::json json = parseJsonText(text, error);
    if (json.is_discarded()) throw LoadError(file + ": " + error);
    return json;
}

std::string brief(const nlohmann::json& value) {
    std::string out;
    appendBrief(value, 0, out);
    return cutShort(out, kBriefChars);
}

}  // namespace eng
