// The best win of each level, kept as the play's recording in a store of its own beside the
// preferences (plays.json; in the browser the same storage), saved like the results: atomically,
// a damaged file set aside and reported once, and when two instances kept a best of the same
// level the better one stays. A play is better with more stars, then more shots left, then less
// time; its recording's "info" says so:
//   {"level": "12", "stars": 3, "shotsLeft": 2, "seconds": 4.25, "scene": FINGERPRINT}
// where FINGERPRINT is that of the level's scene when the play was made (its file's text, or the
// text of what the game makes for a scene it builds): a best made on another version of the
// level is not offered for watching.
#pragma once

#include <optional>
#include <string>

#include "engine/io/recording.h"

namespace eng {
class Engine;
class PrefStore;
struct StoreRules;
}  // namespace eng

namespace progress {

inline constexpr const char* kPlaysStore = "plays";
const eng::StoreRules& playRules();

// How good a won play is: more stars, then more shots left, then fewer seconds.
struct PlayRank {
    int stars = 0;
    int shotsLeft = 0;
    double seconds = 0;
    bool betterThan(const PlayRank& other) const;
};
PlayRank rankOf(const eng::Recording& play);

// FNV-1a (64 bits, 16 hex digits) of a scene file's text; empty when it cannot be read.
std::string sceneFingerprint(const std::string& file);
// The same of the text of a scene the game makes.
std::string madeSceneFingerprint(const nlohmann::json& made);
// The same of build-list scene `scene` as the game has it now: its file, or, for a scene the game
// makes, the text of what it makes (empty when it cannot make it).
std::string sceneFingerprint(eng::Engine& engine, const std::string& scene);
// The same of the scene in play.
std::string playedSceneFingerprint(eng::Engine& engine);

class Plays {
public:
    explicit Plays(eng::Engine& engine);
    explicit Plays(eng::PrefStore& store) : store_(store) {}

    // The level's best win, when one is kept.
    std::optional<eng::Recording> best(const std::string& level) const;
    // Keeps `play` (a won play, its info filled in) when it beats the kept one; says whether.
    bool offer(const std::string& level, const eng::Recording& play);

private:
    eng::PrefStore& store_;
};

}  // namespace progress
