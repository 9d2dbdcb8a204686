// The props of the snatch run as she and the chasers run into them: hurdles and toy blocks that
// fell chasers, the stop wall and the wall break, the collapsing tower, the toys she grabs, and
// the spawners that place the catalogue's props.
#include "engine/physics/Physics.h"
#include "game/levels/snatch/SnatchProps.h"
#include "game/levels/snatch/WallBreak.h"
#include "tests/game/levels/snatch/SnatchFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using PropsTest = SnatchTest;
using engine::testing::Near;

// Runs the player or a chaser into each prop and follows the result through positions, physics
// bodies, animator states and effects. Bricks and blocks are held as kinematic bodies until a
// contact releases them, so counting the kinematic ones tells whether a structure still stands.
// Most set-ups put the prop ahead, start the run and wait for a visible change with a time limit.
// The timed wall sequence is measured from the frame of contact, and the spawner tests read the
// copy that hangs under the spawner.
std::vector<engine::Rigidbody*> Bodies(const std::vector<engine::Ref<engine::Rigidbody>>& refs) {
    std::vector<engine::Rigidbody*> out;
    for (const auto& r : refs) out.push_back(r.get());
    return out;
}

// A body that no longer exists counts as not kinematic. The full list size therefore means that
// every body is there and held.
int Kinematic(const std::vector<engine::Ref<engine::Rigidbody>>& refs) {
    int n = 0;
    for (engine::Rigidbody* b : Bodies(refs)) n += b && b->isKinematic ? 1 : 0;
    return n;
}

struct FellCase {
    const char* name;
    const char* path;
};

class FellTest : public SnatchTest, public ::testing::WithParamInterface<FellCase> {};

// She stands still while the chaser comes from z -10 at speed 8 with the prop at z -5 between
// them. It covers the 5 units in roughly 0.6 s, well inside the limit of 2 s.
TEST_P(FellTest, AChaserThatRunsIntoAHurdleOrTheToyBlocksFallsAndLeavesTheCrowd) {
    const FellCase& c = GetParam();
    {
        OpenSnatch();
        Place(c.path, {0.0f, 0.0f, -5.0f});
        Civillian* civilian = PlaceCivilian("Snatch/CivilianTeddy", {0.0f, 0.0f, -10.0f});
        // Waits out the second in which a newly shown civilian does not yet listen to the crowd.
        Wait(1.1f);
        MakeChaser(*civilian, 8.0f);
        player->canFollowMe = true;  // she stands; the chaser runs at her through the prop
        ASSERT_GE(SecondsUntil([&] { return !civilian->canFollow; }, 2.0f), 0.0f) << "it falls";
        EXPECT_TRUE(civilian->anim->GetBool("die"));
        EXPECT_FALSE(Shown(civilian->Trail));
        EXPECT_TRUE(Chasers().empty());
        const glm::vec3 down = civilian->transform().position();
        // Shows that it went down at the prop and did not get through towards her at z 0.
        EXPECT_LT(down.z, -4.0f);
        Wait(1.0f);
        EXPECT_EQ(civilian->transform().position(), down) << "it lies where it fell";
        EXPECT_FALSE(Failed());
    }
}

INSTANTIATE_TEST_SUITE_P(Props, FellTest,
                         ::testing::Values(FellCase{"KillingHurdle", "Track/HurdleKill"},
                                           FellCase{"ToyBlocks", "Snatch/Props/ToyBlocks"}),
                         [](const auto& param) { return std::string(param.param.name); });

// One long run in three stages: the stop wall halts the chase but not her, the wall break halts
// her too, and 2.5 s after that contact both go on. The chaser stays in the crowd's list all
// along, since only the player's canFollowMe is switched off.
TEST_F(PropsTest, AStopWallFreezesTheChaseAndAWallBreakLetsItGoOnTwoAndAHalfSecondsIn) {
    OpenSnatch();
    Civillian* civilian = PlaceCivilian("Snatch/DancingCivilian", {0.0f, 0.0f, 8.0f});
    Place("Snatch/StopWall", {0.0f, 0.0f, 26.0f});
    engine::GameObject* wallObject = Place("Snatch/WallBreak", {0.0f, 0.0f, 45.0f});
    WallBreak* wall = wallObject->GetComponent<WallBreak>();
    Run();
    // The chase opens 2 s into the run (at about z 20), when the chaser starts after her.
    ASSERT_GE(SecondsUntil([&] { return player->canFollowMe; }, 3.0f), 0.0f);
    // Giving the chaser her own speed keeps it moving at her pace until the stop wall.
    MakeChaser(*civilian, player->ForwordSpeed);
    ASSERT_TRUE(RunPast(26.5f, 2.0f));
    EXPECT_FALSE(player->canFollowMe);
    // This position is the reference for the whole freeze; it is compared again at each later
    // moment until the chase resumes.
    const glm::vec3 frozen = civilian->transform().position();
    EXPECT_GT(frozen.z, 8.0f) << "it had been chasing";
    Wait(0.5f);
    EXPECT_EQ(civilian->transform().position(), frozen) << "the chaser stays where it was";
    EXPECT_TRUE(civilian->canFollow) << "still a chaser";
    EXPECT_EQ(Chasers().size(), 1u);

    // The wall: she stops at its trigger, the baby flips over, the bricks fall, the figure crashes.
    engine::GameObject& figure = wall->Baby->gameObject();
    EXPECT_FALSE(figure.activeSelf());
    const float startZ = figure.transform().localPosition().z;
    // The figure has to start away from local z 0, or the later check that it ends there would
    // prove nothing.
    ASSERT_NE(startZ, 0.0f);
    ASSERT_GE(SecondsUntil([&] { return player->TempStop; }, 3.0f), 0.0f) << "she reaches the wall";
    const float stoppedZ = At().z;
    EXPECT_LT(stoppedZ, 45.0f);
    EXPECT_TRUE(figure.activeSelf());
    EXPECT_NEAR(figure.transform().position().x, At().x, 1e-4f);
    EXPECT_TRUE(player->BabyAnim->IsTriggerSet("WallFlip"));
    const int bricks = static_cast<int>(wall->bricks.size());
    ASSERT_GT(bricks, 0);

    // The state expected at a time in seconds since contact. Pairs of moments close in on each
    // change.
    struct Moment {
        float at;
        int kinematicBricks;
        bool figureDown;
        bool chaseOn;
    };
    // The bricks let go between 0.7 and 0.9 s, the figure is down between 0.9 and 1.05 s, and the
    // chase and run return between 2.4 and 2.6 s.
    const Moment moments[] = {{0.7f, bricks, false, false}, {0.9f, 0, false, false}, {1.05f, 0, true, false},
                              {2.4f, 0, true, false},       {2.6f, 0, true, true}};
    float now = 0.02f;  // the frame of the contact
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The times are absolute, so only the difference is waited: 0.68 s to the first moment,
        // then 0.2 s to the second.
        Wait(m.at - now);
        now = m.at;
        EXPECT_EQ(Kinematic(wall->bricks), m.kinematicBricks);
        EXPECT_EQ(wall->Baby->currentState() == "die", m.figureDown);
        EXPECT_EQ(player->canFollowMe, m.chaseOn);
        // She is held for exactly as long as the chase is, so the two flags are opposites here.
        EXPECT_EQ(player->TempStop, !m.chaseOn);
        if (!m.chaseOn) {
            EXPECT_EQ(civilian->transform().position(), frozen);
        }
    }
    EXPECT_NEAR(figure.transform().localPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(player->BabyAnim->transform().position().y, wall->flipLand, 1e-3f);
    Wait(0.3f);
    EXPECT_NE(civilian->transform().position(), frozen) << "the chase goes on";
    EXPECT_GT(At().z, stoppedZ) << "and so does the run";

    // The wall acts once.
    Teleport({0.0f, 0.0f, 40.0f});
    tw.Step();
    // She was put back to z 40, before the wall, so she crosses its trigger a second time on the
    // way to z 46.
    ASSERT_TRUE(RunPast(46.0f, 2.0f)) << "a second contact does not stop her";
}

TEST_F(PropsTest, TheFlipPeaksAtOneAndAHalfSeconds) {
    OpenSnatch();
    WallBreak* wall = Place("Snatch/WallBreak", {0.0f, 0.0f, 6.0f})->GetComponent<WallBreak>();
    Run();
    ASSERT_GE(SecondsUntil([&] { return player->TempStop; }, 2.0f), 0.0f);
    engine::Transform& baby = player->BabyAnim->transform();
    float top = baby.position().y;
    float topAt = 0.0f;
    // Follows the height frame by frame and runs to 2.6 s, a little past the landing. Only a
    // strictly greater height replaces the top, so topAt is the first frame that reached it.
    for (float t = 0.02f; t < 2.6f; t += 0.02f) {
        tw.Step();
        if (baby.position().y > top) {
            top = baby.position().y;
            topAt = t;
        }
    }
    EXPECT_NEAR(top, wall->flipTop, 1e-3f);
    // The tolerance of 0.03 s is one and a half frames of 0.02 s.
    EXPECT_NEAR(topAt, 1.5f, 0.03f);
    EXPECT_NEAR(baby.position().y, wall->flipLand, 1e-3f) << "landed at 2.5 s";
}

TEST_F(PropsTest, TheToyBlocksCollapseAtTheFirstContactAndAnotherOnlyPuffs) {
    OpenSnatch();
    NaughtySpawner* spawner = PlaceSpawner(SnatchType::ToyBlocks, {0.0f, 0.0f, 6.0f});
    ASSERT_NE(spawner->spawned(), nullptr);
    auto* blocks = spawner->spawned()->GetComponent<ToyBlocks>();
    ASSERT_NE(blocks, nullptr);
    const int count = static_cast<int>(blocks->rigidbodies.size());
    // Before any contact all blocks are held in place.
    EXPECT_EQ(Kinematic(blocks->rigidbodies), count);
    // The last body in the list is taken as the top block, the one with room to fall.
    engine::Rigidbody* top = blocks->rigidbodies.back().get();
    const float topHeight = top->transform().position().y;

    Run();
    // Waits until no block is held any more, which marks the first contact.
    ASSERT_GE(SecondsUntil([&] { return Kinematic(blocks->rigidbodies) == 0; }, 2.0f), 0.0f);
    std::vector<Effect> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, ParticleType::Poof);
    EXPECT_TRUE(Near(effects[0].position, glm::vec3(0.0f, 1.0f, 6.0f)));
    Wait(1.5f);
    EXPECT_LT(top->transform().position().y, topHeight - 0.5f) << "the top block has fallen";

    // The trigger stays: another contact puffs again and releases nothing new.
    for (const ParticleClass& entry : ParticleManager::Instance->particleData)
        if (engine::GameObject* holder = entry.particleHolder.get()) holder->SetActive(false);
    // With the holders hidden no effect is reported, so the one counted after the second contact
    // must be new.
    ASSERT_TRUE(Effects().empty());
    Teleport({0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(RunPast(7.0f, 2.0f));
    effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(Near(effects[0].position, glm::vec3(0.0f, 1.0f, 6.0f)));
}

// onStand chooses whether the toy keeps the object it was spawned on, and fill is the meter
// expected once the toy is in the bag.
struct ToyCase {
    const char* name;
    SnatchType type;
    bool onStand;
    float fill;
};

class ToyTest : public SnatchTest, public ::testing::WithParamInterface<ToyCase> {};

TEST_P(ToyTest, SheGrabsAToyInPassingAndWhatItStoodOnGoesOutOfView) {
    const ToyCase& c = GetParam();
    {
        OpenSnatch();
        NaughtySpawner* spawner = PlaceSpawner(c.type, {0.0f, 0.0f, 6.0f});
        ASSERT_NE(spawner->spawned(), nullptr);
        StealableToy* toy = spawner->spawned()->GetComponentInChildren<StealableToy>();
        ASSERT_NE(toy, nullptr);
        engine::GameObject* stand = spawner->spawned();
        // The toy is detached first, because destroying the stand would take its children with it.
        // Clearing the pointer afterwards skips the check on the stand.
        if (!c.onStand) {
            toy->transform().SetParent(nullptr, true);
            engine::DestroyImmediate(stand);
            stand = nullptr;
        }
        Run();
        // Becoming a child of the bag is the sign that she has grabbed it.
        ASSERT_GE(SecondsUntil([&] { return toy->transform().parent() == &bag->transform(); }, 2.0f), 0.0f);
        if (stand) {
            EXPECT_FALSE(stand->activeSelf());
        }
        EXPECT_TRUE(spawner->gameObject().activeSelf()) << "only the toy's own parent goes";
        EXPECT_TRUE(toy->gameObject().activeInHierarchy()) << "it flies into the bag";
        Wait(1.1f);
        EXPECT_FALSE(toy->gameObject().activeSelf()) << "and is gone into it";
        EXPECT_TRUE(bag->activeInHierarchy()) << "the bag itself stays";
        EXPECT_NEAR(Fill(), c.fill, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Toys, ToyTest,
                         ::testing::Values(ToyCase{"DollOnItsStand", SnatchType::BabyDoll, true, 0.6f},
                                           ToyCase{"BadControllerOnItsStand", SnatchType::BabyController, true, 0.4f},
                                           ToyCase{"BeachBallOnItsOwn", SnatchType::BeachBall, false, 0.6f}),
                         [](const auto& param) { return std::string(param.param.name); });

// With YPos 0.4 a spawner at (1.5, 0, 12) puts its copy at (1.5, 0.4, 12), and the rotation field
// turns it by 90 degrees.
TEST_F(PropsTest, ASpawnerPlacesItsKindRaisedAndTurnedAndReplacesItsCopy) {
    OpenSnatch();
    NaughtySpawner* spawner = PlaceSpawner(SnatchType::GiftBox, {1.5f, 0.0f, 12.0f}, 0.4f, {0.0f, 90.0f, 0.0f});
    engine::GameObject* first = spawner->spawned();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().parent(), &spawner->transform());
    EXPECT_TRUE(Near(first->transform().position(), glm::vec3(1.5f, 0.4f, 12.0f)));
    EXPECT_NEAR(first->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(first->GetComponentInChildren<StealableToy>(), nullptr);

    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    const engine::Ref<engine::GameObject> old(first);
    spawner->Spawn();
    EXPECT_FALSE(old) << "the old copy is gone at once";
    // One child means that the second spawn replaced the copy and did not add to it.
    EXPECT_EQ(spawner->transform().children().size(), 1u);
    spawner->Destroy();
    EXPECT_TRUE(spawner->transform().children().empty());

    // Erasing by index works because the fixture fills the table in the order of the enum values.
    // The next entry then slides into that place, so the spawner must look for the kind itself and
    // not for the position.
    table->Data.erase(table->Data.begin() + static_cast<int>(SnatchType::GiftBox));
    spawner->Spawn();
    EXPECT_EQ(spawner->spawned(), nullptr) << "a kind missing from the catalogue places nothing";
}

}  // namespace
}  // namespace game::testing
