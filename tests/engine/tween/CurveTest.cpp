// Curves: Hermite evaluation between keys, flat outside them, the helpers, and curves and tween
// settings in data.
#include <memory>
#include <string>

#include "engine/data/Reflection.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Pins curve evaluation down with a table of curves, times and expected values, then covers key
// editing and the reading and writing of curves as JSON. A row holds its curve by value, so it can
// be built from a shared constant or from a temporary. The data tests share a fixture whose Read
// makes a new context for each call and leaves it in place for Errors to print. A test therefore
// has to call Read, or set the context itself, before it asks for errors.
struct EvalCase {
    // Becomes part of the test's name through the generator below, so it must be unique in the
    // table and hold only letters, digits and underscores.
    const char* name;
    Curve curve;
    float time;
    float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluate, GivesTheHermiteValue) {
    const EvalCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// With both tangents 0 the cubic reduces to u*u*(3 - 2u). At u = 0.25 that is 0.0625 * 2.5 =
// 0.15625, the number several rows reuse.
const Curve kFlatEnds({{0, 0, 0, 0}, {1, 1, 0, 0}});
// Slope 1 over a span of 2: the tangents must scale with the span for this to stay a straight line.
const Curve kWideLine({{0, 0, 1, 1}, {2, 2, 1, 1}});
const Curve kThreeKeys({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}});

// At u = 0.25 the out tangent weighs u*(1-u)*(1-u) = 0.140625, so a slope of 4 adds 0.5625 to the
// smoothstep value. For kWideLine at 0.5, u is again 0.25 and both slopes are doubled by the span:
// 0.3125 + 0.28125 - 0.09375 = 0.5. Unscaled slopes would give 0.40625. An infinite out tangent
// holds its key's value until the next key, so 0.9 still gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveEvaluate,
    ::testing::Values(EvalCase{"EmptyIsZero", Curve(), 0.5f, 0.0f},
                      EvalCase{"OneKeyIsConstant", Curve({{0.5f, 3, 5, 5}}), 10.0f, 3.0f},
                      EvalCase{"BeforeTheFirstKeyHoldsItsValue", kThreeKeys, -5.0f, 0.0f},
                      EvalCase{"AfterTheLastKeyHoldsItsValue", kThreeKeys, 7.0f, -1.0f},
                      EvalCase{"OnAKey", kThreeKeys, 1.0f, 1.0f},
                      EvalCase{"FlatTangentsGiveSmoothstep", kFlatEnds, 0.25f, 0.15625f},
                      EvalCase{"FlatTangentsHalfWay", kFlatEnds, 0.5f, 0.5f},
                      EvalCase{"SecondSegment", kThreeKeys, 2.0f, 0.0f},
                      EvalCase{"SecondSegmentQuarter", kThreeKeys, 1.5f, 1.0f - 2.0f * 0.15625f},
                      EvalCase{"TangentsScaleWithTheSpan", kWideLine, 0.5f, 0.5f},
                      EvalCase{"SteepOutTangentOvershoots", Curve({{0, 0, 0, 4}, {1, 1, 0, 0}}), 0.25f,
                               0.15625f + 4.0f * 0.140625f},
                      EvalCase{"InfiniteTangentSteps", Curve({{0, 2, 0, INFINITY}, {1, 5, 0, 0}}), 0.9f, 2.0f},
                      EvalCase{"LinearHelper", Curve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
                      EvalCase{"ConstantHelper", Curve::Constant(4), 0.7f, 4.0f},
                      EvalCase{"EaseInOutHelper", Curve::EaseInOut(0, 0, 2, 4), 0.5f, 4.0f * 0.15625f},
                      EvalCase{"KeysAreSortedOnConstruction", Curve({{1, 1, 0, 0}, {0, 0, 0, 0}}), 0.25f,
                               0.15625f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Curve, AddKeyAndSmoothTangentsKeepItInOrderAndSmooth) {
    Curve c = Curve::Linear(0, 0, 2, 2);
    EXPECT_EQ(c.AddKey({1, 3, 0, 0}), 1u);
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].time, 1.0f);
    // The new tangent is (2 - 0) / (2 - 0) = 1. The key's own value, 3, plays no part in it and
    // must come through unchanged.
    c.SmoothTangents(1);
    EXPECT_EQ(c.keys()[1].outTangent, 1.0f) << "slope through the neighbours (0,0) and (2,2)";
    EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
}

// Curves as data fields: {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
class CurveData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTweenTypes(); }

    bool Read(const char* text, Curve& out) {
        // A new context for each read keeps the errors of an earlier one out of Errors().
        ctx = std::make_unique<ReadContext>("curves.json");
        ctx->fieldPath = "Door.curve";
        return FieldCodec<Curve>::Read(out, Json::parse(text), *ctx);
    }
    // Dereferences ctx, which is null until a test has read something.
    std::string Errors() const {
        std::string all;
        for (const auto& e : ctx->errors()) all += e + "\n";
        return all;
    }
    std::unique_ptr<ReadContext> ctx;
};

TEST_F(CurveData, KeysReadWriteAndReadBackTheSame) {
    Curve c;
    ASSERT_TRUE(Read(R"({"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 2},
                                  {"time": 1, "value": 0.5, "inTangent": -1, "outTangent": 0}]})",
                     c))
        << Errors();
    EXPECT_EQ(c, Curve({{0, 1, 0, 2}, {1, 0.5f, -1, 0}}));

    WriteContext w;
    const Json written = FieldCodec<Curve>::Write(c, w);
    EXPECT_EQ(written["keys"][0]["outTangent"], 2.0f);
    Curve again;
    ASSERT_TRUE(Read(written.dump().c_str(), again)) << Errors();
    EXPECT_EQ(again, c);
}

// Smoothing has to follow sorting. In file order the key at time 1 stands between (0,0) and (3,0),
// which would give it slope 0 instead of 1. One given tangent is enough to turn smoothing off for
// a key: the last one keeps its 5 and its absent outTangent stays 0.
TEST_F(CurveData, KeysWithoutTangentsAreSmoothedAndOutOfOrderKeysSorted) {
    Curve c;
    ASSERT_TRUE(Read(R"({"keys": [{"time": 2, "value": 2}, {"time": 0, "value": 0}, {"time": 1, "value": 3},
                                  {"time": 3, "value": 0, "inTangent": 5}]})",
                     c))
        << Errors();
    ASSERT_EQ(c.keys().size(), 4u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].outTangent, 1.0f) << "slope from (0,0) to (2,2)";
    EXPECT_EQ(c.keys()[2].inTangent, -1.5f) << "slope from (1,3) to (3,0)";
    EXPECT_EQ(c.keys()[3].inTangent, 5.0f) << "a key with a tangent keeps it";
    EXPECT_EQ(c.keys()[3].outTangent, 0.0f);
}

TEST_F(CurveData, BadCurvesAreReportedWithTheField) {
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& b : {Bad{R"([[0, 1]])", "expected an object"},
                         Bad{R"({"keys": [{"time": 0, "valeu": 1}]})", "unknown field of Keyframe"},
                         Bad{R"({"keys": [{"time": "soon"}]})", "time"},
                         Bad{R"({"keys": 3})", "expected an array"}}) {
        // A non-empty start value makes a half-finished read visible: clearing or part-filling the
        // curve before failing would break the last check.
        Curve c = Curve::Constant(7);
        EXPECT_FALSE(Read(b.text, c)) << b.text;
        EXPECT_NE(Errors().find(b.message), std::string::npos) << b.text << ":\n" << Errors();
        EXPECT_NE(Errors().find("Door.curve"), std::string::npos) << Errors();
        EXPECT_EQ(c, Curve::Constant(7)) << "a curve that failed to read must stay as it was";
    }
}

TEST_F(CurveData, TweenSettingsAreNamedInData) {
    // These start at values other than the ones read below, so a read that succeeds without
    // storing anything is caught.
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::Restart;
    RotateMode mode = RotateMode::Fast;
    // The fixture's Read handles curves only, so the context that Errors() prints is made by hand.
    ctx = std::make_unique<ReadContext>("tweens.json");
    ASSERT_TRUE(FieldCodec<Ease>::Read(ease, Json("InOutBack"), *ctx)) << Errors();
    ASSERT_TRUE(FieldCodec<LoopType>::Read(loop, Json("Yoyo"), *ctx)) << Errors();
    ASSERT_TRUE(FieldCodec<RotateMode>::Read(mode, Json("FastBeyond360"), *ctx)) << Errors();
    EXPECT_EQ(ease, Ease::InOutBack);
    EXPECT_EQ(loop, LoopType::Yoyo);
    EXPECT_EQ(mode, RotateMode::FastBeyond360);
    WriteContext w;
    EXPECT_EQ(FieldCodec<Ease>::Write(Ease::OutBounce, w), "OutBounce");
    EXPECT_FALSE(FieldCodec<Ease>::Read(ease, Json("OutBonce"), *ctx));
}

}  // namespace
}  // namespace engine::testing
