#include "level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bot {
namespace {
double rounded(double x, double unit) {
    return std::round(x / unit) * unit;
}
}  // namespace

double LevelReport::narrowest() const {
    double best = 0;
    for (size_t i = 0; i < windows.size(); ++i)
        if (i == 0 || windows[i].seconds() < best) best = windows[i].seconds();
    return best;
}

bool LevelReport::narrowestOpen() const {
    const double n = narrowest();
    for (const TapWindow& w : windows)
        if (w.seconds() == n && !(w.openEarly || w.openLate)) return false;
    return !windows.empty();
}

nlohmann::json LevelReport::toJson() const {
    nlohmann::json plan = nlohmann::json::array(), wins = nlohmann::json::array();
    for (int t : taps) plan.push_back(tapTime(t));
    for (const TapWindow& w : windows)
        wins.push_back({{"from", rounded(w.early * kFrameSeconds, 1e-4)},
                        {"to", rounded(w.late * kFrameSeconds, 1e-4)},
                        {"seconds", rounded(w.seconds(), 1e-4)},
                        {"wider", w.openEarly || w.openLate},
                        {"early", w.early},
                        {"late", w.late},
                        {"openEarly", w.openEarly},
                        {"openLate", w.openLate}});
    nlohmann::json j = {{"level", level},
                        {"shots", shots},
                        {"ok", ok},
                        {"taps", plan},
                        {"tapFrames", taps},
                        {"windows", wins},
                        {"narrowestWindow", rounded(narrowest(), 1e-4)},
                        {"states", states},
                        {"tries", tries},
                        {"written", written},
                        {"seconds", rounded(seconds, 1e-3)}};
    if (!date.empty()) j["date"] = date;
    if (!problem.empty()) j["problem"] = problem;
    if (!note.empty()) j["note"] = note;
    if (difficulty.players > 0)
        j["randomPlayer"] = {{"players", difficulty.players},
                             {"wins", difficulty.wins},
                             {"share", rounded(difficulty.share, 1e-4)},
                             {"medianShots", difficulty.medianShots},
                             {"difficulty", rounded(difficulty.figure, 1e-3)},
                             {"bound", difficulty.bound},
                             {"firstShotLosses", rounded(difficulty.firstShotLosses, 1e-4)}};
    return j;
}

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
    r.states = j.at("states");
    r.tries = j.at("tries");
    r.written = j.at("written");
    r.seconds = j.at("seconds");
    if (j.contains("randomPlayer")) {
        const auto& p = j["randomPlayer"];
        r.difficulty = {p.at("players"),        p.at("wins"),       p.at("share"),
                        p.at("medianShots"),    p.at("difficulty"), p.at("bound"),
                        p.at("firstShotLosses")};
    }
    return r;
}

std::string reportTable(const std::vector<LevelReport>& reports, double seconds, int jobs) {
    std::string out;
    char line[512];
    // Daily levels go by their dates.
    const bool dated = !reports.empty() && !reports.front().date.empty();
    const int width = dated ? 10 : 6;
    std::snprintf(line, sizeof line, "%-*s %-5s %-6s %-9s %-10s %-10s %-7s %-9s %-6s %s\n", width,
                  dated ? "date" : "level", "shots", "plan", "narrowest", "random win",
                  "difficulty", "median", "1st lost", "time", "taps (s) / problem");
    out += line;
    int good = 0;
    for (const LevelReport& r : reports) {
        good += r.ok;
        char win[32] = "-", figure[32] = "-", median[32] = "-", first[32] = "-";
        if (r.difficulty.players > 0) {
            std::snprintf(win, sizeof win, "%.1f %%", 100 * r.difficulty.share);
            std::snprintf(figure, sizeof figure, "%s%.2f", r.difficulty.bound ? ">" : "",
                          r.difficulty.figure);
            if (r.difficulty.wins)
                std::snprintf(median, sizeof median, "%g", r.difficulty.medianShots);
            std::snprintf(first, sizeof first, "%.1f %%", 100 * r.difficulty.firstShotLosses);
        }
        char narrow[32] = "-";
        if (!r.windows.empty())
            std::snprintf(narrow, sizeof narrow, "%s%.3f s", r.narrowestOpen() ? ">=" : "",
                          r.narrowest());
        std::string taps;
        for (int t : r.taps) {
            char one[16];
            std::snprintf(one, sizeof one, "%s%.4f", taps.empty() ? "" : " ", tapTime(t));
            taps += one;
        }
        if (!r.problem.empty()) taps += (taps.empty() ? "" : "  ") + std::string("! ") + r.problem;
        if (!r.note.empty()) taps += "  (" + r.note + ")";
        const std::string name = r.date.empty() ? std::to_string(r.level) : r.date;
        std::snprintf(line, sizeof line, "%-*s %-5d %-6s %-9s %-10s %-10s %-7s %-9s %-6.1f %s\n",
                      width, name.c_str(), r.shots,
                      r.taps.empty() ? "none" : std::to_string(r.taps.size()).c_str(), narrow, win,
                      figure, median, first, r.seconds, taps.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "%d of %zu %s good, %.1f s with %d job%s\n", good,
                  reports.size(), dated ? "days" : "levels", seconds, jobs, jobs == 1 ? "" : "s");
    out += line;
    return out;
}

}  // namespace bot
