// The tutorial guides of the first levels: texts filled from the localized table, a guide that
// moves on when a watched ball has left, and the first level's guide that follows the shots left
// and the win.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

// Fills the first level's three guide texts; on very tall screens gives them a fixed box.
class GuideTexts : public eng::Component {
public:
    eng::Ref<eng::Text> Crush_;
    eng::Ref<eng::Text> Lines_;
    eng::Ref<eng::Text> Out_;
    void Start() override;
};

// Fills the second level's three guide texts.
class GuideTexts2 : public eng::Component {
public:
    eng::Ref<eng::Text> Hak_;
    eng::Ref<eng::Text> Crush_;
    eng::Ref<eng::Text> Out_;
    void Start() override;
};

// Swaps its first guide for the second once one of four watched objects has left the scene.
class GuideManager : public eng::Component {
public:
    eng::ObjectRef tophak;
    eng::ObjectRef guidetext1;
    eng::ObjectRef guidetext2;
    eng::ObjectRef topanim1, topanim2, topanim3, topanim4;
    void Start() override;
    void Update() override;
};

// The first level's guide: the second part shows once four shots or fewer are left; all of it
// goes at a win.
class FirstLevelGuide : public eng::Component {
public:
    eng::ObjectRef Guide1;
    eng::ObjectRef Guide2;
    eng::ObjectRef Guide3;
    void Start() override;
    void Update() override;
};
