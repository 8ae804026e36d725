// Progress that moves between devices: a short code of letters and digits, in groups of five
// ("4Q2ZD-81KXA-P"), that holds the levels won (and so those unlocked: level 1 and each level after
// a won one), each won level's stars and best shots left, and a check. Entering a code merges it:
// every level it has won is won here too with at least its stars and best; nothing already won is
// lost. A code that is mistyped, cut short or not one of ours is refused and changes nothing.
//
// The code's bits, written five to a letter (Crockford's base 32: 0-9 and A-Z without I, L, O, U;
// read in either case, with I and L taken as 1 and O as 0; blanks and dashes ignored):
//   version (3 bits, now 1) | L, the highest level won (8 bits, 0 to 130) |
//   for each level 1 to L: won (1 bit), and for a won level its stars (2 bits) and best shots left
//   (3 bits: 0 to 6, 7 when not known) | zero bits up to a letter | CRC-16 of the above (16 bits)
// A fresh game is 6 letters, 40 levels won about 54, all 130 about 162.
//
// Use (the settings page, the command line):
//   const std::string code = progress::exportProgress(engine.prefs(), progress::Results(engine));
//   const progress::CodeImport done = progress::importProgress(text, engine.prefs(), results);
//   if (!done.ok()) show(done.problem) ... else show(done.levelsAdded)
#pragma once

#include <string>
#include <vector>

#include "progress/results.h"

namespace eng {
class PrefStore;
}

namespace progress {

enum class CodeProblem {
    None,
    Empty,         // nothing but blanks
    NotALetter,    // a character outside the code's letters (the message names it)
    WrongCheck,    // a letter mistyped, or letters left out or added
    Malformed,     // the check holds but the content is not a progress code (a foreign code)
    NewerVersion,  // made by a newer version of the game
};

// The code's letters, in the order of their values, and how many go in a group.
inline constexpr const char* kCodeLetters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr int kCodeGroup = 5;

// `letters` written as a code is shown: groups of five joined by dashes ("4Q2ZD-81KXA-P").
std::string groupedCode(const std::string& letters);

struct CodeImport {
    CodeProblem problem = CodeProblem::None;
    std::string message;  // in English, for the command line ("the check does not match: ...")
    int levelsAdded = 0;  // levels won by the code and not won here before
    bool ok() const { return problem == CodeProblem::None; }
};

// What a code holds: each level it has won, with its stars and best shots left (-1: not known).
struct CodeLevel {
    int level = 0;
    int stars = 0;
    int best = -1;
};
struct ReadCode {
    CodeImport outcome;  // levelsAdded is 0 until it is merged
    std::vector<CodeLevel> won;
};

// The code of the progress in the preferences ("NDone" keys) and the results (stars, bests).
std::string exportProgress(const eng::PrefStore& prefs, const Results& results);

// Reads `code` and, when it is sound, merges it into the preferences and the results; when it is
// not, changes nothing.
CodeImport importProgress(const std::string& code, eng::PrefStore& prefs, Results& results);

// The two halves of importProgress: reading a code (nothing touched), and merging a sound one.
ReadCode readProgressCode(const std::string& code);
CodeImport mergeProgress(const ReadCode& code, eng::PrefStore& prefs, Results& results);

}  // namespace progress
