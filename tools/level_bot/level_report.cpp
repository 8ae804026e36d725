/*
 * Turns a level's findings into JSON and back, and lists many of them as a text table with aligned
 * columns. toJson writes stored values, which fromJson reads back, next to values worked out from
 * them, which fromJson skips because the report's methods can work them out again. Measurements
 * that were not made are left out of the JSON and show as "-" in the table; a count of zero, or an
 * empty list of windows, marks them. Many numbers are rounded on the way out, so a report that has
 * been through JSON can differ slightly from the one that was written.
 */
#include "level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bot {
namespace {
double rounded(double x, double unit) {
    return std::round(x / unit) * unit;
}

// `text` (UTF-8) padded with spaces to `columns` characters, as %-*s would pad ASCII: "±" is two
// bytes but one column.
std::string padded(const std::string& text, int columns) {
    int shown = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "±0.050" is 7
    // bytes but 6 characters and gets 2 spaces in 8 columns.
    for (char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Longer text stays whole; without the max, a negative count would turn into a huge size_t.
    return text + std::string(static_cast<size_t>(std::max(columns - shown, 0)), ' ');
}

// executionFrom needs only sigma, plays and wins; share and margin are there for whoever reads the
// JSON.
nlohmann::json executionJson(const Execution& e) {
    return {{"sigma", e.sigma},
            {"plays", e.plays},
            {"wins", e.wins},
            {"share", rounded(e.share(), 1e-4)},
            {"margin", rounded(e.margin(), 1e-4)}};
}

Execution executionFrom(const nlohmann::json& j) {
    Execution e;
    e.sigma = j.at("sigma");
    e.plays = j.at("plays");
    e.wins = j.at("wins");
    return e;
}

std::vector<double> rounded(const std::vector<double>& v) {
    std::vector<double> out;
    for (double x : v) out.push_back(rounded(x, 1e-4));
    return out;
}
}  // namespace

double LevelReport::narrowest() const {
    double best = 0;
    // The first window is taken whatever its length, because nothing could come in below the
    // starting 0.
    for (size_t i = 0; i < windows.size(); ++i)
        if (i == 0 || windows[i].seconds() < best) best = windows[i].seconds();
    return best;
}

// True when every window of the least length is open on at least one side. One closed window of
// that length makes the figure exact: with an open and a closed window both 0.05 s long, the
// result is false. It is also false without windows.
bool LevelReport::narrowestOpen() const {
    // Comparing doubles with == works here because `n` is itself one of the seconds() results.
    const double n = narrowest();
    for (const TapWindow& w : windows)
        if (w.seconds() == n && !(w.openEarly || w.openLate)) return false;
    return !windows.empty();
}

// The random player's figure counts when it was measured and is not merely a bound; otherwise the
// path's figure stands in, if the path was tried. The larger of the two is then taken, so a bound
// of 3.2 beats a path figure of 2.9, and `estimated` is still set to true. `estimated` may be
// null. With neither measurement the result means nothing, so callers check the counts first.
double LevelReport::finding(bool* estimated) const {
    const bool fromPath = (difficulty.players == 0 || difficulty.bound) && path.tries > 0;
    if (estimated) *estimated = fromPath;
    return fromPath ? std::max(path.figure, difficulty.figure) : difficulty.figure;
}

nlohmann::json LevelReport::toJson() const {
    // Both start as arrays so that a level without a plan gives [] and not null.
    nlohmann::json plan = nlohmann::json::array(), wins = nlohmann::json::array();
    for (int t : taps) plan.push_back(tapTime(t));
    // Each window is written twice: in rounded seconds for reading, and as whole frames with the
    // open flags, from which fromJson rebuilds it exactly.
    for (const TapWindow& w : windows)
        wins.push_back({{"from", rounded(w.early * kFrameSeconds, 1e-4)},
                        {"to", rounded(w.late * kFrameSeconds, 1e-4)},
                        {"seconds", rounded(w.seconds(), 1e-4)},
                        {"wider", w.openEarly || w.openLate},
                        {"early", w.early},
                        {"late", w.late},
                        {"openEarly", w.openEarly},
                        {"openLate", w.openLate}});
    // "taps" holds times worked out from the frames; "tapFrames" holds the frames themselves and
    // is the key fromJson reads.
    nlohmann::json j = {{"level", level},
                        {"shots", shots},
                        {"ok", ok},
                        {"taps", plan},
                        {"tapFrames", taps},
                        {"windows", wins},
                        {"narrowestWindow", rounded(narrowest(), 1e-4)},
                        {"jointWindow",
                         {{"frames", joint.frames},
                          {"seconds", rounded(joint.seconds(), 1e-4)},
                          {"open", joint.open},
                          {"plays", joint.plays}}},
                        {"states", states},
                        {"tries", tries},
                        {"written", written},
                        {"seconds", rounded(seconds, 1e-3)}};
    if (!date.empty()) j["date"] = date;
    // Two objects in braces become a JSON array, and fromJson relies on this order: steady first,
    // then shaky.
    if (steady.plays > 0) j["execution"] = {executionJson(steady), executionJson(shaky)};
    if (!problem.empty()) j["problem"] = problem;
    if (!note.empty()) j["note"] = note;
    if (difficulty.players > 0) {
        const Timeline& t = difficulty.timeline;
        j["randomPlayer"] = {{"players", difficulty.players},
                             {"wins", difficulty.wins},
                             {"share", rounded(difficulty.share, 1e-4)},
                             {"medianShots", difficulty.medianShots},
                             {"difficulty", rounded(difficulty.figure, 1e-3)},
                             {"bound", difficulty.bound},
                             {"firstShotLosses", rounded(difficulty.firstShotLosses, 1e-4)},
                             {"timeline", {t.firstFrom, t.firstTo, t.gapFrom, t.gapTo}}};
    }
    if (path.tries > 0)
        j["pathOdds"] = {
            {"odds", path.odds},       {"figure", rounded(path.figure, 1e-3)},
            {"bound", path.bound},     {"singleTapWins", rounded(path.singleTapWins, 1e-4)},
            {"tries", path.tries},     {"follow", rounded(path.follow)},
            {"win", rounded(path.win)}};
    // Written for readers of the JSON only: fromJson ignores both keys, and finding() gives the
    // figure again from the two sections above.
    bool estimated = false;
    if (difficulty.players > 0 || path.tries > 0) {
        j["finding"] = rounded(finding(&estimated), 1e-3);
        j["findingFromPath"] = estimated;
    }
    return j;
}

// Keys that toJson always writes are read with at(), which throws a nlohmann exception when one is
// missing; the optional texts fall back to empty. A new field must be added to both methods, or it
// is lost on the way through JSON.
LevelReport LevelReport::fromJson(const nlohmann::json& j) {
    LevelReport r;
    r.level = j.at("level");
    r.date = j.value("date", "");
    r.shots = j.at("shots");
    r.ok = j.at("ok");
    r.problem = j.value("problem", "");
    r.note = j.value("note", "");
    r.taps = j.at("tapFrames").get<std::vector<int>>();
    for (const auto& w : j.at("windows"))
        r.windows.push_back({w.at("early"), w.at("late"), w.at("openEarly"), w.at("openLate")});
    const auto& joint = j.at("jointWindow");
    r.joint = {joint.at("frames"), joint.at("open"), joint.at("plays")};
    // The contains() checks come first because operator[] on a const object must not be given a
    // missing key.
    if (j.contains("execution")) {
        r.steady = executionFrom(j["execution"].at(0));
        r.shaky = executionFrom(j["execution"].at(1));
    }
    r.states = j.at("states");
    r.tries = j.at("tries");
    r.written = j.at("written");
    r.seconds = j.at("seconds");
    if (j.contains("randomPlayer")) {
        const auto& p = j["randomPlayer"];
        r.difficulty.players = p.at("players");
        r.difficulty.wins = p.at("wins");
        r.difficulty.share = p.at("share");
        r.difficulty.medianShots = p.at("medianShots");
        r.difficulty.figure = p.at("difficulty");
        r.difficulty.bound = p.at("bound");
        r.difficulty.firstShotLosses = p.at("firstShotLosses");
        const auto t = p.at("timeline").get<std::vector<int>>();
        // A list of another length leaves the timeline at its defaults.
        if (t.size() == 4) r.difficulty.timeline = {t[0], t[1], t[2], t[3]};
    }
    if (j.contains("pathOdds")) {
        const auto& p = j["pathOdds"];
        r.path.odds = p.at("odds");
        r.path.figure = p.at("figure");
        r.path.bound = p.at("bound");
        r.path.singleTapWins = p.at("singleTapWins");
        r.path.tries = p.at("tries");
        r.path.follow = p.at("follow").get<std::vector<double>>();
        r.path.win = p.at("win").get<std::vector<double>>();
    }
    return r;
}

std::string reportTable(const std::vector<LevelReport>& reports, double seconds, int jobs) {
    std::string out;
    char line[640];
    // Daily levels go by their dates.
    const bool dated = !reports.empty() && !reports.front().date.empty();
    // The first report decides for the whole table: 10 columns fit YYYY-MM-DD.
    const int width = dated ? 10 : 5;
    // These widths must match those of the row format below, or the headings drift from their
    // columns.
    std::snprintf(line, sizeof line, "%-*s %-5s %-4s %-8s %-7s %-7s %-7s %-8s %-9s %-7s %-6s %s\n",
                  width, dated ? "date" : "level", "shots", "plan", "joint", "narrow", "hit40",
                  "hit80", "random", "finding", "1-tap", "time", "taps (s) / problem");
    out += line;
    int good = 0;
    for (const LevelReport& r : reports) {
        good += r.ok;
        // Each cell keeps its "-" unless the measurement behind it was made.
        char joint[32] = "-", narrow[32] = "-", steady[32] = "-", shaky[32] = "-", random[32] = "-",
             finding[32] = "-", single[32] = "-";
        if (!r.windows.empty()) {
            std::snprintf(joint, sizeof joint, "%s±%.3f", r.joint.open ? ">" : "",
                          r.joint.seconds());
            std::snprintf(narrow, sizeof narrow, "%s%.3f", r.narrowestOpen() ? ">" : "",
                          r.narrowest());
        }
        if (r.steady.plays > 0) {
            std::snprintf(steady, sizeof steady, "%.0f %%", 100 * r.steady.share());
            std::snprintf(shaky, sizeof shaky, "%.0f %%", 100 * r.shaky.share());
        }
        if (r.difficulty.players > 0)
            std::snprintf(random, sizeof random, "%.1f %%", 100 * r.difficulty.share);
        if (r.difficulty.players > 0 || r.path.tries > 0) {
            bool estimated = false;
            const double f = r.finding(&estimated);
            // ">" marks a bound, taken from whichever source gave the figure, and "~" marks one
            // that rests on the path: a path figure of 3.2 that is a bound prints as ">3.20~".
            std::snprintf(finding, sizeof finding, "%s%.2f%s",
                          (estimated ? r.path.bound : r.difficulty.bound) ? ">" : "", f,
                          estimated ? "~" : "");
        }
        if (r.path.tries > 0)
            std::snprintf(single, sizeof single, "%.0f %%", 100 * r.path.singleTapWins);
        std::string taps;
        for (int t : r.taps) {
            char one[16];
            std::snprintf(one, sizeof one, "%s%.4f", taps.empty() ? "" : " ", tapTime(t));
            taps += one;
        }
        // A level may have both taps and a problem, so the problem follows the taps after two
        // spaces, or starts the cell when there are none.
        if (!r.problem.empty()) taps += (taps.empty() ? "" : "  ") + std::string("! ") + r.problem;
        if (!r.note.empty()) taps += "  (" + r.note + ")";
        const std::string name = r.date.empty() ? std::to_string(r.level) : r.date;
        // The joint cell goes through padded() because printf counts the two bytes of "±" as two
        // columns.
        std::snprintf(
            line, sizeof line, "%-*s %-5d %-4s %s %-7s %-7s %-7s %-8s %-9s %-7s %-6.1f %s\n", width,
            name.c_str(), r.shots, r.taps.empty() ? "none" : std::to_string(r.taps.size()).c_str(),
            padded(joint, 8).c_str(), narrow, steady, shaky, random, finding, single, r.seconds,
            taps.c_str());
        out += line;
    }
    // `seconds` is the caller's figure for the whole run, not the sum of the rows, which can be
    // larger when several jobs work at once.
    std::snprintf(line, sizeof line, "%d of %zu %s good, %.1f s with %d job%s\n", good,
                  reports.size(), dated ? "days" : "levels", seconds, jobs, jobs == 1 ? "" : "s");
    out += line;
    return out;
}

}  // namespace bot
