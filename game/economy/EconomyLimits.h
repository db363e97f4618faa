#pragma once
// The limits the economy is built around, named once. Models, views, the
// simulator and the tests read them from here instead of repeating numbers.
// They are also the valid ranges of the values loaded from a save.
#include <limits>

namespace EconomyLimits {

// A floor's top upgrade level; an unlocked floor starts at 1.
inline constexpr int MAX_FLOOR_LEVEL = 25;
// Floors of one factory: FloorIDs come in blocks of this size per factory.
inline constexpr int FLOORS_PER_FACTORY = 10;
// A CEO's top level; hiring gives level 1.
inline constexpr int CEO_MAX_LEVEL = 5;
// The player's top grade. Nothing advances the grade yet; the bound keeps the
// experience threshold (grade x 100 + 100) and the next grade inside an int.
inline constexpr int MAX_GRADE = 10000;
// Balances and piles: never negative, at most the largest finite double.
inline constexpr double MIN_AMOUNT = 0;
inline constexpr double MAX_AMOUNT = std::numeric_limits<double>::max();

}  // namespace EconomyLimits
