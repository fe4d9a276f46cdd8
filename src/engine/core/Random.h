#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one injectable random source: seeded by the host, so a seeded run repeats exactly.
class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform in [0, 1], both ends included.
    float Value() { return static_cast<float>(Next() % 16777217u) / 16777216.0f; }
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Uniform integer in [min, max): the upper end is excluded; an empty range gives min.
    int Range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
    }
    uint64_t Next() { return gen_(); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
