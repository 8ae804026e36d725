// Animation sets: easing, sampling a track, and reading a set from its file with every mistake
// reported as the file and the field ("states.Enter.tracks[0].keys[1].ease").
#include "engine/anim/animation_set.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/load_error.h"
#include "engine/core/type_registry.h"

namespace eng {

// Turns the fraction of time between two keys into the fraction of the value change. Every curve
// gives 0 at 0 and 1 at 1, so a track passes exactly through its keys whatever the ease.
float easeFraction(Ease ease, float u) {
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::InQuad:
            return u * u;
        case Ease::OutQuad:
            return u * (2 - u);
        case Ease::InOutQuad:
            // Two half parabolas that meet at 0.5: a u of 0.25 gives 0.125, and 0.75 gives 0.875.
            return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case Ease::OutBack: {
            // The usual overshoot of about 10 %.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float v = u - 1;
            // The peak of about 1.1 comes near u = 0.58, so an alpha going from 0 to 1 passes
            // through 1.1 on the way; sample() does not clamp it.
            return 1 + c3 * v * v * v + c1 * v * v;
        }
        case Ease::Step:
            // Holds the earlier value for the whole span; the new one shows once the later key's
            // time is reached.
            return u < 1 ? 0.0f : 1.0f;
    }
    return u;
}

// Finds the first key after `time` and blends from the key before it. Needs at least one key,
// which readTrack guarantees for a set read from a file. Before the first key and after the last
// the end values hold. Where keys share a time the last of them wins from that moment on, which
// makes a jump.
AnimationValue AnimationTrack::sample(float time) const {
    size_t later = 0;
    while (later < keys.size() && keys[later].t <= time) ++later;
    if (later == 0) return keys.front().value;
    if (later == keys.size()) return keys.back().value;
    const AnimationKey& a = keys[later - 1];
    const AnimationKey& b = keys[later];
    // b.t > time >= a.t, so the span is never empty.
    const float e = easeFraction(b.ease, (time - a.t) / (b.t - a.t));
    AnimationValue out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * e;
    return out;
}

// Returns null for an unknown name, which readSet uses to check every reference between states.
// The pointer leads into the set, so it lasts no longer than the set does.
const AnimationState* AnimationSet::state(const std::string& name) const {
    auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

namespace {

using Json = nlohmann::json;

constexpr float kShortestState = 0.001f;

// Serves both the lookup in readTrack and the list in its error messages. A new property needs an
// entry here and a case in readValue, which otherwise reports a width of 0.
const std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},       {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},       {"active", AnimatedProperty::Active}};

const std::pair<const char*, Ease> kEases[] = {
    {"linear", Ease::Linear},       {"inQuad", Ease::InQuad},   {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad}, {"outBack", Ease::OutBack}, {"step", Ease::Step}};

// Joins the table's names for an error message, as in "linear, inQuad, outQuad, inOutQuad,
// outBack, step".
template <class T, size_t N>
std::string namesOf(const std::pair<const char*, T> (&table)[N]) {
    std::string out;
    for (auto& entry : table) out += (out.empty() ? "" : ", ") + std::string(entry.first);
    return out;
}

// Reads one file; `fail` names the file and the field being read.
class SetReader {
public:
    explicit SetReader(std::string file) : file_(std::move(file)) {}

    // Throws, so reading stops at the first mistake. The checks below rely on that: the code after
    // a failed check would use a value of the wrong kind.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LoadError(file_ + ": field '" + field + "': " + what);
    }

    // Reads all states before it checks any name that refers to one, since `next`, `defaultState`
    // and the triggers may name a state that stands later in the file.
    void readSet(const Json& j, AnimationSet& set) const {
        if (!j.is_object())
            throw LoadError(file_ +
                            ": an animation set holds {\"defaultState\": ..., \"states\": {...}}");
        onlyKeys(j, "", {"defaultState", "states", "triggers"});
        if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
            fail("states", "expected an object of named states, at least one");
        for (auto& [name, value] : j["states"].items()) {
            AnimationState& state = set.states[name];
            state.name = name;
            readState(value, state, "states." + name);
        }
        // A state may name itself as its next. An empty `next` counts as none.
        for (auto& [name, state] : set.states)
            if (!state.next.empty() && !set.state(state.next))
                fail("states." + name + ".next", "no state '" + state.next + "'");
        if (!j.contains("defaultState") || !j["defaultState"].is_string())
            fail("defaultState", "expected the name of a state");
        set.defaultState = j["defaultState"].get<std::string>();
        if (!set.state(set.defaultState))
            fail("defaultState", "no state '" + set.defaultState + "'");
        if (j.contains("triggers")) {
            if (!j["triggers"].is_object()) fail("triggers", "expected {\"Trigger\": \"State\"}");
            for (auto& [name, value] : j["triggers"].items()) {
                const std::string field = "triggers." + name;
                if (!value.is_string()) fail(field, "expected the name of a state");
                if (!set.state(value.get<std::string>()))
                    fail(field, "no state '" + value.get<std::string>() + "'");
                set.triggers[name] = value.get<std::string>();
            }
        }
    }

private:
    // Makes a misspelt key an error: "lop" for "loop" would otherwise be ignored and the clip
    // would quietly not loop.
    void onlyKeys(const Json& j, const std::string& field,
                  std::initializer_list<const char*> keys) const {
        for (auto& [key, value] : j.items()) {
            bool known = false;
            std::string list;
            for (const char* k : keys) {
                known = known || key == k;
                list += (list.empty() ? "" : ", ") + std::string(k);
            }
            // At the top level `field` is empty, and the key is then named without a leading dot.
            if (!known)
                fail(field.empty() ? key : field + "." + key,
                     "unknown key (expected " + list + ")");
        }
    }

    float number(const Json& j, const std::string& field) const {
        if (!j.is_number()) fail(field, "expected a number, got " + brief(j));
        // Checked as a double, before the conversion to float could lose or overflow anything.
        // Written as a negated <= so that a NaN would fail as well.
        if (!(std::fabs(j.get<double>()) <= kLargestNumber))
            fail(field, "expected a number from -1000000 to 1000000, got " + brief(j));
        return j.get<float>();
    }

    // Needs state.length to be set already, which is why readState reads the length before tracks
    // and events. Both ends are allowed: in a clip of 2 s, 0 and 2 pass and 2.1 fails.
    float timeIn(const Json& j, const std::string& field, const AnimationState& state) const {
        const float t = number(j, field);
        if (t < 0 || t > state.length)
            fail(field, "time " + brief(j) + " lies outside the clip (0 to " +
                            brief(Json(state.length)) + " s)");
        return t;
    }

    void readState(const Json& j, AnimationState& state, const std::string& field) const {
        if (!j.is_object()) fail(field, "expected an object");
        onlyKeys(j, field, {"length", "loop", "next", "tracks", "events"});
        if (!j.contains("length")) fail(field + ".length", "every state needs a length in seconds");
        state.length = number(j["length"], field + ".length");
        // A frame moves through at most a few hundred states of the shortest length.
        if (!(state.length >= kShortestState))
            fail(field + ".length", "must be above 0 seconds (at least 0.001)");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) fail(field + ".loop", "expected true or false");
            state.loop = j["loop"].get<bool>();
        }
        if (j.contains("next")) {
            if (!j["next"].is_string()) fail(field + ".next", "expected the name of a state");
            state.next = j["next"].get<std::string>();
            // Relies on `loop` having been read above. Any `next` in a looping state fails here,
            // even an empty one.
            if (state.loop)
                fail(field + ".next", "a looping clip never ends, so it has no next state");
        }
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array()) fail(field + ".tracks", "expected a list of tracks");
            // Each track is filled in place at the end of the list; the reference stays good
            // because the list does not grow until readTrack returns.
            for (size_t i = 0; i < j["tracks"].size(); ++i)
                readTrack(j["tracks"][i], state, state.tracks.emplace_back(),
                          field + ".tracks[" + std::to_string(i) + "]");
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) fail(field + ".events", "expected a list of events");
            for (size_t i = 0; i < j["events"].size(); ++i)
                readEvent(j["events"][i], state, state.events.emplace_back(),
                          field + ".events[" + std::to_string(i) + "]");
            // Events may stand in any order in the file, unlike keys. Times 0.5, 0.2, 0.5 become
            // 0.2, 0.5, 0.5, and the two at 0.5 keep their file order because the sort is stable.
            // Sorting comes after the reading, so the index in an error message is the position in
            // the file.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.t < b.t; });
        }
    }

    void readTrack(const Json& j, const AnimationState& state, AnimationTrack& track,
                   const std::string& field) const {
        if (!j.is_object()) fail(field, "expected an object");
        onlyKeys(j, field, {"property", "path", "keys"});
        // The property comes before the keys because it decides which form readKey accepts for
        // their values.
        if (!j.contains("property") || !j["property"].is_string())
            fail(field + ".property", "expected one of " + namesOf(kProperties));
        const std::string property = j["property"].get<std::string>();
        bool known = false;
        for (auto& [name, value] : kProperties)
            if (property == name) {
                track.property = value;
                known = true;
            }
        if (!known)
            fail(field + ".property", "unknown property '" + property + "' (expected one of " +
                                          namesOf(kProperties) + ")");
        if (j.contains("path")) {
            if (!j["path"].is_string())
                fail(field + ".path", "expected a path of child names (a string)");
            track.path = j["path"].get<std::string>();
        }
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            fail(field + ".keys", "expected a list of keys, at least one");
        for (size_t i = 0; i < j["keys"].size(); ++i) {
            const std::string keyField = field + ".keys[" + std::to_string(i) + "]";
            AnimationKey& key = track.keys.emplace_back();
            const int width = readKey(j["keys"][i], track.property, state, key, keyField);
            // The first key sets the width for the track. A color track that starts with [r, g, b]
            // must not go on with [r, g, b, a], as sample() would blend towards a fourth number
            // that the first key does not give.
            if (i == 0) track.width = width;
            if (width != track.width)
                fail(keyField + ".value", "every key of a track gives the same number of values");
            // Order matters because sample() stops its search at the first later key. Equal times
            // pass, which is how a track makes a sudden jump.
            if (i > 0 && key.t < track.keys[i - 1].t)
                fail(keyField + ".t", "keys must be in time order");
        }
    }

    // Reads one key; returns how many values it gives.
    int readKey(const Json& j, AnimatedProperty property, const AnimationState& state,
                AnimationKey& key, const std::string& field) const {
        if (!j.is_object()) fail(field, "expected {\"t\": seconds, \"value\": ...}");
        onlyKeys(j, field, {"t", "value", "ease"});
        if (!j.contains("t")) fail(field + ".t", "every key needs a time");
        key.t = timeIn(j["t"], field + ".t", state);
        if (!j.contains("value")) fail(field + ".value", "every key needs a value");
        const int width = readValue(j["value"], property, key.value, field + ".value");
        if (j.contains("ease")) {
            const Json& e = j["ease"];
            bool known = false;
            // An ease that is not a string matches no entry and ends in the same error as an
            // unknown name. Without the field the key keeps its default ease.
            for (auto& [name, value] : kEases)
                if (e.is_string() && e.get<std::string>() == name) {
                    key.ease = value;
                    known = true;
                }
            if (!known)
                fail(field + ".ease",
                     "unknown ease " + brief(e) + " (expected one of " + namesOf(kEases) + ")");
        }
        // A flag is stored as 0 or 1, and any other curve would give fractions between them.
        // Leaving the ease out is fine, since Step is set here anyway; only a different ease
        // written in the file is an error.
        if (property == AnimatedProperty::Active) {
            if (j.contains("ease") && key.ease != Ease::Step)
                fail(field + ".ease", "an active flag only steps");
            key.ease = Ease::Step;
        }
        return width;
    }

    // Stores the value in the leading slots of `out` and returns how many it filled, which
    // readTrack compares across the keys.
    int readValue(const Json& j, AnimatedProperty property, AnimationValue& out,
                  const std::string& field) const {
        switch (property) {
            case AnimatedProperty::Rotation:
            case AnimatedProperty::Alpha:
                out[0] = number(j, field);
                return 1;
            case AnimatedProperty::Active:
                if (!j.is_boolean()) fail(field, "expected true or false, got " + brief(j));
                out[0] = j.get<bool>() ? 1.0f : 0.0f;
                return 1;
            case AnimatedProperty::Position:
            case AnimatedProperty::Scale:
                return vector(j, 2, 3, "[x, y] or [x, y, z]", out, field);
            case AnimatedProperty::Color:
                return vector(j, 3, 4, "[r, g, b] or [r, g, b, a]", out, field);
        }
        // Reached only with a property outside the enumeration's cases above.
        return 0;
    }

    int vector(const Json& j, size_t least, size_t most, const char* form, AnimationValue& out,
               const std::string& field) const {
        // The size is checked before anything is stored, so the loop below writes at most `most`
        // slots. A position of [1, 2] returns 2 and leaves the third slot as it was.
        if (!j.is_array() || j.size() < least || j.size() > most)
            fail(field, std::string("expected ") + form + ", got " + brief(j));
        for (size_t i = 0; i < j.size(); ++i) out[i] = number(j[i], field);
        return static_cast<int>(j.size());
    }

    // Resolves the call while loading, so a misspelt type or action is reported with its file and
    // field and not when the clip plays. The component types must therefore be registered before a
    // set is read.
    void readEvent(const Json& j, const AnimationState& state, AnimationEvent& event,
                   const std::string& field) const {
        if (!j.is_object()) fail(field, "expected {\"t\": seconds, \"call\": \"Type.Action\"}");
        onlyKeys(j, field, {"t", "call"});
        if (!j.contains("t")) fail(field + ".t", "every event needs a time");
        event.t = timeIn(j["t"], field + ".t", state);
        if (!j.contains("call") || !j["call"].is_string())
            fail(field + ".call", "expected \"Type.Action\"");
        event.call = j["call"].get<std::string>();
        // Splits at the first dot: "Door.Open" gives type "Door" and action "Open", while "A.B.C"
        // would look for an action "B.C" on type "A".
        const auto dot = event.call.find('.');
        if (dot == std::string::npos)
            fail(field + ".call", "expected \"Type.Action\", got '" + event.call + "'");
        const std::string typeName = event.call.substr(0, dot),
                          actionName = event.call.substr(dot + 1);
        event.type = TypeRegistry::instance().find(typeName);
        if (!event.type) fail(field + ".call", "unknown component type '" + typeName + "'");
        event.action = event.type->action(actionName);
        if (!event.action)
            fail(field + ".call",
                 "component type '" + typeName + "' has no action '" + actionName + "'");
    }

    std::string file_;
};

}  // namespace

// A mistake leaves through an exception before the return, so a half-read set does not reach the
// caller.
std::shared_ptr<AnimationSet> ResourceKind<AnimationSet>::load(const std::string& file,
                                                               const std::string& path,
                                                               Resources&) {
    const Json json = readJsonFile(file, "animation");
    auto set = std::make_shared<AnimationSet>();
    set->path = path;
    set->file = file;
    SetReader(file).readSet(json, *set);
    return set;
}

}  // namespace eng
