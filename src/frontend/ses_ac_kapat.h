// Shows the sound icon that matches the stored sound switch ("Eff") when its scene starts.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

class SesAcKapat : public eng::Component {
public:
    eng::ObjectRef SesAcik;
    eng::ObjectRef SesKapali;
    void Start() override;
};
