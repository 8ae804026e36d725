// Opening the player's preference and results files for the progress code, without a game.
#include "app/progress_commands.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/io/prefs.h"
#include "engine/platform/services.h"
#include "progress/progress_code.h"
#include "progress/results.h"
#include "services/saved_values.h"

namespace {

eng::Engine* playersEngine = nullptr;

// The preference file the command works on; empty (with a message) when there is none.
std::string prefsFile(const Options& options) {
    if (!options.prefsPath.empty()) return options.prefsPath;
    const std::string folder = eng::platform::preferenceFolder();
    if (folder.empty())
        std::fprintf(stderr, "game: no preference folder on this system; give --prefs PATH\n");
    return folder.empty() ? std::string() : folder + "prefs.json";
}

// The preferences and results beside `file`, opened by the rules the game reads them with.
struct PlayersStores {
    eng::PrefStore prefs, results;
    explicit PlayersStores(const std::string& file)
        : prefs(file, {}, preferenceRules()),
          results(eng::storeFileBeside(file, progress::kResultsStore), {},
                  progress::resultRules()) {}

    static eng::StoreRules preferenceRules() {
        eng::StoreRules rules;
        rules.range = game::savedValueRange;
        return rules;
    }
};

}  // namespace

int runExportProgress(const Options& options) {
    const std::string file = prefsFile(options);
    if (file.empty()) return 2;
    PlayersStores stores(file);
    std::printf("%s\n",
                progress::exportProgress(stores.prefs, progress::Results(stores.results)).c_str());
    return 0;
}

int runImportProgress(const Options& options) {
    // The code first: a bad one leaves the files as they are (not even a damaged one moved).
    const progress::ReadCode code = progress::readProgressCode(*options.importCode);
    if (!code.outcome.ok()) {
        std::fprintf(stderr, "game: --import-progress: %s\n", code.outcome.message.c_str());
        return 2;
    }
    const std::string file = prefsFile(options);
    if (file.empty()) return 2;
    PlayersStores stores(file);
    eng::PrefStore& prefs = stores.prefs;
    eng::PrefStore& results = stores.results;
    progress::Results levels(results);
    const progress::CodeImport done = progress::mergeProgress(code, prefs, levels);
    prefs.flushNow();
    results.flushNow();
    if (prefs.dirty() || results.dirty()) {
        std::fprintf(stderr, "game: --import-progress: could not save the progress beside %s\n",
                     file.c_str());
        return 2;
    }
    std::printf("merged: %d level%s added, %zu in the code\n", done.levelsAdded,
                done.levelsAdded == 1 ? "" : "s", code.won.size());
    return 0;
}

void setPlayersEngine(eng::Engine* engine) {
    playersEngine = engine;
}

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE int ringBreakerImportProgress(const char* code) {
    if (!playersEngine || !code) return -1;
    progress::Results results(*playersEngine);
    const progress::CodeImport done =
        progress::importProgress(code, playersEngine->prefs(), results);
    if (!done.ok()) {
        std::fprintf(stderr, "game: progress code: %s\n", done.message.c_str());
        return -1;
    }
    return done.levelsAdded;
}
#endif
