// Shows the sound icon that matches the stored sound switch ("Eff") when its scene starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

class SesAcKapat : public eng::Component {
public:
    eng::ObjectRef SesAcik;
    eng::ObjectRef SesKapali;
    void Start() override;
};
