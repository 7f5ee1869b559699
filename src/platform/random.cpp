/*
 * Draws integers and floats from one shared engine, so the same seed and order of calls repeat the
 * same sequence.
 */
#include "platform/random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(20261227);
    return engine;
}

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

int Random::R(int a, int b) {
    // An empty range draws nothing, so the sequence does not advance.
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Engine());
}

float Random::U(float a, float b) {
    if (b <= a) return a;
    // 2^24 + 1 evenly spaced values including both ends.
    constexpr std::uint32_t kSteps = 1u << 24;
    // Both bounds are inclusive: k = 8388608 gives 0.5, k = kSteps gives 1.
    std::uint32_t k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(Engine());
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

}  // namespace engine
