// The stairs ending: the climb, where it stops for each level kind, the break and the walk to the
// door, the top, the spin and the final scenes.
#include "game/core/GameData.h"
#include "tests/game/endings/stairs/StairsFixture.h"

namespace game::testing {
namespace {

// Starting the climb has to unparent the holder without moving it in the world. With the mother at
// (0, 0, 100) and a local offset of 0.5 the holder stands at (0, 0, 100.5); a detach that kept the
// local position would drop it at (0, 0, 0.5) instead.
TEST_F(StairsTest, TheClimbTakesTheChildOffTheMotherAndUpThePath) {
    Open();
    const glm::vec3 start = holder->transform().position();
    Climb();
    EXPECT_EQ(holder->transform().parent(), nullptr) << "the holder leaves the mother";
    EXPECT_TRUE(Near(holder->transform().position(), start)) << "keeping where it stood";
    EXPECT_EQ(follow->Target.get(), holder) << "the camera follows the child";
    EXPECT_TRUE(Took(baby, "Walk"));
    tw.RunSeconds(1.0f);
    EXPECT_GT(holder->transform().position().y, 0.5f) << "climbing";
    EXPECT_TRUE(player->transform().position().z == 100.0f) << "the mother stays at the finish line";
}

// One level setup and the point where it should break. Baby-raise levels are decided by the
// costume and the others by the fill, and several rows give the unused value a contrary reading:
// CostumeBad has a fill of 0.95, which would reach the top if the meter were read.
struct StopCase {
    const char* name;
    LevelType type;
    int costume;
    float fill;
    int breaksAfter;  // 0: reaches the top
};

class WhereTheClimbStops : public StairsTest, public ::testing::WithParamInterface<StopCase> {};

// Runs the climb to its outcome and checks either the top or the break. The index alone can't tell
// them apart: a break at the third point and a climb to the top both leave evolutionIndex at 3,
// because the fourth point shows the ending screen without counting.
TEST_P(WhereTheClimbStops, ByTheCostumeOrTheMeter) {
    const StopCase& c = GetParam();
    Open({c.type, c.costume, c.fill});
    ClimbToTheEnd();
    // Holds the cues of the whole climb, since Open emptied them last. The chimes of the points
    // are in there too, so the fanfare is searched for rather than compared with a full list.
    const Strings cues = TakeCues();
    const bool upgradeSound = std::find(cues.begin(), cues.end(), "sound Upgrade") != cues.end();
    if (c.breaksAfter == 0) {
        EXPECT_EQ(ending->evolutionIndex, 3);
        EXPECT_TRUE(endingScreen->activeSelf()) << "the top shows the ending screen";
        EXPECT_TRUE(endingCam->activeSelf());
        EXPECT_TRUE(lastPart->activeSelf());
        // The fourth point stands at z = 125 and the path ends at z = 128, so the tween still has
        // ground to cover when the ending screen appears.
        EXPECT_TRUE(ending->pathTween.IsPlaying()) << "the climb runs on to its end";
        EXPECT_FALSE(upgradeSound);
        return;
    }
    EXPECT_EQ(ending->evolutionIndex, c.breaksAfter);
    EXPECT_FALSE(endingScreen->activeSelf());
    EXPECT_FALSE(ending->pathTween.IsPlaying()) << "the child stops where it is";
    EXPECT_TRUE(ending->pathTween.IsActive()) << "paused, not killed";
    // Partners are stored from 0 and floors count from 1: a break after point 2 shows girls[1] and
    // leaves girls[0] and girls[2] hidden.
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(girls[g]->gameObject().activeSelf(), g == c.breaksAfter - 1) << "partner " << g;
    EXPECT_FALSE(lastPart->activeSelf());
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(upgradeSound, c.type != LevelType::BabyRaise) << "the meter kinds mark the break with a fanfare";
    // A paused tween stays active, so IsActive can't prove that the child stands still. Comparing
    // positions 20 frames apart does.
    const glm::vec3 stopped = holder->transform().position();
    tw.RunSeconds(0.4f);
    EXPECT_TRUE(Near(holder->transform().position(), stopped));
}

// The rows hold the borders from both sides: a fill of 0.2 still breaks at the first point while
// 0.24 gets to the second, and 0.9 breaks at the third while 0.91 reaches the top.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WhereTheClimbStops,
    ::testing::Values(StopCase{"CostumeBad", LevelType::BabyRaise, 1, 0.95f, 1},
                      StopCase{"CostumeNeutral", LevelType::BabyRaise, 2, 0.95f, 2},
                      StopCase{"CostumeGood", LevelType::BabyRaise, 3, 0.95f, 3},
                      StopCase{"CostumeAngelWithAnEmptyMeter", LevelType::BabyRaise, 4, 0.0f, 0},
                      StopCase{"FillAtTheFirstThreshold", LevelType::SnatchRun, 4, 0.2f, 1},
                      StopCase{"FillJustAboveTheFirst", LevelType::SnatchRun, 4, 0.24f, 2},
                      StopCase{"FillBelowTheSecond", LevelType::BabyMakeOver, 0, 0.56f, 2},
                      StopCase{"FillExactlyNinetenths", LevelType::BabyMakeOver, 0, 0.9f, 3},
                      StopCase{"FillAboveNinetenths", LevelType::SnatchRun, 0, 0.91f, 0},
                      StopCase{"CareerFillAboveNinetenths", LevelType::CareerSelection, 0, 0.91f, 0}),
    [](const auto& c) { return std::string(c.param.name); });

// Costume 4 carries a baby-raise level past all the points, so every stage gets its turn; the fill
// of 0.5 plays no part. At point k + 1 the shown list must be exactly {k}, which also proves that
// the previous figure was hidden.
TEST_F(StairsTest, EachPointShowsTheNextStageAlone) {
    Open({LevelType::BabyRaise, 4, 0.5f});
    Climb();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "point " << k + 1);
        PassNextPoint();
        EXPECT_EQ(ShownFigures(), std::vector<int>{k});
        EXPECT_FALSE(baby->gameObject().activeSelf()) << "the run's baby has grown";
        EXPECT_TRUE(Took(figures[k], "Walk"));
        EXPECT_EQ(TakeCues(), (Strings{"sound Pick3", "particle Poof"}));
    }
    PassNextPoint();
    EXPECT_EQ(ShownFigures(), std::vector<int>{3}) << "the grown-up at the top";
    EXPECT_TRUE(Took(figures[3], "Idle"));
    EXPECT_EQ(TakeCues(), Strings{"particle Poof"}) << "the top puffs without a chime";
    // The grown-up's final scale and height are read 1.1 s after the point, not at the moment the
    // figure appears.
    tw.RunSeconds(1.1f);
    EXPECT_TRUE(Near(figures[3]->transform().localScale(), glm::vec3(0.7f)));
    EXPECT_NEAR(figures[3]->transform().localPosition().y, -0.074f, 1e-4f);
}

// Here the fill of 0.95 lets the child through and the costume is ignored. The index still counts
// 1, 2, 3, so the points do report; it is just the swap of figures that is left out, and the run's
// baby stays visible.
TEST_F(StairsTest, ACareerLevelNeverShowsOrHidesFiguresButStillPuffsAndChimes) {
    Open({LevelType::CareerSelection, 0, 0.95f});
    Climb();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "point " << k + 1);
        PassNextPoint();
        EXPECT_EQ(ending->evolutionIndex, k + 1);
        EXPECT_TRUE(ShownFigures().empty());
        EXPECT_TRUE(baby->gameObject().activeSelf());
        EXPECT_FALSE(Took(figures[k], "Walk"));
        EXPECT_EQ(TakeCues(), (Strings{"sound Pick3", "particle Poof"}));
    }
    PassNextPoint();
    EXPECT_TRUE(endingScreen->activeSelf());
    EXPECT_TRUE(ShownFigures().empty());
}

// Moves a separate trigger body through the first point while the climb hasn't started, so the
// child's own holder, waiting at z = 100.5, can't touch the point at z = 107.25.
TEST_F(StairsTest, AStairPointIgnoresOtherContactsAndReportsOnce) {
    Open();
    engine::GameObject* stranger = tw.Create("Stranger");
    stranger->transform().SetPosition({0.0f, -5.0f, 0.0f});
    stranger->AddComponent<engine::Rigidbody>()->isKinematic = true;
    stranger->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    tw.Step();
    for (const char* tag : {"Player", "Princess"}) {
        stranger->SetTag(tag);
        stranger->transform().SetPosition(points[0]->transform().position());
        // Two frames inside the point and two frames back at y = -5 make each visit a fresh
        // contact. Without the way out, the next tag would be tried on a contact that had already
        // begun.
        tw.Step(2);
        stranger->transform().SetPosition({0.0f, -5.0f, 0.0f});
        tw.Step(2);
        EXPECT_EQ(ending->evolutionIndex, 0) << tag;
        EXPECT_TRUE(points[0]->boxCollider->enabled()) << tag << " leaves the point armed";
    }
    stranger->SetTag("Evolution");
    // The second pass is what tests the single report. The first one raises the index to 1 and
    // switches the collider off, so a second visit must not make it 2.
    for (int pass = 0; pass < 2; ++pass) {
        stranger->transform().SetPosition(points[0]->transform().position());
        tw.Step(2);
        stranger->transform().SetPosition({0.0f, -5.0f, 0.0f});
        tw.Step(2);
    }
    EXPECT_EQ(ending->evolutionIndex, 1) << "the point reports once";
    EXPECT_FALSE(points[0]->boxCollider->enabled());
}

TEST_F(StairsTest, ABrideLevelLetsTheClimbingChildPass) {
    Open({LevelType::BrideMakeOver, 4, 0.5f});
    Climb();
    // Runs 0.2 s beyond the full climb time, so the holder has gone by all four points before the
    // index and the colliders are checked.
    tw.RunSeconds(StairsEnding::kClimbSeconds + 0.2f);
    EXPECT_EQ(ending->evolutionIndex, 0);
    for (StairPoint* point : points) EXPECT_TRUE(point->boxCollider->enabled());
}

// --- the break ---

TEST_F(StairsTest, AfterABreakThePartnerJoinsAndThePairWalksThroughTheDoor) {
    // Costume 2 breaks the climb at the second point, so the walker is figures[1], the partner
    // girls[1] and the ramp height 3.2, the second entry of DoorYPos. The waits below add up from
    // the moment of the break: 0.5, 2.55, 3.55, 6.55 and 13.65 s.
    Open({LevelType::BabyRaise, 2, 0.5f});
    ClimbToTheEnd();
    ASSERT_EQ(ending->evolutionIndex, 2);
    engine::Animator* walker = figures[1];
    engine::Animator* partner = girls[1];
    const glm::vec3 stoppedAt = walker->transform().position();
    EXPECT_NEAR(doorRamp->transform().localPosition().y, 3.2f, 1e-5f) << "the ramp moves to floor 2 at once";

    tw.RunSeconds(0.5f);
    EXPECT_TRUE(Took(walker, "Idle"));
    EXPECT_TRUE(Took(partner, "Walk"));
    EXPECT_TRUE(Near(ending->lastBabyPos, stoppedAt));
    // The partner was placed at x = -2 and comes to x = -0.3, at the height and depth where the
    // child stopped. The child itself hasn't moved sideways yet.
    tw.RunSeconds(2.05f);
    EXPECT_TRUE(Near(partner->transform().position(), {-0.3f, stoppedAt.y, stoppedAt.z}));
    EXPECT_TRUE(Took(partner, "Idle"));
    EXPECT_EQ(GameData::Coins(), 0) << "no coins before the door walk";

    tw.RunSeconds(1.0f);
    EXPECT_EQ(GameData::Coins(), kReward) << "the level completes as the door walk starts";
    EXPECT_EQ(coins->bursts, 1);
    EXPECT_EQ(follow->Target.get(), &walker->gameObject());
    EXPECT_TRUE(Took(walker, "Walk"));
    EXPECT_TRUE(Took(partner, "Walk"));
    EXPECT_EQ(partner->transform().parent(), &walker->transform()) << "the partner walks along";
    EXPECT_FALSE(Took(door, "Open"));

    tw.RunSeconds(3.0f);
    EXPECT_TRUE(Took(door, "Open")) << "the door opens three seconds into the walk";
    tw.RunSeconds(7.1f);
    // The target is derived from where the ramp stands now: the walker ends 10 units beyond it in
    // z, at x = 0.3, still at the height of the break.
    const float doorZ = doorRamp->transform().position().z;
    EXPECT_TRUE(Near(walker->transform().position(), {0.3f, stoppedAt.y, doorZ + 10.0f}));
    EXPECT_EQ(GameData::Coins(), kReward) << "paid once";
}

// --- the spin ---

TEST_F(StairsTest, OneTapAfterEnableSpinDecidesAndLaterTapsDoNothing) {
    Open();
    ClimbToTheEnd();
    // The ending screen is up but EnableSpin hasn't run, so this tap must leave the ending camera
    // and the swinging arrow as they were.
    Tap();
    EXPECT_FALSE(spin->gameObject().activeSelf()) << "a tap before the spin is offered does nothing";
    EXPECT_TRUE(endingCam->activeSelf());
    EXPECT_TRUE(swing->enabled());

    ending->EnableSpin();
    EXPECT_TRUE(spin->gameObject().activeSelf());
    EXPECT_TRUE(ending->canSpin);
    tw.RunSeconds(0.3f);
    const float before = spin->arrow->transform().localEulerAngles().z;
    tw.RunSeconds(0.1f);
    EXPECT_NE(spin->arrow->transform().localEulerAngles().z, before) << "the arrow swings";

    Tap();
    EXPECT_FALSE(ending->canSpin);
    EXPECT_FALSE(swing->enabled()) << "the tap freezes the arrow";
    // Taking the angle after the tap gives the value the choice was based on, since the arrow has
    // stopped by then.
    const float frozen = spin->arrow->transform().localEulerAngles().z;
    EXPECT_FALSE(endingCam->activeSelf());
    EXPECT_EQ(rig->LookAt.get(), holder);
    EXPECT_FALSE(spin->gameObject().activeSelf()) << "the panel goes a frame later";
    EXPECT_TRUE(Took(figures[3], "Walk"));

    const int multiplier = EndingSpin::MultiplierAt(frozen);
    // Turns the arrow to a sector with another result, so a second tap that decided again would
    // show: after a 3 it points at 60 degrees, which means 2, and otherwise at 30 degrees, which
    // means 3. With a first result of 5, neither kiss nor dance may fire.
    spin->arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, multiplier == 3 ? 60.0f : 30.0f});
    Tap();
    EXPECT_FALSE(Took(figures[3], "Walk")) << "a second tap starts nothing";
    tw.RunSeconds(5.2f);
    const bool billionaire = Took(figures[3], "kiss");
    const bool dance = Took(figures[3], "dance");
    EXPECT_EQ(billionaire, multiplier == 3);
    EXPECT_EQ(dance, multiplier == 2);
}

struct SectorCase {
    float angle;
    int multiplier;
};

TEST(EndingSpinSectors, TheArrowAngleGivesTheMultiplierWithBordersInTheFiveSector) {
    engine::testing::TestWorld tw;
    engine::GameObject* arrow = tw.Create("Arrow");
    auto* panel = tw.Create("Spin")->AddComponent<EndingSpin>();
    panel->arrow = arrow;
    // A border belongs to the five sector: 52.5 gives 3, 53 gives 5 and 53.5 gives 2. Negative
    // angles must act like their positive equals: -30 is 330, inside the sector of 3, and -60 is
    // 300, which gives 2.
    const SectorCase cases[] = {{53.0f, 5},  {53.5f, 2},  {52.5f, 3},  {23.0f, 5},   {23.5f, 3},  {0.0f, 5},
                                {89.9f, 2},  {90.0f, 5},  {180.0f, 5}, {285.0f, 5},  {290.0f, 2}, {304.0f, 5},
                                {304.5f, 3}, {334.5f, 3}, {335.0f, 5}, {359.0f, 5},  {-30.0f, 3}, {-60.0f, 2}};
    for (const SectorCase& c : cases) {
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, c.angle});
        EXPECT_EQ(panel->Multiplier(), c.multiplier) << "arrow at " << c.angle << " degrees";
    }
}

// One arrow angle and the scene it leads to. Rows with completesAfterFourSeconds set pay out by
// themselves; the others end at the bed and wait for the player to choose an action.
struct SceneCase {
    const char* name;
    float angle;
    const char* grownUpTrigger;  // fired on arrival
    bool richKiss;
    bool completesAfterFourSeconds;
};

class FinalScenes : public StairsTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(FinalScenes, TheSpinPicksTheWalkAndWhatHappensOnArrival) {
    const SceneCase& c = GetParam();
    Open();
    SpinReady(c.angle);
    Tap();
    // Forgets the walk trigger fired by the tap. The bed rows expect "Walk" to be fired again on
    // arrival, and a leftover one would make the check at 4.9 s fail.
    Took(figures[3], "Walk");
    TakeCues();
    tw.RunSeconds(4.9f);
    EXPECT_FALSE(Took(figures[3], c.grownUpTrigger)) << "still walking";
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(Took(figures[3], c.grownUpTrigger));
    EXPECT_EQ(Took(richGirl, "kiss"), c.richKiss);
    EXPECT_EQ(TakeCues(), c.richKiss ? Strings{"particle HeartStream"} : Strings{});
    if (c.completesAfterFourSeconds) {
        // Arrival falls between 4.9 and 5.1 s, so coins due four seconds later must be missing at
        // 8.9 s and present at 9.2 s.
        tw.RunSeconds(3.8f);
        EXPECT_EQ(GameData::Coins(), 0);
        tw.RunSeconds(0.3f);
        EXPECT_EQ(GameData::Coins(), kReward);
        return;
    }
    EXPECT_FALSE(actionPanel->activeSelf());
    tw.RunSeconds(1.1f);
    // The bed walk's path ends at (3, 8, 130), while the bed spot is at (3, 8.5, 131). The extra
    // 1.1 s covers this last move.
    EXPECT_TRUE(Near(holder->transform().position(), bed->transform().position()));
    EXPECT_TRUE(Took(figures[3], "Idle"));
    EXPECT_TRUE(actionPanel->activeSelf()) << "the bed scene offers its actions";
    tw.RunSeconds(5.0f);
    EXPECT_EQ(GameData::Coins(), 0) << "and waits for one";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FinalScenes,
    ::testing::Values(SceneCase{"Billionaire", 30.0f, "kiss", true, true},
                      SceneCase{"Dance", 60.0f, "dance", false, true},
                      SceneCase{"BedOnABorder", 53.0f, "Walk", false, false},
                      SceneCase{"BedInTheMiddle", 0.0f, "Walk", false, false}),
    [](const auto& c) { return std::string(c.param.name); });

// One action of the bed scene, called through a member pointer, with the triggers it must fire
// straight away. Kick leaves grownUpTriggers empty because its "hit" comes later and is checked
// separately.
struct ActionCase {
    const char* name;
    void (StairsEnding::*action)();
    std::vector<const char*> partnerTriggers;
    std::vector<const char*> grownUpTriggers;  // at once
    bool hearts;
};

class BedActions : public StairsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(BedActions, EachEndsTheLevelWithTheRotatingCamera) {
    const ActionCase& c = GetParam();
    Open();
    SpinReady(0.0f);
    Tap();
    // Covers the walk of about 5 s and the move onto the bed, so the action panel is open before
    // an action is called.
    tw.RunSeconds(6.3f);
    ASSERT_TRUE(actionPanel->activeSelf());
    // Clears what the walk and the arrival fired, so that the triggers and cues found below come
    // from the action itself.
    Took(figures[3], "Walk");
    Took(figures[3], "Idle");
    TakeCues();

    (ending->*c.action)();
    EXPECT_TRUE(rotationCam->activeSelf());
    EXPECT_EQ(GameData::Coins(), kReward) << "coins at once, the scene changes five seconds later";
    for (const char* trigger : c.partnerTriggers) EXPECT_TRUE(Took(bedGirl, trigger)) << trigger;
    for (const char* trigger : c.grownUpTriggers) EXPECT_TRUE(Took(figures[3], trigger)) << trigger;
    tw.Step();
    EXPECT_EQ(TakeCues(), c.hearts ? Strings{"particle HeartStream"} : Strings{});
    tw.RunSeconds(0.12f);
    if (c.action == &StairsEnding::Kick) {
        EXPECT_TRUE(Took(figures[3], "hit")) << "hit a moment after the kick";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, BedActions,
    ::testing::Values(ActionCase{"Kiss", &StairsEnding::Kiss, {"kiss"}, {"kiss"}, true},
                      ActionCase{"Kick", &StairsEnding::Kick, {"kick"}, {}, false},
                      ActionCase{"Dance", &StairsEnding::Dance, {"dance"}, {"dance"}, true},
                      ActionCase{"Job", &StairsEnding::On_XXXX_Job, {"job"}, {"Sit"}, true}),
    [](const auto& c) { return std::string(c.param.name); });

// Positions are checked relative to where each figure stood just before the dance, 0.15 towards
// each other along x, whereas the facing angles are absolute.
TEST_F(StairsTest, BedActionsMoveThePairFromWhereTheyStand) {
    Open();
    SpinReady(0.0f);
    Tap();
    tw.RunSeconds(6.3f);
    const glm::vec3 grownUp = figures[3]->transform().position();
    const glm::vec3 partner = bedGirl->transform().position();
    ending->Dance();
    tw.RunSeconds(0.6f);
    EXPECT_NEAR(figures[3]->transform().position().x, grownUp.x + 0.15f, 1e-4f);
    EXPECT_NEAR(bedGirl->transform().position().x, partner.x - 0.15f, 1e-4f);
    EXPECT_NEAR(figures[3]->transform().eulerAngles().y, 270.0f, 0.01f);
    EXPECT_NEAR(bedGirl->transform().eulerAngles().y, 100.0f, 0.01f);
}

}  // namespace
}  // namespace game::testing
