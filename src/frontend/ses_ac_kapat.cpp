#include "frontend/ses_ac_kapat.h"

#include "engine/core/engine.h"

void SesAcKapat::Start() {
    requireField(SesAcik, "SesAcik");
    requireField(SesKapali, "SesKapali");
    // Read twice, as the switch reads it: a value other than 0 or 1 leaves both icons alone.
    if (engine().prefs().getInt("Eff") == 1) {
        SesAcik->setActive(false);
        SesKapali->setActive(true);
    }
    if (engine().prefs().getInt("Eff") == 0) {
        SesAcik->setActive(true);
        SesKapali->setActive(false);
    }
}
