// The world's one seedable random generator (PCG32), and the static accessors game code uses.
// The same seed gives the same sequence on every machine: no standard-library distributions.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    /// Uniform in [0, bound); 0 when bound is 0.
    std::uint32_t NextBelow(std::uint32_t bound);
    /// Uniform in [0, 1], both ends included.
    float NextUnitInclusive();

    /// Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

/// Game-facing accessors over the current world's generator.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    /// Uniform in [0, 1].
    static float value();
    static glm::vec3 onUnitSphere();
    static glm::vec3 insideUnitSphere();
};

}  // namespace engine
