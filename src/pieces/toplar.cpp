/*
 * Picks a ball's resources by the level's scheme number and hands the burst to the start step
 * shared with other balls.
 */
#include "pieces/toplar.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite_renderer.h"
#include "level/game_manager.h"

namespace {
const char* burstFor(int levelColor) {
    switch (levelColor) {
        case 0:
        case 1:
            return "TopPatlama";
        case 2:
            return "TopPatlama2";
        case 3:
            return "TopPatlama3";
        case 4:
            return "TopPatlama4";
        case 5:
            return "TopPatlama5";
        case 7:
            return "TopPatlama7";
        default:
            return nullptr;
    }
}
}  // namespace

void Toplar::Start() {
    auto& res = engine().resources();
    patlayanTopParticle = res.load<eng::Template>("ExpoTopPatlama");
    CrushSound_ = res.load<eng::AudioClip>("Music/crush2");
    // Done before the manager check because Update uses these parts even when there is no manager.
    findParts();
    eng::GameObject* manager = engine().find("GameManager");
    if (!manager) return;  // the ball keeps its scene look and tag
    GameManager& gm = requireComponent<GameManager>(*manager);
    _gm = &gm;
    const char* burst = burstFor(gm.LevelRengi);
    // A null burst, as in scheme 6, is allowed: Update then spawns nothing, while an exploding
    // ball still uses patlayanTopParticle.
    startBall(burst ? res.load<eng::Template>(burst) : nullptr);
}
