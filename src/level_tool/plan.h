// The winning plan a level description carries ("plan": the tap times the level bot found and
// the proof it wrote, the fingerprint of the level and of those taps). A level edited after its
// plan was found, or a tap edited by hand, no longer matches its proof, and the tool's check names
// it, as it names a stale scene. A daily level's proof is the level's fingerprint alone (the game
// names the day's level by it; see daily_file.h): its taps are checked by playing them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level_tool/json.h"

namespace levels {

inline constexpr const char* kPlanKey = "plan";
// A tap of a plan must come after the level's 0.6 s start-up; no level lasts an hour.
inline constexpr double kFirstTapTime = 0.6;
inline constexpr double kLastTapTime = 3600;

struct Plan {
    std::vector<double> taps;  // real seconds from the level's start, increasing
    // proofOf the level the taps were proven on, and of the taps; a daily level's: the level's
    // fingerprint alone.
    std::string proof;
};

// The fingerprint of a description: its keys in sorted order without the plan, so neither
// layout nor key order nor the plan changes it.
std::string levelFingerprint(const Json& description);

// The proof of `taps` on a level of fingerprint `levelPrint`: it changes with the level and with
// any tap (taps count to the ten-thousandth of a second they are stored in).
std::string proofOf(const std::string& levelPrint, const std::vector<double>& taps);

// Reads the description's plan, when it has one; `shots` bounds the number of taps.
std::optional<Plan> readPlan(const Fields& top, int shots);

// The plan as the description stores it.
Json planJson(const Plan& plan);

}  // namespace levels
