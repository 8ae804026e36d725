#include "hud/keyboard_shortcuts.h"

#include "engine/core/engine.h"
#include "engine/ui/key_input.h"
#include "engine/ui/pointer_events.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"

void KeyboardShortcuts::Update() {
    eng::Engine& e = engine();
    if (eng::keyPressedThisFrame(e, eng::Key::Space)) {
        // The same binding a finger on the play area calls, so the launcher's own checks apply.
        if (eng::GameObject* area = e.find("PlayArea"))
            if (auto* events = area->getComponent<eng::PointerEvents>())
                events->firePointerDown({});
    }
    if (GameManager::GameOver || GameManager::GameWin) return;
    auto* ui = getComponent<UiManager>();
    if (!ui) return;
    const bool paused = ui->_gameManager->PauseUi_->activeSelf();
    if (eng::keyPressedThisFrame(e, eng::Key::Escape)) {
        if (paused) {
            ui->Resume();
        } else if (GameManager::GamePlaying) {
            ui->PauseGame();
        }
    } else if (eng::focusLostThisFrame(e) && !paused) {
        // Also in the start-up window: the player comes back to a level that has waited.
        ui->PauseGame();
    }
}
