/*
 * Computes the fingerprints that tie a plan to its level, and converts plans from and to JSON.
 * readPlan checks only the form of a plan; comparing its proof with levelFingerprint or proofOf is
 * left to the caller.
 */
#include "level_tool/plan.h"

#include <cmath>

#include "engine/base/fingerprint.h"

namespace levels {

std::string levelFingerprint(const Json& description) {
    // The plain type keeps its keys sorted: the fingerprint does not hang on key order.
    nlohmann::json canonical(description);
    // Without the plan in the text, storing one in the description leaves the level's fingerprint
    // as it was. Erasing by key throws on a value that is not an object, hence the test.
    if (canonical.is_object()) canonical.erase(kPlanKey);
    return eng::fingerprintOf(canonical.dump());
}

std::string proofOf(const std::string& levelPrint, const std::vector<double>& taps) {
    std::string text = levelPrint + ":";
    // Whole ten-thousandths hide tiny floating-point differences: 1.25 is written as "12500,". The
    // comma keeps neighbouring taps from running together.
    for (double t : taps) text += std::to_string(std::llround(t * 1e4)) + ",";
    return eng::fingerprintOf(text);
}

std::optional<Plan> readPlan(const Fields& top, int shots) {
    if (!top.has(kPlanKey)) return std::nullopt;
    const Fields f(top.file(), top.raw(kPlanKey), kPlanKey, {"taps", "proof"});
    Plan plan;
    const Json& taps = f.list("taps");
    if (taps.empty() || static_cast<int>(taps.size()) > shots)
        f.fail("taps", "expected 1 to " + std::to_string(shots) + " tap times (the level allows " +
                           std::to_string(shots) + " shots), got " + std::to_string(taps.size()));
    for (size_t i = 0; i < taps.size(); ++i) {
        const std::string key = "taps[" + std::to_string(i) + "]";
        if (!taps[i].is_number()) f.fail(key, "expected a time in seconds, got " + shown(taps[i]));
        const double t = taps[i].get<double>();
        if (t < kFirstTapTime || t > kLastTapTime)
            f.fail(key, "expected a time from " + shortNumber(kFirstTapTime) + " to " +
                            shortNumber(kLastTapTime) + " s, got " + shown(taps[i]));
        // Strictly increasing, so two equal times fail too; the first tap has nothing to compare
        // with.
        if (!plan.taps.empty() && t <= plan.taps.back()) f.fail(key, "tap times must increase");
        plan.taps.push_back(t);
    }
    plan.proof = f.text("proof");
    if (plan.proof.size() != 16 ||
        plan.proof.find_first_not_of("0123456789abcdef") != std::string::npos)
        f.fail("proof", "expected the 16 hex digits level_bot writes, got \"" + plan.proof + "\"");
    return plan;
}

Json planJson(const Plan& plan) {
    Json taps = Json::array();
    for (double t : plan.taps) taps.push_back(round4(t));
    return {{"taps", taps}, {"proof", plan.proof}};
}

}  // namespace levels
