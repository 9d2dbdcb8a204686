// The smoothed paths the endings follow, the Bézier helpers under them, and the sky setter.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameData.h"
#include "game/runner/Bezier.h"
#include "game/runner/ExtraPath.h"
#include "game/runner/MultiEnv.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float within = 1e-4f) { return glm::distance(a, b) <= within; }

// The control point is found by dropping the middle onto the line and going twice as far out from
// that foot. For the middle (2, 1, 0) the foot is (2, 0, 0), so the control is (2, 2, 0).
TEST(BezierTest, TheControlPointDoublesTheMiddlesOffsetFromTheLine) {
    EXPECT_TRUE(Near(Bezier::Control({0, 0, 0}, {4, 0, 0}, {2, 1, 0}), {2, 2, 0}));
    EXPECT_TRUE(Near(Bezier::Control({0, 0, 0}, {4, 0, 0}, {1, 0, 3}), {1, 0, 6})) << "measured square to the line";
    EXPECT_TRUE(Near(Bezier::Control({1, 1, 1}, {1, 1, 1}, {2, 2, 2}), {2, 2, 2})) << "no line: the middle itself";
    const glm::vec3 from(0, 0, 0), to(4, 0, 0), mid(2, 1, 0);
    // At 0.5 a quadratic curve weighs its ends by a quarter each and its control by a half: x =
    // 0.5 * 2 + 0.25 * 4 = 2 and y = 0.5 * 2 = 1. That is why the offset has to be doubled.
    EXPECT_TRUE(Near(Bezier::Curve(from, Bezier::Control(from, to, mid), to, 0.5f), mid)) << "the curve meets the middle";
    EXPECT_TRUE(Near(Bezier::Curve(from, mid, to, 0.0f), from));
    EXPECT_TRUE(Near(Bezier::Curve(from, mid, to, 1.0f), to));
}

TEST(BezierTest, TheSlerpTurnsTheDirectionAndBlendsTheLength) {
    // The length blends on its own, (2 + 4) / 2 = 3, while the direction turns 45 degrees. A
    // straight blend would give (1, 0, 2), with neither that length nor that direction.
    const glm::vec3 half = Bezier::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(glm::length(half), 3.0f, 1e-4f);
    EXPECT_NEAR(half.x, half.z, 1e-4f) << "halfway round";
    EXPECT_TRUE(Near(Bezier::Slerp({0, 0, 0}, {2, 0, 0}, 0.5f), {1, 0, 0})) << "from the origin it is a straight blend";
    // Opposite vectors leave the turning plane open, so only the length and the zero x are
    // checked, not which side the turn takes.
    const glm::vec3 opposite = Bezier::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(opposite), 1.0f, 1e-4f);
    EXPECT_NEAR(opposite.x, 0.0f, 1e-4f) << "opposite directions turn a quarter either way";
}

// The point count is one over the step, rounded up: a step of 0.3 samples at 0, 0.3, 0.6 and 0.9,
// which makes 4. A step of 0 must still end, with one point per segment.
struct DetailCase {
    float curveDetail;
    std::size_t perSegment;
};

TEST(ExtraPathTest, EachSegmentOfTheClosedLoopGivesOneOverCurveDetailPoints) {
    const std::vector<glm::vec3> triangle = {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}};
    for (const DetailCase& c : {DetailCase{0.2f, 5}, DetailCase{0.3f, 4}, DetailCase{1.0f, 1}, DetailCase{0.0f, 1}}) {
        SCOPED_TRACE(c.curveDetail);
        engine::testing::TestWorld tw;
        auto* path = tw.Create("Path")->AddComponent<ExtraPath>();
        path->curveDetail = c.curveDetail;
        const std::vector<glm::vec3> smooth = path->GetEdgePoints(triangle);
        // Three points give three segments, not two, because the last one leads back to the first.
        // Each segment leaves out its end, which the next one supplies as its start.
        ASSERT_EQ(smooth.size(), triangle.size() * c.perSegment);
        for (std::size_t i = 0; i < triangle.size(); ++i)
            EXPECT_TRUE(Near(smooth[i * c.perSegment], triangle[i])) << "each segment starts at its point";
    }
}

TEST(ExtraPathTest, TheSmoothedLoopBulgesAlongTheCircleItsPointsLieOn) {
    engine::testing::TestWorld tw;
    auto* path = tw.Create("Path")->AddComponent<ExtraPath>();
    const std::vector<glm::vec3> smooth = path->GetEdgePoints({{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}});
    // The step is left at its default here, and 15 points over three segments means five each.
    // Index 0 is the corner itself and lies on the chord, so the loop below starts at 1.
    ASSERT_EQ(smooth.size(), 15u);
    // The first segment's samples run out towards the circle of radius 5, beyond the straight chord.
    for (std::size_t k = 1; k < 5; ++k) {
        const glm::vec3& p = smooth[k];
        EXPECT_GT(p.x + p.z, 5.0f) << k;  // the chord from (5,0,0) to (0,0,5) is x + z = 5
    }
    // The closing segment runs back from the last point towards the first.
    EXPECT_TRUE(Near(smooth[10], {-5, 0, 0}));
    // Index 14 is the last sample of the closing segment, at 0.8 of the way from x = -5 to x = 5.
    // It is past the middle but short of the first point, which is not repeated.
    EXPECT_LT(smooth[14].x, 5.0f);
    EXPECT_GT(smooth[14].x, 0.0f);
}

TEST(ExtraPathTest, ItsPointsAreItsChildrenWhenNoneAreGivenAndBakingStoresTheLoop) {
    engine::testing::TestWorld tw;
    engine::GameObject* o = tw.Create("Path");
    o->transform().SetPosition({0, 0, 10});
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(2, 0, 3), glm::vec3(-2, 0, 6)}) {
        engine::GameObject* point = tw.Create("Point");
        point->transform().SetParent(&o->transform(), false);
        point->transform().SetLocalPosition(p);
    }
    // The component goes on after the children are in place, because it collects them as it is
    // added: points is checked right away, with no frame in between.
    auto* path = o->AddComponent<ExtraPath>();
    ASSERT_EQ(path->points.size(), 3u);
    EXPECT_TRUE(Near(path->PointPositions()[1], {2, 0, 13})) << "world positions";
    path->BakeSmoothPoints();
    EXPECT_EQ(path->SmoothPoints.size(), 15u);
    // With five samples per segment, index 5 opens the second segment, so it is the second child:
    // (2, 0, 3) moved by the parent's z of 10.
    EXPECT_TRUE(Near(path->SmoothPoints[5], {2, 0, 13}));
}

class SkyTest : public TrackTest {
protected:
    MultiEnv* PlaceSkies() {
        engine::GameObject* o = Place("Track/Skies", glm::vec3(0.0f));
        // The sky is read only after a frame has run, so the setter has had its start. The level
        // number, the device and the template's flags must therefore be set before this call.
        tw.Step();
        return o ? o->GetComponent<MultiEnv>() : nullptr;
    }
    engine::RenderSettings& settings() { return world().Module<engine::RenderSystem>().settings; }
    // The sky material's ramp shows sky `index`, and the fog takes its horizon colour.
    void ExpectSky(const MultiEnv& env, int index) {
        const engine::ColorGradient& sky = env.skys[static_cast<std::size_t>(index)];
        ASSERT_TRUE(env.SkyMat && env.SkyMat->rampTexture);
        const engine::Texture& ramp = *env.SkyMat->rampTexture;
        EXPECT_EQ(ramp.width(), 128);
        EXPECT_EQ(ramp.height(), 2);
        for (int column : {0, 64, 127})
            for (int row : {0, 1}) {
                // Columns are sampled at column / 128, so the last one shows the gradient at 127 /
                // 128, just short of its end. Both rows carry the same colours.
                const glm::vec4 want = sky.Evaluate(static_cast<float>(column) / 128.0f);
                const glm::vec4 got = ramp.GetPixel(column, row);
                EXPECT_LT(glm::distance(got, want), 0.01f) << "column " << column << " row " << row;
            }
        EXPECT_EQ(settings().fogColor, sky.Evaluate(0.45f));
        EXPECT_EQ(settings().skybox, env.SkyMat);
    }
};

TEST_F(SkyTest, TheSkyFollowsTheLevelNumberAmongItsSkies) {
    // Modulo 4 these levels give skies 0, 3, 2 and 1, so each of the four is shown once.
    for (int level : {0, 3, 6, 9}) {
        SCOPED_TRACE(level);
        GameData::SetVisibleLevelId(level);
        MultiEnv* env = PlaceSkies();
        ASSERT_NE(env, nullptr);
        ASSERT_EQ(env->skys.size(), 4u);
        ExpectSky(*env, level % 4);  // level 6 of four skies: sky 2
        EXPECT_TRUE(settings().fog);
        // Destroy takes effect with the following step, so the old setter is gone before the next
        // level places its own.
        engine::Destroy(&env->gameObject());
        tw.Step();
    }
}

TEST_F(SkyTest, SmallDevicesGetNoFog) {
    platform().systemInfo() = engine::SystemInfo::Fixed(2048);
    PlaceSkies();
    EXPECT_FALSE(settings().fog);
}

TEST_F(SkyTest, AFixedSkySetterLogsItsChoiceAndShowsTheSunOrTheStars) {
    // Level 1 would pick sky 1 if the level still decided. Finding sky 0 below shows that the
    // number is ignored once CanAutoSet is off.
    GameData::SetVisibleLevelId(1);
    engine::GameObject* original = engine::Resources::LoadTemplate("Track/Skies");
    ASSERT_NE(original, nullptr);
    original->GetComponent<MultiEnv>()->CanAutoSet = false;  // a template changed at run time changes later copies
    original->GetComponent<MultiEnv>()->setatStart = true;
    MultiEnv* env = PlaceSkies();
    ASSERT_NE(env, nullptr);
    ExpectSky(*env, 0);
    EXPECT_TRUE(log.Contains("Sky Index: 0"));
    EXPECT_TRUE(env->Sparkle->activeSelf());
    EXPECT_FALSE(env->Sun->activeSelf());
    env->Set(3);
    ExpectSky(*env, 3);
    EXPECT_TRUE(env->Sun->activeSelf());
    EXPECT_FALSE(env->Sparkle->activeSelf());

    // Valid indices run from 0 to 3. An index of 4 is logged and changes nothing, so the ramp and
    // fog of sky 3 have to remain.
    env->Set(4);
    EXPECT_TRUE(log.Contains("no sky 4 among 4"));
    ExpectSky(*env, 3);
}

}  // namespace
}  // namespace game::testing
