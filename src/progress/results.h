// The player's results per level, in a store of their own beside the preferences (results.json in
// the preference folder; in the browser the same storage, synced as the preferences are), saved
// by the preference store's machinery: atomically, a damaged file moved aside and reported once,
// and the saves of two instances joined (counts added up, bests kept).
//
// A level's record, under its number ("12") or any other level name (a daily level's):
//   attempts    plays that ended in a win or a loss
//   lossStreak  losses since the last win (three or more offer "Show me")
//   wins        plays won
//   best        the most shots left at a win (-1 before the first win)
//   fastest     game seconds from the level's start to its fastest win (0 before the first win)
//   stars       the most stars a win earned (0 to 3)
//   watched     the player has watched the level's solution at least once
//   helped      the solution was watched since the last win: the next win earns 1 star at most
//
// Stars for a win: 3 with no more shots than the level's stored plan uses, 2 with one more, 1 for
// any other win; 1 at most for a win after watching the solution. A level without a plan earns 1.
//
// Use:  progress::Results results(engine);
//       const LevelResult r = results.get(12);                      // what the player has done
//       results.recordWin("12", {.shotsLeft = 3, .shotsUsed = 2, .seconds = 4.2, .planShots = 2});
//       results.recordLoss("12");  results.recordWatched("12");  results.totalStars();
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
class PrefStore;
struct StoreRules;
}  // namespace eng

namespace progress {

// The game's levels, "Level1" to "Level130".
inline constexpr int kLevelCount = 130;
inline constexpr int kMostStars = 3;
// Losses in a row after which the loss panel offers the level's solution.
inline constexpr int kLossesBeforeHelp = 3;

struct LevelResult {
    int attempts = 0;
    int lossStreak = 0;
    int wins = 0;
    int best = -1;
    double fastest = 0;
    int stars = 0;
    bool watched = false;
    bool helped = false;

    bool won() const { return wins > 0; }
    bool operator==(const LevelResult&) const = default;
};

// One won play, as the level saw it.
struct Win {
    int shotsLeft = 0;
    int shotsUsed = 0;
    double seconds = 0;  // game time from the level's start to the win
    int planShots = 0;   // taps of the level's stored plan; 0 when it has none
};

// The stars a win earns (see the top of this file).
int starsFor(int shotsUsed, int planShots, bool helped);

// The store's name ("results": results.json) and its rules (a record per key, joined field by
// field when two instances saved).
inline constexpr const char* kResultsStore = "results";
const eng::StoreRules& resultRules();

// A record as the file keeps it, and back; `fromJson` takes a value the rules have checked.
nlohmann::json toJson(const LevelResult& r);
LevelResult fromJson(const nlohmann::json& j);

class Results {
public:
    // The results of the engine's session.
    explicit Results(eng::Engine& engine);
    explicit Results(eng::PrefStore& store) : store_(store) {}

    LevelResult get(const std::string& level) const;
    LevelResult get(int level) const { return get(std::to_string(level)); }
    // A play ended; each returns the level's record after it.
    LevelResult recordWin(const std::string& level, const Win& win);
    LevelResult recordLoss(const std::string& level);
    // The player watched the level's solution.
    LevelResult recordWatched(const std::string& level);
    // Replaces the level's record (a progress code merged in).
    void put(const std::string& level, const LevelResult& r);
    // Stars won over levels 1 to kLevelCount, out of kLevelCount * kMostStars.
    int totalStars() const;

private:
    eng::PrefStore& store_;
};

}  // namespace progress
