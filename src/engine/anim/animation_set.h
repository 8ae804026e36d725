// Animation sets: named states, each a clip of keyed tracks that move an object's transform,
// colour and active flag over time, with events that call a component action at a time in the
// clip; a default state; named triggers that move to a state. A file under Anims/:
//
//   {"defaultState": "Enter",
//    "states": {
//      "Enter": {"length": 0.35, "loop": false, "next": "Idle",
//                "tracks": [{"property": "scale", "path": "",
//                            "keys": [{"t": 0, "value": [0, 0, 1]},
//                                     {"t": 0.35, "value": [1, 1, 1], "ease": "outBack"}]}],
//                "events": [{"t": 0.35, "call": "LevelChangerMainPage.OnFadeComplete"}]},
//      "Idle": {"length": 1, "loop": true}},
//    "triggers": {"FadeOut": "Idle"}}
//
// A state's "length" (seconds, above 0) is required; "loop" (default false), "next" (the state a
// non-looping clip moves to at its end; absent: it holds its last values), "tracks" and "events"
// are optional. Track properties and their key values:
//   "position" [x, y(, z)] local   "rotation" degrees   "scale" [x, y(, z)]
//   "color" [r, g, b(, a)] and "alpha" a: the colour of every colour-carrying component
//   "active" true/false, always stepped
// Values a track leaves out (z, alpha) stay as the object has them. "path" names a descendant of
// the animated object ("Hand/Finger"; "" or absent: the object itself). Keys are in time order
// within the clip; the value between two keys follows the later key's "ease": "linear" (default),
// "inQuad", "outQuad", "inOutQuad", "outBack", "step". An event's "call" is "Type.Action" on the
// first component of that type on the animated object.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/resources.h"

namespace eng {

struct TypeInfo;
struct ActionInfo;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, Step };

// How far along (0 to 1, outBack overshoots) the value is at fraction `u` of the way between keys.
float easeFraction(Ease ease, float u);

enum class AnimatedProperty { Position, Rotation, Scale, Color, Alpha, Active };

using AnimationValue = std::array<float, 4>;

struct AnimationKey {
    float t = 0;
    AnimationValue value{};
    Ease ease = Ease::Linear;  // from the previous key to this one
};

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    std::string path;  // descendant of the animated object; empty for the object itself
    int width = 1;     // values per key; an active flag is 1 for shown, 0 for hidden
    std::vector<AnimationKey> keys;  // at least one, in time order

    // The track's value at `time` seconds into the clip.
    AnimationValue sample(float time) const;
};

struct AnimationEvent {
    float t = 0;
    std::string call;  // "Type.Action" as the file writes it
    const TypeInfo* type = nullptr;
    const ActionInfo* action = nullptr;
};

struct AnimationState {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;  // empty: a non-looping clip holds at its end
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order
};

struct AnimationSet {
    std::string path, file;
    std::map<std::string, AnimationState> states;
    std::string defaultState;
    std::map<std::string, std::string> triggers;  // trigger name -> state name

    // The state of that name, or null.
    const AnimationState* state(const std::string& name) const;
};

template <>
struct ResourceKind<AnimationSet> {
    static constexpr const char* kind = "animation set";
    static constexpr const char* extension = ".json";
    // Reads and checks the whole file; raises LoadError naming the file and the field.
    static std::shared_ptr<AnimationSet> load(const std::string& file, const std::string& path,
                                              Resources&);
};

}  // namespace eng
