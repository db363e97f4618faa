#pragma once
// The one random generator of the game, seedable so headless runs repeat.
// It belongs to the current engine context: a fresh context starts from
// EngineContext::kDefaultSeed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    // Integer in [min, max) (max excluded); min when the range is empty.
    static int Range(int min, int max);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // The generator of the current engine context.
    static std::mt19937_64& Engine();
};

}  // namespace engine
