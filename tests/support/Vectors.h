// Readable vector comparisons for the tests: positions equal within a tolerance, with both
// printed when they are not.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace engine::testing {

inline std::string Show(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

/// Every component within `tolerance` world units.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

}  // namespace engine::testing
