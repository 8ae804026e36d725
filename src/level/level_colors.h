// The colours that the level colour (LevelRengi, 0 to 7) picks for texts.
#pragma once

#include <optional>

#include "engine/base/math.h"

namespace palette {
constexpr eng::Color kPraiseRed{0.95686275f, 0.2784314f, 0.2784314f, 1};
constexpr eng::Color kCyan{0, 1, 1, 1};
constexpr eng::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr eng::Color kBlack{0, 0, 0, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
}  // namespace palette

// The praise colour of a level colour; none for 6 and values outside 0 to 7 (the scene's stays).
inline std::optional<eng::Color> praiseColor(int levelColor) {
    switch (levelColor) {
        case 0:
        case 1:
            return palette::kPraiseRed;
        case 2:
            return palette::kCyan;
        case 3:
            return palette::kYellow;
        case 4:
            return palette::kBlack;
        case 5:
        case 7:
            return palette::kWhite;
        default:
            return std::nullopt;
    }
}
