#include "engine/core/Random.h"

#include "engine/core/EngineContext.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    return EngineContext::Current().random();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Done by hand so the sequence is the same with every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    return static_cast<float>((Engine()() >> 40) / double((1ull << 24) - 1));
}

}  // namespace engine
