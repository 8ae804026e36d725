/*
 * Keeps one recording per level and replaces it when a better one turns up. Both offer and the
 * merge between instances rank plays through rankOfJson and betterThan, so they follow one order.
 * playRules hands the store that merge together with the check for a kept value. The fingerprint
 * functions reduce a scene, read from its file or made by the game, to a short text that can be
 * compared; an empty one means the scene could not be had.
 */
#include "progress/plays.h"

#include "engine/base/fingerprint.h"
#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/core/engine.h"
#include "engine/io/prefs.h"

namespace progress {
namespace {

std::string playProblem(const std::string& key, const nlohmann::json& value) {
    std::string error;
    const std::optional<eng::Recording> play = eng::recordingFrom(value, error);
    if (!play) return "the best play of level " + nlohmann::json(key).dump() + ": " + error;
    if (play->kind != "play") return "the best play of level " + key + " is not a play";
    return {};
}

PlayRank rankOfJson(const nlohmann::json& play) {
    PlayRank r;
    if (!play.is_object() || !play.contains("info")) return r;
    const nlohmann::json& info = play["info"];
    // A missing entry reads as null, fails the type test and leaves the default 0, as does a value
    // of the wrong kind such as 2.5 stars.
    if (info.value("stars", nlohmann::json()).is_number_integer()) r.stars = info["stars"];
    if (info.value("shotsLeft", nlohmann::json()).is_number_integer())
        r.shotsLeft = info["shotsLeft"];
    if (info.value("seconds", nlohmann::json()).is_number()) r.seconds = info["seconds"];
    return r;
}

// Two instances kept a best of the same level: the better stays.
nlohmann::json keepTheBetter(const std::string&, const nlohmann::json& onFile,
                             const nlohmann::json&, const nlohmann::json& ours) {
    if (onFile.is_null()) return ours;
    // betterThan is strict, so on a tie ours is kept.
    return rankOfJson(onFile).betterThan(rankOfJson(ours)) ? onFile : ours;
}

}  // namespace

const eng::StoreRules& playRules() {
    static const eng::StoreRules rules{playProblem, keepTheBetter, kPlaysStore};
    return rules;
}

bool PlayRank::betterThan(const PlayRank& o) const {
    if (stars != o.stars) return stars > o.stars;
    // Three stars, 1 shot left and 9 s beat three stars, 0 shots left and 4 s: time counts when
    // the rest is equal.
    if (shotsLeft != o.shotsLeft) return shotsLeft > o.shotsLeft;
    return seconds < o.seconds;
}

PlayRank rankOf(const eng::Recording& play) {
    return rankOfJson(nlohmann::json{{"info", play.info}});
}

std::string madeSceneFingerprint(const nlohmann::json& made) {
    // The JSON library writes object keys in sorted order, so equal content gives equal text
    // however it was put together.
    return eng::fingerprintOf(made.dump());
}

std::string sceneFingerprint(const std::string& file) {
    std::string bytes;
    // readWholeFile answers with an error text, so a non-empty answer is the failure.
    if (!eng::readWholeFile(file, eng::kMostDataFileBytes, "a scene file", bytes).empty())
        return {};
    return eng::fingerprintOf(bytes);
}

std::string sceneFingerprint(eng::Engine& engine, const std::string& scene) {
    try {
        const nlohmann::json made = engine.madeScene(scene);
        // A null answer means the game does not make this scene, and its file is used below.
        if (!made.is_null()) return madeSceneFingerprint(made);
    } catch (const eng::LoadError&) {
        return {};  // a scene the game cannot make now is no level a best was played on
    }
    return sceneFingerprint(engine.resources().locate("Scenes/" + scene, ".json"));
}

std::string playedSceneFingerprint(eng::Engine& engine) {
    if (engine.sceneMade()) return sceneFingerprint(engine, engine.sceneName());
    return sceneFingerprint(engine.sceneFile());
}

Plays::Plays(eng::Engine& engine) : store_(engine.store(kPlaysStore, playRules())) {}

std::optional<eng::Recording> Plays::best(const std::string& level) const {
    const nlohmann::json& kept = store_.getValue(level);
    if (kept.is_null()) return std::nullopt;
    std::string error;
    return eng::recordingFrom(kept, error);
}

bool Plays::offer(const std::string& level, const eng::Recording& play) {
    const nlohmann::json& kept = store_.getValue(level);
    // A level's first play is kept whatever its rank; after that a tie leaves the older one in
    // place.
    if (!kept.is_null() && !rankOf(play).betterThan(rankOfJson(kept))) return false;
    store_.setValue(level, eng::recordingJson(play));
    return true;
}

}  // namespace progress
