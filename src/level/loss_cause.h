// Why a level was lost, so the loss panel can tell the player: a wall (a line or a wall ball), the
// shots running out, or the time limit. Every loss sets GameManager::GameOver through loseLevel;
// the first cause of a level stands, as the flag itself does.
#pragma once

enum class LossCause { None, Wall, OutOfShots, TimeUp };

// Sets GameManager::GameOver and, when the level was not lost yet, records why.
void loseLevel(LossCause cause);
// The cause of this level's loss; None while it is not lost.
LossCause lossCause();
// Forgets the cause: a new level starts (the level controller's start step).
void clearLossCause();
