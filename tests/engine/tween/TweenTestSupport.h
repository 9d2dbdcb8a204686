// Shared by the tween tests: a world stepped in tenths of a second (so that tween times land on
// frames) and readable rotation comparisons.
#pragma once

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenScheduler.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Vectors.h"

namespace engine::testing {

/// Same rotation (q and -q are one rotation).
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-4f) {
    if (1.0f - std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got rotation with euler " << Show(QuatToEuler(actual)) << ", expected "
                                         << Show(QuatToEuler(expected));
}

class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    TestWorld world{1, kFrame};
    TweenScheduler& scheduler() { return world.world().Module<TweenScheduler>(); }
    /// Steps until `seconds` of game time have passed since the start of the test (to the
    /// nearest frame: float literals such as 100.3f are not exact sums of frames).
    void StepTo(double seconds) {
        while (world.world().time().time + kFrame / 2 < seconds) world.Step();
    }
};

}  // namespace engine::testing
