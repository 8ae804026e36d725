/*
 * Plays one tap out on the real game and sums up how it ended. playShot records the balls and
 * shots before the tap, steps until the level is lost, won or quiet, or a frame limit is reached,
 * then compares the balls again. It advances the game it is given, so a caller that needs the
 * earlier state runs it in a copy.
 */
#include "shot.h"

namespace bot {
namespace {
// Lines break in the frame update after the crush that breaks them: wait that long once quiet.
constexpr int kQuietFrames = 2;
// A bullet lives 2 s at most; a shot has settled long before.
constexpr int kLongestShotFrames = 150;
}  // namespace

const char* resultName(ShotResult r) {
    switch (r) {
        case ShotResult::NotFired:
            return "not fired";
        case ShotResult::Won:
            return "won";
        case ShotResult::Lost:
            return "lost";
        case ShotResult::Crushed:
            return "crushed";
        case ShotResult::Missed:
            return "missed";
    }
    return "?";
}

uint64_t crushedSignature(const std::vector<bool>& crushed) {
    uint64_t h = 14695981039346656037ull;
    for (bool b : crushed) {
        // Standing balls are mixed in as well, so the result depends on which positions are
        // crushed and not just on how many.
        h ^= b ? 0x9e : 0x31;
        h *= 1099511628211ull;
    }
    return h;
}

ShotOutcome playShot(LevelGame& game, int frame) {
    const std::vector<bool> before = game.crushed();
    const int shotsBefore = game.shotsLeft();
    game.tapAt(frame);
    game.stepTo(frame);
    ShotOutcome out;
    out.settledFrame = frame;
    // No shot was used up, so the outcome stays NotFired with a zero signature. A level lost in
    // this very frame goes on to the loop to be reported as Lost.
    if (game.shotsLeft() == shotsBefore && !game.lost()) return out;
    int quietFor = 0;
    while (game.frame() < frame + kLongestShotFrames) {
        if (game.lost()) {
            out.result = ShotResult::Lost;
            break;
        }
        quietFor = game.quiet() ? quietFor + 1 : 0;
        if (game.won() && quietFor > 0) {
            out.result = ShotResult::Won;
            break;
        }
        // A win needs one quiet frame; an undecided shot needs three in a row, as any movement
        // resets the count.
        if (quietFor > kQuietFrames) break;
        game.step();
    }
    out.settledFrame = game.frame();
    const std::vector<bool> after = game.crushed();
    for (size_t i = 0; i < after.size(); ++i) {
        // The count includes balls crushed by earlier shots, while `firstCrushed` takes only one
        // that was standing before this tap.
        out.crushedCount += after[i];
        if (after[i] && !before[i] && out.firstCrushed < 0) out.firstCrushed = static_cast<int>(i);
    }
    out.crushedSign = crushedSignature(after);
    // NotFired here means the loop ended without a win or loss, by quiet or by the frame limit.
    if (out.result == ShotResult::NotFired) {
        out.result = after == before ? ShotResult::Missed : ShotResult::Crushed;
        out.wallsInTheWay = game.wallsInTheWay();
    }
    return out;
}

}  // namespace bot
