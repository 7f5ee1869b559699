// The one seedable random generator.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    // Integer from a to b - 1 (b excluded); a when b <= a.
    static int R(int a, int b);
    // Float from a to b, both ends possible.
    static float U(float a, float b);
    static std::mt19937_64& Engine();
};

}  // namespace engine
