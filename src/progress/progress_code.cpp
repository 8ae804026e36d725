// Writing and reading the progress code: bits, letters, the check, and the merge.
#include "progress/progress_code.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/io/prefs.h"

namespace progress {
namespace {

// Turns the won levels into bits, written five to a letter, and back again. Exporting lays down
// the version, the highest level and the per-level fields, pads them with zeros, then appends a
// check over all of that. Reading tests the check before it interprets any field and gives either
// a list of wins or a refusal. Merging raises the preferences and results to that list. Writer and
// reader must agree on field order and widths.
constexpr int kVersion = 1;
// Both directions use these widths, so changing one changes the format. Eight bits reach 255, more
// than there are levels, which is why the reader checks the range.
constexpr int kVersionBits = 3, kLevelBits = 8, kStarBits = 2, kBestBits = 3, kCheckBits = 16;
constexpr int kUnknownBest = 7;  // the best field's "not known" (levels allow at most 6 shots)
// Five does two jobs: bits per letter, since 32 letters need exactly five bits, and letters
// between dashes.
constexpr int kGroup = kCodeGroup;
constexpr const char* kLetters = kCodeLetters;

using Bits = std::vector<bool>;

// Highest bit first, the order in which Reader::take shifts them back in: value 5 at width 3 goes
// out as 1, 0, 1. Bits above the width are dropped, so callers limit the value first.
void put(Bits& bits, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
}

// CRC-16/CCITT (polynomial 0x1021, start 0xFFFF), bit by bit.
unsigned checkOf(const Bits& bits, size_t count) {
    unsigned crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        // The register's top bit is compared with the message bit before the shift pushes it out;
        // the polynomial is applied only where they differ.
        const bool top = ((crc >> 15) & 1u) != bits[i];
        crc = (crc << 1) & 0xFFFF;
        if (top) crc ^= 0x1021;
    }
    return crc;
}

struct Reader {
    const Bits& bits;
    size_t at = 0;
    size_t end;
    std::optional<unsigned> take(int width) {
        if (at + static_cast<size_t>(width) > end) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < width; ++i) value = (value << 1) | (bits[at++] ? 1u : 0u);
        return value;
    }
};

ReadCode refused(CodeProblem problem, std::string message) {
    return {{problem, std::move(message), 0}, {}};
}

std::string doneKey(int level) {
    return std::to_string(level) + "Done";
}
std::string unlockedKey(int level) {
    return std::to_string(level) + "Unlocked";
}

}  // namespace

std::string exportProgress(const eng::PrefStore& prefs, const Results& results) {
    int highest = 0;
    for (int level = 1; level <= kLevelCount; ++level)
        if (prefs.getInt(doneKey(level)) == 1) highest = level;
    Bits bits;
    put(bits, kVersion, kVersionBits);
    put(bits, static_cast<unsigned>(highest), kLevelBits);
    for (int level = 1; level <= highest; ++level) {
        const bool won = prefs.getInt(doneKey(level)) == 1;
        bits.push_back(won);
        if (!won) continue;
        const LevelResult r = results.get(level);
        put(bits, static_cast<unsigned>(std::clamp(r.stars, 0, kMostStars)), kStarBits);
        // A best above 6 is written as 6, since 7 is the unknown marker that a negative best
        // becomes.
        put(bits, r.best < 0 ? kUnknownBest : static_cast<unsigned>(std::min(r.best, 6)),
            kBestBits);
    }
    while ((bits.size() + kCheckBits) % kGroup != 0) bits.push_back(false);
    // The padding is covered by the check and makes the whole end on a letter boundary. A fresh
    // game has 11 bits, padded to 14; with 16 check bits that makes 30, or six letters.
    put(bits, checkOf(bits, bits.size()), kCheckBits);
    std::string letters;
    for (size_t i = 0; i < bits.size(); i += kGroup) {
        unsigned letter = 0;
        for (size_t k = 0; k < kGroup; ++k) letter = (letter << 1) | (bits[i + k] ? 1u : 0u);
        letters += kLetters[letter];
    }
    return groupedCode(letters);
}

std::string groupedCode(const std::string& letters) {
    std::string code;
    for (size_t i = 0; i < letters.size(); ++i) {
        if (i > 0 && i % kGroup == 0) code += '-';
        code += letters[i];
    }
    return code;
}

CodeImport importProgress(const std::string& code, eng::PrefStore& prefs, Results& results) {
    const ReadCode read = readProgressCode(code);
    if (!read.outcome.ok()) return read.outcome;
    return mergeProgress(read, prefs, results);
}

ReadCode readProgressCode(const std::string& code) {
    Bits bits;
    for (char c : code) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == 'I' || u == 'L') u = '1';
        if (u == 'O') u = '0';
        const char* found = std::char_traits<char>::find(kLetters, 32, u);
        if (!found || u == '\0') {
            const std::string shown = static_cast<unsigned char>(c) < 0x80 && std::isprint(c)
                                          ? std::string("'") + c + "'"
                                          : std::string("a byte outside the letters");
            return refused(CodeProblem::NotALetter,
                           shown + " is not one of the code's letters (0-9 and A-Z)");
        }
        put(bits, static_cast<unsigned>(found - kLetters), kGroup);
    }
    if (bits.empty()) return refused(CodeProblem::Empty, "the code is empty");
    const size_t headBits = kVersionBits + kLevelBits;
    // At least 27 bits are needed, so five letters (25 bits) are refused and six (30) pass. The
    // takes of the check, version and highest level below are dereferenced untested and rely on
    // this.
    if (bits.size() < headBits + kCheckBits)
        return refused(CodeProblem::WrongCheck, "the code is too short: letters are missing");
    const size_t payload = bits.size() - kCheckBits;
    Reader check{bits, payload, bits.size()};
    if (*check.take(kCheckBits) != checkOf(bits, payload))
        return refused(CodeProblem::WrongCheck,
                       "the check does not match: a letter is mistyped, missing or extra");
    Reader in{bits, 0, payload};
    const unsigned version = *in.take(kVersionBits);
    if (version > kVersion)
        return refused(CodeProblem::NewerVersion,
                       "the code was made by a newer version of the game (format " +
                           std::to_string(version) + ")");
    if (version != kVersion)
        return refused(CodeProblem::Malformed, "not a progress code (format 0)");
    const unsigned highest = *in.take(kLevelBits);
    if (highest > kLevelCount)
        return refused(CodeProblem::Malformed, "not a progress code (level " +
                                                   std::to_string(highest) + " of " +
                                                   std::to_string(kLevelCount) + ")");
    std::vector<CodeLevel> won;
    for (int level = 1; level <= static_cast<int>(highest); ++level) {
        const auto bit = in.take(1);
        if (!bit) return refused(CodeProblem::Malformed, "not a progress code (cut short)");
        if (*bit == 0) continue;
        const auto stars = in.take(kStarBits);
        const auto best = in.take(kBestBits);
        if (!stars || !best)
            return refused(CodeProblem::Malformed, "not a progress code (cut short)");
        won.push_back({level, static_cast<int>(*stars),
                       *best == kUnknownBest ? -1 : static_cast<int>(*best)});
    }
    // The exporter ends at the last won level, so a code whose final level bit is zero does not
    // have its form.
    if (highest > 0 && (won.empty() || won.back().level != static_cast<int>(highest)))
        return refused(CodeProblem::Malformed, "not a progress code (its last level is not won)");
    // Padding to a letter takes at most four bits; five or more mean a whole extra letter.
    if (payload - in.at >= kGroup)
        return refused(CodeProblem::Malformed, "not a progress code (letters to spare)");
    while (in.at < payload)
        if (*in.take(1) != 0) return refused(CodeProblem::Malformed, "not a progress code");
    return {{}, std::move(won)};
}

CodeImport mergeProgress(const ReadCode& code, eng::PrefStore& prefs, Results& results) {
    // This can be called without importProgress, so a refusal is turned away here too, before the
    // first write.
    if (!code.outcome.ok()) return code.outcome;
    // Nothing won here is undone; the code's wins, stars and bests come in.
    CodeImport done;
    prefs.setInt(unlockedKey(1), 1);
    int highest = 0;
    for (const CodeLevel& from : code.won) {
        const int level = from.level;
        highest = std::max(highest, level);
        // Must be counted before the next line marks the level as won.
        if (prefs.getInt(doneKey(level)) != 1) ++done.levelsAdded;
        prefs.setInt(doneKey(level), 1);
        prefs.setInt(unlockedKey(level + 1), 1);
        LevelResult r = results.get(level);
        // A code carries no counts, so a level new here gets one win, and attempts are lifted to
        // stay no lower than wins.
        r.wins = std::max(r.wins, 1);
        r.attempts = std::max(r.attempts, r.wins);
        r.stars = std::max(r.stars, from.stars);
        r.best = std::max(r.best, from.best);
        // The record is replaced whole; fastest time, loss streak and flags survive because r
        // started as the stored one.
        results.put(std::to_string(level), r);
    }
    if (highest > 0 && prefs.getInt("LastLevelNumber") < highest)
        prefs.setInt("LastLevelNumber", highest);
    return done;
}

}  // namespace progress
