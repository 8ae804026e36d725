// The level select's best wins: the stars won of all ("57/390") on the header, and the switch
// that makes a tap on a won level play the player's best win of it ("watch your best") instead of
// the level. While the switch is on, the title says "Watch your best", the levels whose best win
// is kept carry a play mark and the progress line under the title says to tap one; the best plays
// from the level's start at normal speed, then the level select opens again. Whether a best can
// be watched means building its level's scene (for its fingerprint) where the game makes it, so
// the marks are found a few levels a frame and remembered for the page's visit: a tap on the
// switch never stalls a slow phone.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Engine;
class Text;
}  // namespace eng

class StarTotal : public eng::Component {
public:
    eng::Ref<eng::Text> _count;
    void Start() override;
};

class WatchBestSwitch : public eng::Component {
public:
    eng::ObjectRef _plate;  // the switch's button, lit while on
    eng::Ref<eng::Text> _hint;
    eng::Ref<eng::Text> _title;
    eng::Color onColor{0.95f, 0.55f, 0.16f, 1};
    int titleSizeOn = 20;  // "Watch your best" is longer than the title it stands in for
    std::shared_ptr<eng::AudioClip> ClickSound_;

    void Start() override;
    void Update() override;
    // The switch's button: on, then off.
    void Toggle();
    // Whether level `level`'s best win can be watched (it is kept, and made on the level as it
    // is now).
    static bool watchable(eng::Engine& engine, int level);
    // A level button's tap: while the switch is on and the level's best win can be watched, it
    // plays; returns whether it did (the level then does not load).
    static bool watchInstead(eng::Engine& engine, int level);

private:
    void show();
    bool watchableHere(int level);
    bool on_ = false;
    size_t marked_ = 0;              // buttons whose mark is settled since the switch went on
    bool settled_ = false;           // every button's is: nothing left to look for
    std::map<int, bool> watchable_;  // found this visit
    eng::Color offColor_{1, 1, 1, 1};
    std::string progressText_, titleText_;
    int titleSize_ = 0;
};
