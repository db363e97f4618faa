#pragma once
// The limits the economy is built around, named once. Models, views, the
// simulator and the tests read them from here instead of repeating numbers.
namespace EconomyLimits {

// A floor's top upgrade level; an unlocked floor starts at 1.
inline constexpr int MAX_FLOOR_LEVEL = 25;
// Floors of one factory: FloorIDs come in blocks of this size per factory.
inline constexpr int FLOORS_PER_FACTORY = 10;
// A CEO's top level; hiring gives level 1.
inline constexpr int CEO_MAX_LEVEL = 5;

}  // namespace EconomyLimits
