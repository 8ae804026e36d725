// A ball of a level: its burst follows the level's colour scheme.
#pragma once

#include "engine/core/handle.h"
#include "pieces/ball_piece.h"

class GameManager;

class Toplar : public BallPiece {
public:
    eng::Ref<GameManager> _gm;
    void Start() override;
};
