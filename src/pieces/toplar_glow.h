// A glowing ball: the same rules as any ball, one burst in every level, no level controller needed.
#pragma once

#include "pieces/ball_piece.h"

class ToplarGlow : public BallPiece {
public:
    void Start() override;
};
