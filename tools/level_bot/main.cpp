// The level bot: plays levels in process, headless, through the player's own code path, and
// proves them. Without --replay it searches a winning plan per level (--write stores it in the
// description); with --replay it plays the stored plans. Either way it measures each tap's window
// (a person hits 0.1 s) and, with --players, the random player's share of wins. Prints a table,
// and JSON with --json. Exit status: 0 every level good, 1 a level without a fair winning plan,
// 2 bad input (one message: a missing level, a broken description, a stale scene).
//
//   level_bot (--level N... | --all) [--replay] [--write] [--jobs J] [--players N] [--seed S]
//             [--json PATH|-] [--in DIR] [--assets DIR] [--scenes DIR] [--budget N]
//             [--search-seconds S] [--reach S]
//             [--verbose] [--ramp PNG [--from-json PATH]] [--sheet PNG]
//   level_bot --daily YYYY-MM-DD [--days N] [--write] [--jobs J] [--players N] [--json PATH|-]
//   level_bot --daily-palette
//
// --daily proves the stored daily levels of N days from the date (their plans replayed); with
// --write it makes them instead: the generator's levels for each day, tried in turn until one in
// the daily band has a fair plan, stored in <assets>/Daily/Levels.json. --daily-palette writes the
// levels' palette into that file, its levels unchanged.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "daily_job.h"
#include "engine/base/guarded_main.h"
#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/platform/services.h"
#include "level_job.h"
#include "level_tool/calendar.h"
#include "pictures.h"

namespace {

// The reports of all 130 levels take some hundred KB.
constexpr std::size_t kMostReportBytes = 64 * 1024 * 1024;

struct Args {
    std::vector<int> levels;
    bool all = false;
    bool replay = false;
    bool write = false;
    int jobs = 1;
    int players = 0;
    uint64_t seed = 0;
    std::string json;
    bot::LevelFolders folders;
    int budget = bot::SearchSettings{}.nodeBudget;
    double searchSeconds = bot::SearchSettings{}.secondsBudget;
    double reach = -1;
    bool verbose = false;
    std::string ramp, sheet, reports;
    std::string daily;
    int days = 1;
    bool dailyPalette = false;
};

int parse(int argc, char** argv, Args& a) {
    CLI::App app{
        "Ring Breaker's level bot: finds, replays and rates the winning plan of each level."};
    auto* level = app.add_option("--level", a.levels, "A level to work on (repeatable)")
                      ->check(CLI::Range(1, 999));
    auto* all = app.add_flag("--all", a.all, "Every level that has a description");
    level->excludes(all);
    auto* daily = app.add_option("--daily", a.daily,
                                 "The daily level of this date: prove the stored one, or with "
                                 "--write make and store it")
                      ->type_name("YYYY-MM-DD");
    daily->excludes(level)->excludes(all);
    app.add_option("--days", a.days, "With --daily: this many days from the date")
        ->check(CLI::Range(1, 3660))
        ->needs(daily);
    app.add_flag("--daily-palette", a.dailyPalette,
                 "Write the levels' palette into the stored daily levels")
        ->excludes(daily)
        ->excludes(level)
        ->excludes(all);
    app.add_flag("--replay", a.replay, "Play the stored plans instead of searching");
    auto* write =
        app.add_flag("--write", a.write, "Store each plan found in its level's description");
    write->excludes("--replay");
    app.add_option("--jobs", a.jobs, "Levels worked on at once (each in its own process)")
        ->check(CLI::Range(1, 64));
    app.add_option("--players", a.players,
                   "Random plays per level for the difficulty figure (0: none)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--seed", a.seed, "Seed of the game and of the random player");
    app.add_option("--json", a.json,
                   "Write the reports as JSON to this file, or - for standard output");
    app.add_option("--in", a.folders.descriptions, "The level descriptions (default tools/levels)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--assets", a.folders.assets,
                   "The game's asset folder: build list, level base (default assets)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--scenes", a.folders.scenes,
                   "The generated level scenes, as make_levels --out (default assets/Scenes)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--budget", a.budget, "States a search may visit per level")
        ->check(CLI::Range(1, 100000));
    app.add_option("--search-seconds", a.searchSeconds,
                   "Seconds one search may take per level (default 40)")
        ->check(CLI::Range(1.0, 36000.0));
    app.add_option("--reach", a.reach,
                   "Seconds each side of a tap over which its window is measured "
                   "(default 0.3 searching, 0.1 replaying)")
        ->check(CLI::Range(0.02, 5.0));
    app.add_flag("--verbose", a.verbose,
                 "Describe every state the search looks at (standard error)");
    app.add_option("--ramp", a.ramp,
                   "Draw the ramp (difficulty and narrowest window per level) into this PNG");
    app.add_option("--sheet", a.sheet,
                   "Draw every level at its start into this PNG (no search, no replay)");
    app.add_option("--from-json", a.reports,
                   "With --ramp: draw it from the reports of an earlier --json run")
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app.exit(e);
        return -1;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "level_bot: %s (see --help)\n", e.what());
        return 2;
    }
    if (!a.reports.empty() && a.ramp.empty()) {
        std::fprintf(stderr,
                     "level_bot: --from-json draws a ramp: give --ramp PNG too (see --help)\n");
        return 2;
    }
    // The files a run writes, looked at before a search of many minutes rather than after it.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--json", a.json},
                                       {"--ramp", a.ramp},
                                       {"--sheet", a.sheet}}) {
        if (path.empty() || path == "-") continue;
        if (const std::string problem = eng::writeTargetProblem(path); !problem.empty()) {
            std::fprintf(stderr, "level_bot: %s: %s\n", option, problem.c_str());
            return 2;
        }
    }
    if (!a.daily.empty() && !levels::parseDate(a.daily)) {
        std::fprintf(stderr,
                     "level_bot: --daily: expected a date YYYY-MM-DD (a day of the calendar from "
                     "%d to %d), got '%s'\n",
                     levels::kFirstYear, levels::kLastYear, a.daily.c_str());
        return 2;
    }
    if (a.levels.empty() && !a.all && a.reports.empty() && a.daily.empty() && !a.dailyPalette) {
        std::fprintf(
            stderr,
            "level_bot: name the levels with --level N or take them all with --all (see --help)\n");
        return 2;
    }
    return 0;
}

// First appearances over every level there is, so a subset still marks them rightly.
std::vector<bot::MechanicStart> mechanics(const bot::LevelStore& files) {
    std::vector<std::pair<int, levels::Description>> all;
    for (int n : files.numbers()) all.push_back({n, files.read(n).description});
    return bot::firstAppearances(all);
}

// The ramp from the reports of an earlier run.
int rampFromReports(const Args& a) {
    const bot::LevelStore files(a.folders);
    std::string text;
    if (const std::string problem =
            eng::readWholeFile(a.reports, kMostReportBytes, "a report file", text);
        !problem.empty())
        throw eng::LoadError(a.reports + ": " + problem);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array())
        throw eng::LoadError(a.reports + ": not the JSON of a level_bot --json run");
    std::vector<bot::LevelReport> reports;
    try {
        for (const auto& level : j["levels"]) reports.push_back(bot::LevelReport::fromJson(level));
    } catch (const nlohmann::json::exception& e) {
        throw eng::LoadError(a.reports + ": a level's report is incomplete (" + e.what() + ")");
    }
    bot::drawRamp(reports, mechanics(files), a.folders.assets + "/Fonts/Comfortaa-Bold.ttf",
                  a.ramp);
    std::printf("level_bot: %s: the ramp of %zu levels drawn\n", a.ramp.c_str(), reports.size());
    return 0;
}

// The reports as a table (and JSON); exit status 1 when any is not good.
int reportOn(const Args& a, const std::vector<bot::LevelReport>& reports, double start) {
    const double seconds = eng::platform::nowSeconds() - start;
    const std::string table = bot::reportTable(reports, seconds, a.jobs);
    (a.json == "-" ? std::cerr : std::cout) << table;
    if (!a.json.empty()) {
        // A daily level is searched only when it is made.
        const bool searched = a.daily.empty() ? !a.replay : a.write;
        nlohmann::json out = {{"mode", searched ? "search" : "replay"},
                              {"seconds", seconds},
                              {"jobs", a.jobs},
                              {"levels", nlohmann::json::array()}};
        for (const auto& r : reports) out["levels"].push_back(r.toJson());
        if (a.json == "-") {
            std::cout << out.dump(1) << "\n" << std::flush;
            if (!std::cout) throw std::runtime_error("cannot write the reports to standard output");
        } else if (const std::string error = eng::writeWholeFile(a.json, out.dump(1) + "\n");
                   !error.empty()) {
            throw std::runtime_error(error);
        }
    }
    for (const auto& r : reports)
        if (!r.ok) return 1;
    return 0;
}

int runDaily(const Args& a) {
    const double start = eng::platform::nowSeconds();
    const long from = levels::dayNumber(*levels::parseDate(a.daily));
    std::vector<long> days;
    for (int i = 0; i < a.days; ++i) days.push_back(from + i);
    bot::DailySettings settings;
    settings.bot.search.nodeBudget = a.budget;
    settings.bot.search.secondsBudget = a.searchSeconds;
    const double reach = a.reach > 0 ? a.reach : (a.write ? 0.3 : 0.1);
    settings.bot.reachFrames = std::max(1, static_cast<int>(reach / bot::kFrameSeconds + 0.5));
    settings.bot.seed = a.seed;
    settings.bot.players = a.players;
    if (a.write && a.players > 0) settings.players = a.players;
    const auto reports = a.write ? bot::makeDays(a.folders, days, settings, a.jobs)
                                 : bot::proveDays(a.folders, days, settings, a.jobs);
    if (a.write)
        std::printf("level_bot: %s: the daily levels stored\n",
                    bot::dailyLevelsFile(a.folders).c_str());
    return reportOn(a, reports, start);
}

int run(const Args& a) {
    if (!a.reports.empty()) return rampFromReports(a);
    if (!a.daily.empty()) return runDaily(a);
    if (a.dailyPalette) {
        bot::refreshDailyPalette(a.folders);
        std::printf("level_bot: %s: the daily levels drawn in the levels' palette\n",
                    bot::dailyLevelsFile(a.folders).c_str());
        return 0;
    }
    const double start = eng::platform::nowSeconds();
    const bot::LevelStore files(a.folders);
    const std::vector<int> numbers = a.all ? files.numbers() : a.levels;
    if (numbers.empty())
        throw levels::DescriptionError(a.folders.descriptions,
                                       "no level descriptions (LevelN.json)");
    // Every description is read and checked before any work starts: bad input stops at once.
    std::vector<bot::LevelFile> levelFiles;
    for (int n : numbers) levelFiles.push_back(files.read(n));
    const std::string font = a.folders.assets + "/Fonts/Comfortaa-Bold.ttf";
    if (!a.sheet.empty()) {
        bot::drawContactSheet(files, numbers, font, a.sheet, a.jobs);
        std::printf("level_bot: %s: %zu levels drawn\n", a.sheet.c_str(), numbers.size());
        if (a.ramp.empty() && !a.replay && !a.write && a.players == 0) return 0;
    }

    bot::BotSettings settings;
    settings.mode = a.replay ? bot::Mode::Replay : bot::Mode::Search;
    settings.search.nodeBudget = a.budget;
    settings.search.secondsBudget = a.searchSeconds;
    settings.search.verbose = a.verbose;
    const double reach = a.reach > 0 ? a.reach : (a.replay ? 0.1 : 0.3);
    settings.reachFrames = std::max(1, static_cast<int>(reach / bot::kFrameSeconds + 0.5));
    settings.players = a.players;
    settings.seed = a.seed;
    settings.write = a.write;
    const std::vector<bot::LevelReport> reports =
        bot::runLevels(files, levelFiles, settings, a.jobs);
    const int status = reportOn(a, reports, start);
    if (!a.ramp.empty()) {
        bot::drawRamp(reports, mechanics(files), font, a.ramp);
        std::printf("level_bot: %s: the ramp of %zu levels drawn\n", a.ramp.c_str(),
                    reports.size());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A broken description, a picture that cannot be drawn, a file that cannot be written: one
    // line and status 2.
    return eng::runGuarded("level_bot", [&] {
        Args args;
        if (const int status = parse(argc, argv, args); status != 0) return status < 0 ? 0 : status;
        return run(args);
    });
}
