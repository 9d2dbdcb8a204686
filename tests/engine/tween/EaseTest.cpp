// Eases: each name maps to the right curve (checked against the textbook values), the ends are
// exact, names read back, and tweens take an ease by name, by curve, or OutQuad by default.
#include <cmath>
#include <string>

#include "engine/tween/Ease.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::testing {
namespace {

// Compares ease functions with known values at single points, then checks how a tween picks up its
// ease. The table part calls EaseValue directly. The later tests run a real tween through the
// scheduler and read the value it wrote half way, where the different eases are far apart: for 0
// to 10, InQuad gives 2.5, Linear 5 and OutQuad 7.5.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheTextbookCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

// An Out ease is its In ease turned round, 1 - In(1 - t): InQuad gives 0.25 at a half and OutQuad
// 0.75. The InOut rows are sampled at a quarter, or three quarters, because a symmetric ease gives
// 0.5 half way whatever its power. InExpo is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
                      EaseCase{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
                      EaseCase{Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
                      EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
                      EaseCase{Ease::InOutBack, 0.5f, 0.5f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutElastic, 0.075f, 1.0f}));  // the first crossing of the end

// The comparison is exact because some formulas miss their ends: 2^(10t - 10) is 1/1024 at 0, not
// 0. Times outside 0 to 1 must clamp. The loop takes InOutBounce as the last enumerator, so an
// ease added after it would not be covered.
TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, -1.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << EaseName(e);
    }
}

TEST(Ease, NamesReadBackAndIgnoreCase) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
    }
    EXPECT_EQ(EaseFromName("outback"), Ease::OutBack);
    // Begins with a valid name, so matching on a prefix would wrongly accept it.
    EXPECT_EQ(EaseFromName("OutBackwards"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

// A 0 to 10 tween of one second, sampled half way.
struct Half {
    float v = 0.0f;
    // Both lambdas hold this, so a Half must stay where it is, and alive, for as long as its tween
    // is stepped. The handle may be dropped, since the scheduler keeps the tween running without
    // it.
    Tween Make() { return Tweens::To([this] { return v; }, [this](float x) { v = x; }, 10.0f, 1.0f); }
};

TEST_F(TweenTest, WithoutAnEaseATweenIsOutQuad) {
    Half h;
    h.Make();
    StepTo(0.5f);
    EXPECT_NEAR(h.v, 7.5f, 1e-3f);
}

TEST_F(TweenTest, AnEaseNamedInDataShapesTheTween) {
    Half back, bounce;
    back.Make().SetEase("InBack");
    bounce.Make().SetEase(std::string("outbounce"));
    StepTo(0.5f);
    EXPECT_NEAR(back.v, -0.876975f, 1e-3f) << "InBack dips below the start half way";
    EXPECT_NEAR(bounce.v, 7.65625f, 1e-3f);
}

TEST_F(TweenTest, AnUnknownEaseNameWarnsAndKeepsTheEase) {
    // Has to exist before SetEase is called: the name is looked up there, not when the tween first
    // steps.
    LogCapture log;
    Half h;
    h.Make().SetEase(Ease::InQuad).SetEase("InQaud");
    ASSERT_EQ(log.messages().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("unknown ease 'InQaud'")) << log.Joined();
    // Kept InQuad gives 2.5 here. Falling back to the default OutQuad would give 7.5.
    StepTo(0.5f);
    EXPECT_NEAR(h.v, 2.5f, 1e-3f) << "should have kept InQuad";
}

TEST_F(TweenTest, ACurveEaseMapsTimeToProgressAndItsLastValueIsTheEnd) {
    // Out to the end value and back: the shape of a punch.
    const Curve punch({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The value is 2 + 8 * curve: 10 at the curve's peak, then about 2.83 at 0.9 s. Writing the
    // end value on completion, as for an ordinary ease, would leave 10 instead of 2.
    Half h;
    h.v = 2.0f;
    int completed = 0;
    h.Make().SetEase(punch).OnComplete([&] { ++completed; });
    StepTo(0.5f);
    EXPECT_NEAR(h.v, 10.0f, 1e-3f);
    StepTo(0.9f);
    EXPECT_GT(h.v, 2.0f);
    StepTo(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(h.v, 2.0f, 1e-4f) << "a curve ending at 0 brings the value back to the start";

    // Made at 1.0 s, so 1.5 s is its half way point. The punch curve would give 10 there, Linear
    // gives 5.
    Half named;
    named.Make().SetEase(punch).SetEase(Ease::Linear);
    StepTo(1.5f);
    EXPECT_NEAR(named.v, 5.0f, 1e-3f) << "a named ease set after a curve replaces it";
}

}  // namespace
}  // namespace engine::testing
