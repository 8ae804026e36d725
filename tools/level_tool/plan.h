// The winning plan a level description carries ("plan": the tap times the level bot found and
// the fingerprint of the level they were proven on). The fingerprint covers everything in the
// description but the plan, so a level edited after its plan was found no longer matches it and
// the tool's check names it, as it names a stale scene.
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
    std::string proof;         // the fingerprint of the level the taps were proven on
};

// FNV-1a, 64 bits, as 16 hex digits: short, stable across platforms, no dependency.
std::string fingerprintOf(const std::string& text);

// The fingerprint of a description: its keys in sorted order without the plan, so neither
// layout nor key order nor the plan itself changes it.
std::string levelFingerprint(const Json& description);

// Reads the description's plan, when it has one; `shots` bounds the number of taps.
std::optional<Plan> readPlan(const Fields& top, int shots);

// The plan as the description stores it.
Json planJson(const Plan& plan);

}  // namespace levels
