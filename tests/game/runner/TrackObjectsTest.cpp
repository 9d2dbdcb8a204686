// The track objects from their templates, run into by the mother: the finish line, hurdles,
// speed pads, side zones, knocked and tilting props and the floor buttons.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/Booster.h"
#include "game/runner/ChangeRampWidth.h"
#include "game/runner/DrunkEffect.h"
#include "game/runner/FinishLine.h"
#include "game/runner/HitableObj.h"
#include "game/runner/Hurdle.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {
namespace {

// Runs the mother into track objects built from their templates and checks what each does to her,
// the level and itself. A test opens a level of some type, places the object ahead of her on the
// lane, starts the run and steps until she is past a given z; only then does it look at the
// results. Objects are placed and configured before the run starts, so they are ready when she
// touches them. Outcomes are read from shared state such as her speed, side limits and held flag,
// the meter, the screens and the crowd's counters. The helper returns the collider whose state
// shows whether an object can still be triggered.
engine::Collider* TriggerOf(engine::GameObject* o) { return o->GetComponent<engine::Collider>(); }

TEST_F(TrackTest, TheFinishLineHandsOverOnceAndTellsTheCrowdInASnatchRun) {
    Open(LevelType::SnatchRun);
    auto* crowd = tw.Create("Crowd")->AddComponent<FakeCrowd>();
    engine::GameObject* line = Place("Track/FinishLine", {0.0f, 0.0f, 10.0f});
    Run();
    EXPECT_EQ(manager->FinishLine.get(), line) << "the controller learns where the line is";
    // Cleared here so that opening the level and starting the run do not count towards the one
    // expected at the line.
    reclaims = 0;
    ASSERT_GT(SecondsUntil([&] { return player->TempStop; }), 0.0f) << "the controller holds her for the ending";
    // She is stopped short of the line's z of 10, because the touch comes before her own position
    // gets there.
    EXPECT_NEAR(player->transform().position().z, 9.4f, 0.3f) << "at the line";
    EXPECT_FALSE(playScreen->activeSelf());
    EXPECT_EQ(reclaims, 1);
    EXPECT_EQ(crowd->finished, 1);
    EXPECT_FALSE(TriggerOf(line)->enabled());
    // Time for the interstitial to load and be reported, as ads take a moment to arrive.
    tw.RunSeconds(1.0f);
    EXPECT_EQ(AdEvents(), Strings{"Ads: interstitial Gameplay_Finish (network=primary)"}) << "the networks were never started: the primary serves";

    // Back before the line and through it again: nothing more happens.
    playScreen->SetActive(true);
    // The screen is shown again first so that a second handover would be seen hiding it, and she
    // is released by hand because the controller still holds her. The line's disabled trigger is
    // what lets her through.
    Teleport({0.0f, 0.0f, 5.0f});
    player->TempStop = false;
    ASSERT_TRUE(RunPast(12.0f)) << "not held again";
    tw.RunSeconds(1.0f);
    EXPECT_TRUE(playScreen->activeSelf());
    EXPECT_EQ(reclaims, 1);
    EXPECT_EQ(crowd->finished, 1);
    EXPECT_EQ(AdEvents().size(), 1u);
}

TEST_F(TrackTest, OutsideASnatchRunTheFinishLineLeavesTheCrowdAlone) {
    Open(LevelType::BabyRaise);
    auto* crowd = tw.Create("Crowd")->AddComponent<FakeCrowd>();
    Place("Track/FinishLine", {0.0f, 0.0f, 6.0f});
    Run();
    // The controller still takes over at the line in this level type; just the crowd's notice is
    // missing.
    ASSERT_GT(SecondsUntil([&] { return player->TempStop; }), 0.0f);
    EXPECT_EQ(crowd->finished, 0);
}

// One hurdle template in one type of level; `ends` says whether touching it ends the run.
struct HurdleCase {
    const char* what;
    const char* hurdle;
    LevelType level;
    bool ends;
};

// GoogleTest finds this overload by argument type and prints the case's description instead of its
// raw bytes.
void PrintTo(const HurdleCase& c, std::ostream* out) { *out << c.what; }

// WithParamInterface adds GetParam() to a fixture that already derives from Test, which
// TestWithParam would bring in a second time.
class HurdleTest : public TrackTest, public ::testing::WithParamInterface<HurdleCase> {};

TEST_P(HurdleTest, AStumbleTripsHerAndAKillEndsOnlyASnatchRun) {
    const HurdleCase& c = GetParam();
    Open(c.level);
    auto* crowd = tw.Create("Crowd")->AddComponent<FakeCrowd>();
    engine::GameObject* hurdle = Place(c.hurdle, {0.0f, 0.0f, 8.0f});
    // Read from the template's own setting rather than from the case, so the expectations below
    // follow what was really placed.
    const bool stumble = hurdle->GetComponent<Hurdle>()->type == HurdleType::Stumble;
    Run();
    ASSERT_TRUE(RunPast(7.0f));
    // At a speed of 10 this is enough to reach the hurdle at z 8 from z 7 and let its effects
    // show.
    tw.RunSeconds(0.5f);
    EXPECT_EQ(player->TempStop, c.ends);
    EXPECT_EQ(failScreen->activeSelf(), c.ends);
    EXPECT_EQ(crowd->stopped, c.ends ? 1 : 0);
    EXPECT_EQ(player->BabyAnim->IsTriggerSet("die"), c.ends);
    EXPECT_EQ(TriggerOf(hurdle)->enabled(), !c.ends) << "a kill hurdle that acted goes quiet";
    EXPECT_EQ(player->PrincessAnim->IsTriggerSet("Stumble"), stumble);
    // The meter stands at 0.5 when the run starts; the stumble takes a quarter off it, and a kill
    // hurdle leaves it as it was.
    EXPECT_FLOAT_EQ(Fill(), stumble ? 0.25f : 0.5f) << "the stumble hurdle's Value moves the meter";
}

INSTANTIATE_TEST_SUITE_P(
    Hurdles, HurdleTest,
    ::testing::Values(HurdleCase{"stumble", "Track/HurdleStumble", LevelType::CareerSelection, false},
                      HurdleCase{"kill in a snatch run", "Track/HurdleKill", LevelType::SnatchRun, true},
                      HurdleCase{"kill elsewhere does nothing", "Track/HurdleKill", LevelType::CareerSelection, false}));

struct PadCase {
    const char* what;
    const char* pad;
    float low, high;    // the speed she reaches within the first second
    float scrollSign;   // the stripes' direction
};

void PrintTo(const PadCase& c, std::ostream* out) { *out << c.what; }

class PadTest : public TrackTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadTest, AFastPadBoostsAndASlowOneHalvesTheSpeedWhileTheStripesScroll) {
    const PadCase& c = GetParam();
    Open(LevelType::CareerSelection);
    engine::GameObject* pad = Place(c.pad, {0.0f, 0.0f, 6.0f});
    const Booster& booster = *pad->GetComponent<Booster>();
    const engine::MeshRenderer& stripes = *booster.mat;
    Run();
    ASSERT_TRUE(RunPast(3.0f));
    // Both extremes start from her speed before the pad at z 6, so the side a pad does not touch
    // stays at 10: a fast pad gives 10 and 15, a slow one 5 and 10.
    float lowest = player->ForwordSpeed, highest = player->ForwordSpeed;
    for (int i = 0; i < 50; ++i) {
        tw.Step();
        lowest = std::min(lowest, player->ForwordSpeed);
        highest = std::max(highest, player->ForwordSpeed);
    }
    EXPECT_NEAR(lowest, c.low, 0.01f);
    EXPECT_NEAR(highest, c.high, 0.01f);
    tw.RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(player->ForwordSpeed, 10.0f) << "back to the base speed";

    // The scroll is kept on this renderer's surface, so subtracting the shared material's offset
    // leaves just what the pad has added.
    const glm::vec2 offset = stripes.surface().textureOffset - stripes.sharedMaterial().textureOffset;
    EXPECT_GT(offset.y * c.scrollSign, 0.0f);
    // Despite its name, `rainbowScale` holds the scroll accumulated so far. Its size grows with
    // game time at `rainbowSpeed`, and its sign gives the direction.
    EXPECT_NEAR(offset.y, booster.rainbowScale.y, 1e-4f);
    EXPECT_NEAR(std::abs(offset.y), booster.rainbowSpeed.y * engine::Time::time(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Pads, PadTest,
                         ::testing::Values(PadCase{"fast", "Track/BoosterFast", 10.0f, 15.0f, 1.0f},
                                           PadCase{"slow", "Track/BoosterSlow", 5.0f, 10.0f, -1.0f}));

class DrunkTest : public TrackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DrunkTest, ThePuddleTripsHerRunsItsReactionAndMakesTheViewWobbleWhenDrunk) {
    const bool drunk = GetParam();
    Open(LevelType::CareerSelection);
    engine::GameObject* puddle = Place("Track/DrunkPuddle", {0.0f, 0.0f, 8.0f});
    auto& trigger = *puddle->GetComponent<DrunkEffect>();
    trigger.drunk = drunk;
    int reactions = 0;
    // The listener is added before the run starts, so the count covers the whole pass and would
    // show a reaction that fired twice.
    trigger.OnPlayerHit.AddListener([&] { ++reactions; });
    Run();
    ASSERT_TRUE(RunPast(8.0f));
    // Both kinds of puddle trip her and run the reaction; the `drunk` flag decides just whether
    // the level controller's sequence follows.
    EXPECT_EQ(reactions, 1);
    EXPECT_TRUE(player->PrincessAnim->IsTriggerSet("Stumble"));
    EXPECT_EQ(player->PrincessAnim->IsTriggerSet("Drunk"), drunk) << "the level controller's drunk sequence";
    EXPECT_FALSE(player->TempStop) << "she runs on";
}

INSTANTIATE_TEST_SUITE_P(Puddles, DrunkTest, ::testing::Bool());

TEST_F(TrackTest, TwoOverlappingTriggersOfASideZoneKeepHerNarrowedUntilSheLeavesBoth) {
    Open(LevelType::CareerSelection);
    // The triggers overlap from z 11 to 13. The zone counts how many she is in and gives the full
    // width back when that count reaches 0, so leaving the first one must not widen her lane
    // early.
    engine::GameObject* zone = Place("Track/SideZone", {0.0f, 0.0f, 12.0f});  // triggers over z 5 … 13 and 11 … 19
    const ChangeRampWidth& side = *zone->GetComponent<ChangeRampWidth>();
    Run();
    ASSERT_TRUE(RunPast(6.0f));
    EXPECT_EQ(side.Count, 1);
    EXPECT_EQ(side.RampSide, PathSide_Enum::Right) << "entered at x 0";
    EXPECT_EQ(player->minWidth, 0.5f);
    EXPECT_EQ(player->maxWidth, 2.0f);
    // The limits are set on entry, but she is still at x 0; the following step moves her to the
    // new minimum of 0.5.
    tw.Step();
    EXPECT_FLOAT_EQ(player->transform().position().x, 0.5f) << "held to the right side";
    ASSERT_TRUE(RunPast(12.0f));
    EXPECT_EQ(side.Count, 2);
    ASSERT_TRUE(RunPast(14.5f));
    EXPECT_EQ(side.Count, 1) << "left the first trigger";
    EXPECT_EQ(player->minWidth, 0.5f) << "still narrowed";
    ASSERT_TRUE(RunPast(20.5f));
    EXPECT_EQ(side.Count, 0);
    EXPECT_EQ(player->minWidth, -3.0f);
    EXPECT_EQ(player->maxWidth, 3.0f);
}

// `side` matters for custom zones alone; a plain zone picks the side from her x on entry and
// ignores it, which is why the plain cases can pass Mid.
struct ZoneCase {
    const char* what;
    float x;
    bool custom;
    PathSide_Enum side;
    float min, max;
};

void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.what; }

class ZoneTest : public TrackTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTest, AZoneChoosesItsLimitsFromWhereSheEntersOrFromItsSettings) {
    const ZoneCase& c = GetParam();
    Open(LevelType::CareerSelection, {c.x, 0.0f, 0.0f});
    engine::GameObject* zone = Place("Track/SideZone", {0.0f, 0.0f, 12.0f});
    auto& side = *zone->GetComponent<ChangeRampWidth>();
    // The custom limits are set in every case, yet they apply just to the custom Left one. It
    // enters at x 1, on the right, and still gets -2.5 to -1, so the setting outranks her
    // position; custom Mid takes -1.8 to 1.8 instead.
    side.custom = c.custom;
    side.RampSide = c.side;
    side.customMin = -2.5f;
    side.customMax = -1.0f;
    Run();
    ASSERT_TRUE(RunPast(6.0f));
    EXPECT_EQ(player->minWidth, c.min);
    EXPECT_EQ(player->maxWidth, c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneTest,
    ::testing::Values(ZoneCase{"plain, entered on the left", -1.0f, false, PathSide_Enum::Mid, -2.0f, -0.5f},
                      ZoneCase{"plain, entered just right of the centre", 0.1f, false, PathSide_Enum::Mid, 0.5f, 2.0f},
                      ZoneCase{"custom side", 1.0f, true, PathSide_Enum::Left, -2.5f, -1.0f},
                      ZoneCase{"custom middle keeps the stored limits", 1.0f, true, PathSide_Enum::Mid, -1.8f, 1.8f}));

TEST_F(TrackTest, AKnockedPropTurnsSolidFliesForwardAndGoes) {
    Open(LevelType::CareerSelection);
    engine::GameObject* crate = Place("Track/Crate", {0.0f, 0.0f, 6.0f});
    Run();
    ASSERT_TRUE(RunPast(6.0f));
    // Until the touch the crate is a trigger she can run through; turning solid and no longer
    // kinematic is what lets physics carry it off.
    EXPECT_FALSE(TriggerOf(crate)->isTrigger());
    const engine::Rigidbody* body = crate->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    // The two waits bracket the 2 s life after the touch: still shown after about 1 s, hidden
    // after about 2.1 s.
    tw.RunSeconds(1.0f);
    EXPECT_GT(crate->transform().position().z, 6.5f);
    EXPECT_TRUE(crate->activeSelf());
    tw.RunSeconds(1.1f);
    EXPECT_FALSE(crate->activeSelf()) << "hidden 2 s after the touch";
}

TEST_F(TrackTest, ABrushedPropTiltsAwayFromHer) {
    Open(LevelType::CareerSelection);
    // Placed 0.8 to her right, near enough to be brushed. The heading of 40 is there so that a
    // tilt which reset the turn would be noticed.
    engine::GameObject* tree = Place("Track/Tree", {0.8f, 0.0f, 8.0f});
    tree->transform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    Run();
    ASSERT_TRUE(RunPast(8.0f));
    const HitableObj& prop = *tree->GetComponent<HitableObj>();
    ASSERT_GT(prop.hitDirection.x, 0.0f) << "she passes on its left";
    // The tilt sizes are drawn per prop, so the test checks their range of 5 to 9 degrees and then
    // computes the target from the values drawn.
    for (int tilt : {prop.tiltX, prop.tiltZ}) {
        EXPECT_GE(tilt, 5);
        EXPECT_LE(tilt, 9);
    }
    // Each axis is the negated hit direction times its tilt: a direction x of 0.5 with a tilt of 8
    // would give -4 degrees.
    EXPECT_NEAR(prop.targetRotation.x, -prop.hitDirection.x * static_cast<float>(prop.tiltX), 1e-4f);
    EXPECT_NEAR(prop.targetRotation.y, 40.0f, 1e-3f) << "its heading is kept";
    EXPECT_NEAR(prop.targetRotation.z, -prop.hitDirection.z * static_cast<float>(prop.tiltZ), 1e-4f);
    tw.RunSeconds(0.6f);
    const glm::quat target = engine::EulerToQuat(prop.targetRotation);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // they match; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(tree->transform().rotation(), target)), 1.0f, 1e-5f) << "its ease ends on the tilt";
}

TEST_F(TrackTest, TheGloveButtonSinksThenPunchesTheGloveOutOnItsSpring) {
    Open(LevelType::CareerSelection);
    engine::GameObject* root = Place("Track/GloveButton", {0.0f, 0.0f, 8.0f});
    engine::GameObject& button = root->transform().Find("Button")->gameObject();
    engine::GameObject& glove = root->transform().Find("Glove Arm/Glove")->gameObject();
    engine::GameObject& spring = root->transform().Find("Glove Arm/Spring")->gameObject();
    // Taken before the run, as the resting place the glove must still hold while the button sinks.
    const float gloveX = glove.transform().position().x;
    Run();
    ASSERT_TRUE(RunPast(7.0f));
    // The steps run one after the other: 0.2 s after she passes z 7 the button is on its way down,
    // and 0.7 s later it rests at -0.8 with the glove and spring fully out.
    tw.RunSeconds(0.2f);
    EXPECT_LT(button.transform().localPosition().y, 0.0f) << "sinking";
    EXPECT_FLOAT_EQ(glove.transform().position().x, gloveX) << "the glove waits for the button";
    tw.RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(button.transform().localPosition().y, -0.8f);
    EXPECT_NEAR(glove.transform().position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(spring.transform().localScale().z, 13.0f, 1e-4f);
    EXPECT_NEAR(spring.transform().localScale().x, 1.0f, 1e-6f) << "only the spring's length changes";
}

TEST_F(TrackTest, TheGateButtonSwingsBothWingsOpen) {
    Open(LevelType::CareerSelection);
    engine::GameObject* root = Place("Track/GateButton", {0.0f, 0.0f, 8.0f});
    Run();
    ASSERT_TRUE(RunPast(7.0f));
    // Long enough for the swing to finish, since the check below compares with the final rotation.
    tw.RunSeconds(1.5f);
    // Both wings end on the same world rotation, so one target serves for the two of them.
    const glm::quat open = engine::EulerToQuat({-90.0f, 0.0f, -180.0f});
    for (const char* wing : {"Gate/Wing Left", "Gate/Wing Right"}) {
        const engine::Transform& w = *root->transform().Find(wing);
        EXPECT_NEAR(std::abs(glm::dot(w.rotation(), open)), 1.0f, 1e-5f) << wing;
    }
}

}  // namespace
}  // namespace game::testing
