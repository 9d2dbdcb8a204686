// The smooth damp that the runner's steering and the stack lines share.
#include <gtest/gtest.h>

#include "engine/core/Maths.h"

namespace engine::testing {
namespace {

// Steps the smooth damp towards a fixed target, in its float and vector forms side by side, and
// checks each step. The velocity is passed by reference and must be carried from call to call, one
// for each moving value.
TEST(SmoothDamp, ClosesTheGapWithoutOvershootAndBothFormsAgree) {
    float x = 0.0f, v = 0.0f;
    glm::vec3 p(0.0f), pv(0.0f);
    float last = x;
    // 120 steps of 1/60 s make 2 s, over six times the 0.3 s smoothing time.
    for (int step = 0; step < 120; ++step) {
        x = SmoothDamp(x, 2.0f, v, 0.3f, 1.0f / 60.0f);
        p = SmoothDamp(p, glm::vec3(2.0f, 0.0f, 0.0f), pv, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(x, 2.0f) << "step " << step << ": past the target";
        ASSERT_GE(x, last) << "step " << step << ": went back";
        ASSERT_NEAR(p.x, x, 1e-5f) << "step " << step << ": the vector form moves otherwise";
        last = x;
    }
    EXPECT_NEAR(x, 2.0f, 0.01f) << "two seconds close a 0.3 s spring";
}

TEST(SmoothDamp, NoTimeMovesNothing) {
    float v = 1.5f;
    // A zero time step must not divide by zero or touch the velocity, so the comparison is exact.
    EXPECT_EQ(SmoothDamp(0.5f, 3.0f, v, 0.2f, 0.0f), 0.5f);
    EXPECT_EQ(v, 1.5f);
    glm::vec3 pv(1.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(0.5f), glm::vec3(3.0f), pv, 0.2f, 0.0f), glm::vec3(0.5f));
}

}  // namespace
}  // namespace engine::testing
