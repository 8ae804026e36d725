// Why a level was lost, so the loss panel can tell the player: a wall (a line or a wall ball), the
// shots running out, or the time limit. Every loss sets GameManager::GameOver through loseLevel;
// the first cause of a level stands, as the flag itself does.
#pragma once

#include <optional>

#include "level/struck_wall.h"

namespace eng {
class GameObject;
}

enum class LossCause { None, Wall, OutOfShots, TimeUp };

// Sets GameManager::GameOver and, when the level was not lost yet, records why, and for a wall
// what was struck (a line's "Collider" or a wall ball) as it stands now.
void loseLevel(LossCause cause, const eng::GameObject* struck = nullptr);
// The cause of this level's loss; None while it is not lost.
LossCause lossCause();
// The wall that lost this level; nothing while it is not lost, or not by a wall that draws.
const std::optional<StruckWall>& struckWall();
// Forgets the cause: a new level starts (the level controller's start step).
void clearLossCause();
