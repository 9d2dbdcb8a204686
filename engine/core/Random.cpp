// PCG32 (O'Neill's permuted congruential generator) and the ranges built on it.
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace engine {

// Generates a repeatable number stream from a 64-bit state. NextUInt is the single source: the
// bounded, ranged and sphere functions draw from it, so the order of calls affects later results.
// The static Random functions use the current world's generator.
void RandomGenerator::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    increment_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot; the & 31 keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t RandomGenerator::NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Rejection keeps the result unbiased for bounds that do not divide 2^32.
    const std::uint32_t threshold = (0u - bound) % bound;
    // For bound 10 the threshold is 6: draws 0..5 are rejected, leaving 4294967290 values, an
    // exact multiple of 10.
    for (;;) {
        const std::uint32_t r = NextUInt();
        if (r >= threshold) return r % bound;
    }
}

float RandomGenerator::NextUnitInclusive() {
    constexpr std::uint32_t kSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float
    return static_cast<float>(NextBelow(kSteps + 1)) / static_cast<float>(kSteps);
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Subtracting in 64 bits avoids int overflow: the full int range gives 4294967295, which still
    // fits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextBelow(span));
}

float RandomGenerator::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * NextUnitInclusive();
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so a uniform z spreads points evenly.
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Rounding could push the difference below zero, and sqrt would then give NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

glm::vec3 RandomGenerator::InsideUnitSphere() {
    // Volume grows with the radius cubed, so a draw of 0.125 gives radius 0.5, which encloses one
    // eighth of the ball.
    return OnUnitSphere() * std::cbrt(NextUnitInclusive());
}

void Random::InitState(std::uint64_t seed) { World::Current().random().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return World::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float maxInclusive) { return World::Current().random().Range(min, maxInclusive); }
float Random::value() { return World::Current().random().NextUnitInclusive(); }
glm::vec3 Random::onUnitSphere() { return World::Current().random().OnUnitSphere(); }
glm::vec3 Random::insideUnitSphere() { return World::Current().random().InsideUnitSphere(); }

}  // namespace engine
