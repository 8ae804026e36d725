/*
 * Makes the dated levels of the daily file and proves those already in it. Each day is worked on
 * in a copy of the process, which sends its result back as JSON text; the parent alone compares
 * days with each other and writes the file. Making goes in rounds: candidates are drawn, measured
 * and searched for a plan, then days whose layouts clash are made again. Proving plays the stored
 * plans and writes nothing. In the file a level's date is its position counted from the first day,
 * so the stored days must stay without gaps.
 */
#include "daily_job.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "branching.h"
#include "engine/base/whole_file.h"
#include "engine/platform/services.h"
#include "level_tool/calendar.h"
#include "level_tool/contrast.h"
#include "level_tool/daily_file.h"
#include "level_tool/generator.h"
#include "level_tool/layout.h"
#include "random_player.h"

namespace fs = std::filesystem;

namespace bot {

namespace {

// What the days are made with: the numbered levels' context (reserved names, the palette) and
// the layouts they take.
struct Workshop {
    LevelStore store;
    levels::LevelContext context;
    // palette.json as read, which goes into the daily file; candidates are made and checked with
    // context.palette.
    levels::Json palette;
    // Normalized layouts that a candidate may not repeat. A copy sees the set as it was when the
    // copy started.
    std::set<std::string> taken;
};

Workshop workshop(const LevelFolders& folders) {
    Workshop w{LevelStore(folders),
               levels::levelContext(folders.descriptions, folders.assets),
               levels::readJsonFile((fs::path(folders.descriptions) / "palette.json").string()),
               {}};
    // Starts with the layouts of the numbered levels; makeDays adds those of the stored days that
    // it keeps.
    for (int n : w.store.numbers())
        w.taken.insert(levels::normalizedLayout(w.store.read(n).description));
    return w;
}

// Both ends of the band belong to it, while a figure marked as a bound is refused even when its
// number lies inside.
bool inBand(const Difficulty& d, const DailyBand& band) {
    return !d.bound && d.figure >= band.low && d.figure <= band.high &&
           d.firstShotLosses <= band.firstShotLosses;
}

// One day made in this process: the first candidate from `firstAttempt` on whose layout is not
// taken, whose figure is in the band and for which a fair plan is found.
levels::Json makeDay(const Workshop& w, long day, int index, int firstAttempt,
                     const DailySettings& s) {
    const std::string date = levels::dateText(levels::dateOfDay(day));
    const double start = eng::platform::nowSeconds();
    LevelReport r;
    r.level = index;
    r.date = date;
    // Counts from firstAttempt, so a day made again gets its full number of tries: from attempt 3
    // with 10 attempts it goes through 3 to 12.
    for (int attempt = firstAttempt; attempt < firstAttempt + s.attempts; ++attempt) {
        // The seed is drawn from the day and the attempt alone, so neither the order of the copies
        // nor the number of jobs has a part in it.
        levels::Json json =
            levels::generatedLevel(levels::levelSeed(day, attempt), w.context.palette);
        const std::string label =
            "the level made for " + date + " (attempt " + std::to_string(attempt) + ")";
        auto candidate = std::make_shared<DailyCandidate>();
        candidate->description = levels::readDescription(label, json, w.context.reserved);
        // The generator chose a scheme that shows every wall; the tool's check has the last word.
        levels::checkWallContrast(candidate->description, w.context.palette);
        candidate->palette = w.context.palette;
        candidate->day = day;
        const std::string layout = levels::normalizedLayout(candidate->description);
        // Asked before a game is built, so a taken layout costs no play.
        if (w.taken.count(layout)) continue;
        LevelSource source;
        source.assetFolders = w.store.gameAssets();
        source.candidate = candidate;
        source.seed = s.bot.seed;
        LevelGame game(source);
        // The band was drawn for the random player of a level without a plan yet: first tap and
        // gaps up to 1.2 s.
        const Difficulty difficulty =
            measureDifficulty(game, s.players, Timeline::spanning({}), s.bot.seed);
        // Asked before the plan search, so that search is spent only on levels in the band.
        if (!inBand(difficulty, s.band)) continue;
        const std::optional<LevelReport> found = searchFairPlan(game, s.bot, r);
        if (!found || !found->ok) continue;
        levels::Plan plan;
        // Stored as what tapTime makes of each tap; proveDays turns a stored plan back into frames
        // with planFrames.
        for (int t : found->taps) plan.taps.push_back(tapTime(t));
        // A day's proof is its level's fingerprint alone (dailyDescription checks it); the taps
        // are proven by playing them.
        plan.proof = candidate->description.fingerprint;
        // Added only now: the description, and with it the fingerprint, was read from the JSON
        // while it had no plan.
        json[levels::kPlanKey] = levels::planJson(plan);
        r.taps = found->taps;
        r.windows = found->windows;
        r.joint = found->joint;
        r.ok = true;
        r.shots = candidate->description.shots;
        r.difficulty = difficulty;
        r.note = "attempt " + std::to_string(attempt);
        r.seconds = eng::platform::nowSeconds() - start;
        // The report passes through text to become a levels::Json. Of the other keys, makeDays
        // needs "layout" and "attempt" to settle clashes, and "level" and "figure" to fill the
        // file.
        return {{"report", levels::Json::parse(r.toJson().dump())},
                {"level", json},
                {"attempt", attempt},
                {"layout", layout},
                {"figure", difficulty.figure}};
    }
    // Every attempt was turned down. The result then carries a report alone, and makeDays takes
    // the lack of "level" as a gap.
    r.problem =
        "no level in the band with a fair plan in " + std::to_string(s.attempts) + " attempts";
    r.seconds = eng::platform::nowSeconds() - start;
    return {{"report", levels::Json::parse(r.toJson().dump())}};
}

void writeAtomically(const std::string& file, const std::string& text) {
    std::error_code ec;
    // The error is dropped here because a folder that could not be made shows up in the write
    // below, which names the problem.
    fs::create_directories(fs::path(file).parent_path(), ec);
    // By the one rule: a full disk leaves the old file whole, and says so.
    if (const std::string error = eng::writeWholeFile(file, text); !error.empty())
        throw std::runtime_error(error);
}

// Gets the raw text of each copy as it ends. A failed copy's text starts with '!' and is no JSON,
// so it is passed over here without a throw; inCopies raises it later.
void progress(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("report")) return;
    const LevelReport r = LevelReport::fromJson(j["report"]);
    std::fprintf(stderr, "level_bot: %s %s\n", r.date.c_str(),
                 r.ok ? r.note.c_str() : r.problem.c_str());
}

}  // namespace

// Swaps the palette and writes the levels and their figures back as they were read.
void refreshDailyPalette(const LevelFolders& folders) {
    const std::string file = dailyLevelsFile(folders);
    levels::DailyLevels stored = levels::readDailyLevelsFile(file);
    stored.palette =
        levels::readJsonFile((fs::path(folders.descriptions) / "palette.json").string());
    writeAtomically(file, levels::dailyLevelsText(stored));
}

std::string dailyLevelsFile(const LevelFolders& folders) {
    return (fs::path(folders.assets) / "Daily" / "Levels.json").string();
}

std::vector<LevelReport> proveDays(const LevelFolders& folders, const std::vector<long>& days,
                                   const DailySettings& settings, int jobs) {
    const std::string file = dailyLevelsFile(folders);
    const LevelStore store(folders);
    const levels::LevelContext context = levels::levelContext(folders.descriptions, folders.assets);
    const levels::DailyLevels stored = levels::readDailyLevelsFile(file);
    std::vector<levels::Description> descriptions;
    // Read in this process before any copy starts, so a day whose description cannot be read stops
    // the run before anything is played.
    for (long day : days)
        descriptions.push_back(
            levels::dailyDescription(file, stored, stored.indexOf(day), context.reserved));
    const std::vector<std::string> texts = inCopies(
        days.size(), jobs,
        [&](size_t i) {
            LevelReport r;
            r.level = static_cast<int>(stored.indexOf(days[i]));
            r.date = levels::dateText(levels::dateOfDay(days[i]));
            r.shots = descriptions[i].shots;
            const double start = eng::platform::nowSeconds();
            LevelSource source;
            source.assetFolders = store.gameAssets();
            source.dailyDay = days[i];
            source.seed = settings.bot.seed;
            LevelGame game(source);
            const LevelReport played =
                judgePlan(game, planFrames(*descriptions[i].plan), settings.bot, false);
            // Copied field by field, so that the level, date and shots set above stay in the
            // report.
            r.taps = played.taps;
            r.windows = played.windows;
            r.joint = played.joint;
            r.problem = played.problem;
            r.ok = played.ok;
            // Zero players leaves the measuring out. This is the bot's own count; makeDay measures
            // with settings.players.
            if (settings.bot.players > 0)
                r.difficulty = measureDifficulty(game, settings.bot.players, Timeline::spanning({}),
                                                 settings.bot.seed);
            r.seconds = eng::platform::nowSeconds() - start;
            return r.toJson().dump();
        },
        [&](size_t i) { return levels::dateText(levels::dateOfDay(days[i])); });
    std::vector<LevelReport> reports;
    for (const std::string& text : texts)
        reports.push_back(LevelReport::fromJson(nlohmann::json::parse(text)));
    return reports;
}

// `days` must not be empty and must run on day by day: the code takes its first and last as the
// ends of the run and stores day i at position from + i.
std::vector<LevelReport> makeDays(const LevelFolders& folders, const std::vector<long>& days,
                                  const DailySettings& settings, int jobs) {
    const std::string file = dailyLevelsFile(folders);
    levels::DailyLevels stored;
    if (fs::exists(file)) {
        stored = levels::readDailyLevelsFile(file);
    } else {
        // With no file yet the run's first day becomes the file's first day, which makes `from` 0.
        stored.first = levels::dateOfDay(days.front());
    }
    const long first = levels::dayNumber(stored.first);
    const long from = days.front() - first;
    // With 5 levels stored from day 100 on (100 to 104), a run may start on days 100 to 105, where
    // `from` is 0 to 5. Day 106 would leave a hole, and day 99 would come before the first.
    if (from < 0 || from > static_cast<long>(stored.levels.size()))
        throw levels::DescriptionError(
            file, "the stored days run from " + levels::dateText(stored.first) + " to " +
                      levels::dateText(
                          levels::dateOfDay(first + static_cast<long>(stored.levels.size()) - 1)) +
                      "; a day made must be one of them or the day after the last");
    Workshop w = workshop(folders);
    // The days kept keep their layouts.
    for (size_t i = 0; i < stored.levels.size(); ++i) {
        const long day = first + static_cast<long>(i);
        // Stored days inside the run are about to be replaced, so their old layouts are free
        // again.
        if (day < days.front() || day > days.back())
            w.taken.insert(levels::normalizedLayout(
                levels::readDescription(file, stored.levels[i], w.context.reserved)));
    }
    std::vector<levels::Json> made(days.size());
    // Positions in `days` still to be made; the first round takes them all.
    std::vector<size_t> todo(days.size());
    std::vector<int> firstAttempt(days.size(), 0);
    for (size_t i = 0; i < days.size(); ++i) todo[i] = i;
    // Days made at once cannot see each other's layouts: a day that took one an earlier day of
    // the run has is made again from its next attempt, until every layout is its own.
    while (!todo.empty()) {
        const std::vector<std::string> texts = inCopies(
            todo.size(), jobs,
            [&](size_t k) {
                // k counts within this round and i within the whole run; from the second round on
                // they differ.
                const size_t i = todo[k];
                return makeDay(w, days[i], static_cast<int>(from + static_cast<long>(i)),
                               firstAttempt[i], settings)
                    .dump();
            },
            [&](size_t k) { return levels::dateText(levels::dateOfDay(days[todo[k]])); },
            [&](size_t, const std::string& text) { progress(text); });
        for (size_t k = 0; k < todo.size(); ++k) made[todo[k]] = levels::Json::parse(texts[k]);
        std::vector<size_t> again;
        // Begins afresh each round and goes through all days in order, so the earlier day keeps a
        // shared layout and the later one gives way. If days 0 and 2 both come back with the same
        // layout at attempt 0, day 2 alone is made again, from attempt 1.
        std::set<std::string> seen = w.taken;
        for (size_t i = 0; i < days.size(); ++i) {
            // A day that found no level has no layout to clash and is not tried again.
            if (!made[i].contains("layout")) continue;
            if (seen.insert(made[i]["layout"].get<std::string>()).second) continue;
            // Starts past the attempt that clashed, so the same candidate cannot come back.
            firstAttempt[i] = made[i]["attempt"].get<int>() + 1;
            again.push_back(i);
        }
        todo = again;
    }
    std::vector<LevelReport> reports;
    bool gap = false;
    for (size_t i = 0; i < days.size(); ++i) {
        reports.push_back(LevelReport::fromJson(nlohmann::json::parse(made[i]["report"].dump())));
        // From the first day without a level on, nothing more is stored, as a later level would
        // land on the wrong date. Those days still get their reports, without the written mark.
        gap = gap || !made[i].contains("level");
        if (gap) continue;
        const size_t index = static_cast<size_t>(from) + i;
        // One past the end: both lists grow together, so that a level and its figure keep the same
        // index.
        if (index == stored.levels.size()) {
            stored.levels.push_back(made[i]["level"]);
            stored.difficulty.push_back(0);
        }
        stored.levels[index] = made[i]["level"];
        stored.difficulty[index] = made[i]["figure"].get<double>();
        // Set ahead of the write itself, but a failed write throws, so the caller gets no report
        // that claims it.
        reports.back().written = true;
    }
    stored.band = {settings.band.low, settings.band.high};
    stored.players = settings.players;
    stored.palette = w.palette;
    // A new file whose first day found no level has nothing to hold and is not made.
    if (!stored.levels.empty()) writeAtomically(file, levels::dailyLevelsText(stored));
    return reports;
}

}  // namespace bot
