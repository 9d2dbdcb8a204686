// The baby makeover in the shipped "Baby Makeover" scene: outfit items swap the baby's piece of
// their own group (pyjamas take the diaper off too), move the meter and make the baby walk or
// crawl; spawners place the catalogue's items; the finish line fails a low meter at once and
// otherwise hands the baby to the staircase.
#include <gmock/gmock.h>

#include "engine/core/Transform.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/StairsEnding.h"
#include "game/levels/makeover/BabyOutfitPickable.h"
#include "game/levels/makeover/DressTwin.h"
#include "tests/game/levels/makeover/BabyFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::Near;

// Plays the makeover and reads what came of it: tests open the scene, prepare what is worn or how
// full the meter is, place items through spawners and run the mother past them. Dress checks
// compare the places shown in each group, while pick checks also empty the cue list and time the
// meter and the baby's reaction from the frame of the pick. The finish-line tests place no items
// and set the meter by hand. The last two tests need no run and inspect the shipped catalogue
// itself.
constexpr float kItemZ = 70.0f;  // a little way past the level's start

// Runs until the item the spawner placed has been taken.
void RunUntilPicked(BabyOutfitSpawner& spawner, engine::testing::TestWorld& tw) {
    // The loop ends on the frame the item goes inactive, which gives callers an exact start for
    // their timing. The cap of 300 frames, 6 s at 0.02 s each, ends the wait if she misses the
    // item.
    GameManager::Instance->startGame();
    for (int frame = 0; frame < 300 && spawner.temp && spawner.temp->activeSelf(); ++frame) tw.Step();
}

// --- each group replaces its own piece; pyjamas also take the diaper off ---

struct GroupCase {
    BabyOutfitType group;
    std::vector<std::vector<int>> shown;  // per group after picking entry 1, in kOutfitGroups order
};
// GoogleTest finds PrintTo by the argument's type and uses it to name the case in a failure
// message in place of a dump of its bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << GroupName(c.group); }

class AnOutfitItem : public BabyTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(AnOutfitItem, ReplacesItsGroupsPieceAndLeavesTheOthers) {
    const GroupCase& c = GetParam();
    Open();
    // With piece 0 on in each group, a group that wrongly changes shows up as a different or an
    // empty list.
    WearEverywhere(0);
    BabyOutfitSpawner* spawner = PlaceItem(c.group, 1, kItemZ);
    ASSERT_TRUE(spawner->temp) << "the spawner placed the item";
    RunPast(kItemZ + 1.0f);

    EXPECT_FALSE(spawner->temp->activeSelf()) << "the item is taken";
    for (std::size_t g = 0; g < std::size(kOutfitGroups); ++g)
        EXPECT_EQ(Shown(kOutfitGroups[g]), c.shown[g]) << GroupName(kOutfitGroups[g]);
}

// Each row lists pyjamas, hair, tie bows, diapers and hats in that order. Picking pyjamas 1 over a
// baby that wears 0 everywhere gives {1}, {0}, {0}, {}, {0}: the empty fourth list is the diaper
// coming off. In the other rows just the picked group turns to 1.
INSTANTIATE_TEST_SUITE_P(
    Groups, AnOutfitItem,
    ::testing::Values(GroupCase{BabyOutfitType::Pyjamas, {{1}, {0}, {0}, {}, {0}}},
                      GroupCase{BabyOutfitType::Hairs, {{0}, {1}, {0}, {0}, {0}}},
                      GroupCase{BabyOutfitType::TieBows, {{0}, {0}, {1}, {0}, {0}}},
                      GroupCase{BabyOutfitType::Diapers, {{0}, {0}, {0}, {1}, {0}}},
                      GroupCase{BabyOutfitType::Hats, {{0}, {0}, {0}, {0}, {1}}}),
    [](const auto& p) { return std::string(GroupName(p.param.group)); });

TEST_F(BabyTest, ASecondHatReplacesTheFirstAndADiaperLeavesThePyjamasOn) {
    Open();
    PlaceItem(BabyOutfitType::Pyjamas, 0, kItemZ);
    PlaceItem(BabyOutfitType::Hats, 0, kItemZ + 3.0f);
    PlaceItem(BabyOutfitType::Diapers, 2, kItemZ + 6.0f);
    PlaceItem(BabyOutfitType::Hats, 2, kItemZ + 9.0f);
    // The items stand at 70, 73, 76 and 79. Stopping past 74 shows the first hat before the diaper
    // and the second hat are reached; the next run, past 80, takes those two.
    RunPast(kItemZ + 4.0f);
    EXPECT_THAT(Shown(BabyOutfitType::Hats), ElementsAre(0));
    RunPast(kItemZ + 10.0f);
    EXPECT_THAT(Shown(BabyOutfitType::Hats), ElementsAre(2));
    EXPECT_THAT(Shown(BabyOutfitType::Pyjamas), ElementsAre(0)) << "a diaper does not take the pyjamas off";
    EXPECT_THAT(Shown(BabyOutfitType::Diapers), ElementsAre(2));
    EXPECT_THAT(Shown(BabyOutfitType::Hairs), IsEmpty());
    EXPECT_THAT(Shown(BabyOutfitType::TieBows), IsEmpty());
}

TEST_F(BabyTest, AnEntryTheGroupLacksDressesNothingAndIsSilent) {
    Open();
    WearEverywhere(1);
    // Three ways to miss: an index past the end of the hats, a negative index, and a group outside
    // the enumeration. The first needs the hats to have no entry 3, so a fourth hat would break
    // this case.
    for (auto [group, index] : {std::pair{BabyOutfitType::Hats, 3}, {BabyOutfitType::Pyjamas, -1},
                                {static_cast<BabyOutfitType>(9), 0}}) {
        catalogue->UpdateItem(group, index);
        // A pick's effect on the baby comes about 0.3 s later, so half a second is long enough for
        // a late reaction to show as well.
        tw.RunSeconds(0.5f);
        for (BabyOutfitType g : kOutfitGroups) EXPECT_THAT(Shown(g), ElementsAre(1)) << GroupName(g);
        EXPECT_EQ(Fill(), 0.5f);
        EXPECT_THAT(TakeCueLines(), IsEmpty());
        EXPECT_FALSE(baby->IsTriggerSet("Walk") || baby->IsTriggerSet("Crawl"));
    }
}

// --- the meter, the cue and the walk ---

struct PickCase {
    const char* name;
    BabyOutfitType group;
    int index;
    float fill;       // the meter before the pick
    float value;      // the entry's value; NAN keeps the shipped one
    float fillAfter;  // the meter once it has moved
    Strings cues;     // heard and shown at the pick
    bool walks;       // the check makes the baby walk (and plays MomUpgrade), else crawl
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class AnOutfitPick : public BabyTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(AnOutfitPick, MovesTheMeterPlaysItsCueAndWalksOrCrawlsOnceTheMeterMoved) {
    const PickCase& c = GetParam();
    Open();
    SetFill(c.fill);
    // A case that overrides the value must use hats or diapers, because any group but hats selects
    // the diapers' list here.
    std::vector<BabyOutfitIndi>& entries = c.group == BabyOutfitType::Hats ? catalogue->Hats : catalogue->Diapers;
    // NAN never compares equal, even to itself, so the "keep the shipped value" mark needs isnan.
    // The override goes in before the item is placed, since the spawned copy carries its entry's
    // value.
    if (!std::isnan(c.value)) entries[static_cast<std::size_t>(c.index)].value = c.value;
    BabyOutfitSpawner* spawner = PlaceItem(c.group, c.index, kItemZ);
    // Empties the list after placing, so that the next reading holds the cues of the run up to the
    // pick.
    TakeCueLines();
    RunUntilPicked(*spawner, tw);
    // Read before any further step, while she still stands where she took the item.
    const glm::vec3 pickedAt = mother->transform().position();
    baby->ResetTrigger("Crawl");  // the run's own start
    baby->Play("Idle");           // neither, so that the check shows

    EXPECT_EQ(TakeCueLines(), c.cues);
    // Two cues mean a sound and a puff. A bad pick has just its sound, so there is no puff
    // position to check.
    if (c.cues.size() > 1) {
        const glm::vec3 poof = LastPoofAt();
        // The expected z is the puff's own, so this line tests x and y alone. The next one tests z
        // with a tolerance of 0.2, as she is moving along that axis.
        EXPECT_TRUE(Near(poof, {pickedAt.x, pickedAt.y + 1.0f, poof.z})) << "a unit above the mother";
        EXPECT_NEAR(poof.z, pickedAt.z, 0.2f) << "where she took it";
    }
    // The two waits bracket the check: after 0.26 s, 13 frames, the baby must not have reacted,
    // and after 0.06 s more, 0.32 s in total, it must have. Changing the delay in the game means
    // moving both numbers.
    tw.RunSeconds(0.26f);
    EXPECT_TRUE(baby->IsInState("Idle") && !baby->IsTriggerSet("Walk") && !baby->IsTriggerSet("Crawl"))
        << "the baby waits for the meter";
    EXPECT_NEAR(Fill(), c.fillAfter, 0.03f) << "the meter has nearly moved";
    tw.RunSeconds(0.06f);
    // The pick's own cues were taken above, so what is left can come only from the check. A crawl
    // must leave the list empty.
    EXPECT_EQ(TakeCueLines(), c.walks ? Strings{"sound MomUpgrade 1"} : Strings{});
    EXPECT_TRUE(BabyWent(c.walks ? "Walk" : "Crawl"));
    EXPECT_FALSE(BabyWent(c.walks ? "Crawl" : "Walk"));
    EXPECT_NEAR(Fill(), c.fillAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, AnOutfitPick,
    ::testing::Values(PickCase{"AGoodHatRaisesIt", BabyOutfitType::Hats, 0, 0.5f, NAN, 0.65f,
                               {"sound Pick3 1", "particle Poof"}, true},
                      PickCase{"ABadDiaperLowersItWithAGrumbleAndNoPuff", BabyOutfitType::Diapers, 2, 0.5f, NAN, 0.3f,
                               {"sound Curse4 0.5"}, false},
                      PickCase{"ABadPickLeavingItAtHalfStillWalks", BabyOutfitType::Hats, 2, 0.75f, -0.25f, 0.5f,
                               {"sound Curse4 0.5"}, true},
                      PickCase{"ABadPickLeavingItJustBelowHalfCrawls", BabyOutfitType::Hats, 2, 0.74f, -0.25f, 0.49f,
                               {"sound Curse4 0.5"}, false},
                      PickCase{"TheMeterStopsFull", BabyOutfitType::Diapers, 0, 0.95f, NAN, 1.0f,
                               {"sound Pick3 1", "particle Poof"}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BabyTest, TheBabyCrawlsFromTheStartOfTheRun) {
    Open();
    // The meter is at half, which the check after a pick would answer with a walk, so the crawl
    // seen here comes from the start of the run.
    GameManager::Instance->startGame();
    tw.Step();
    EXPECT_TRUE(BabyWent("Crawl"));
}

// --- spawners ---

TEST_F(BabyTest, ASpawnerPlacesOneCopyRaisedByItsTemplateThatCarriesItsEntry) {
    Open();
    BabyOutfitSpawner* spawner = PlaceItem(BabyOutfitType::Pyjamas, 2, kItemZ);
    ASSERT_TRUE(spawner->temp);
    engine::GameObject& copy = *spawner->temp;
    const BabyOutfitPickable* item = copy.GetComponent<BabyOutfitPickable>();
    ASSERT_NE(item, nullptr);
    const BabyOutfitPickable& source = *catalogue->Pyjamas[2].PickableObj;
    // With an offset of zero the height check below would pass even if the spawner ignored it.
    ASSERT_GT(source.yOffset, 0.0f);
    EXPECT_EQ(copy.transform().parent(), &spawner->transform());
    EXPECT_TRUE(Near(copy.transform().position(), {0.0f, 0.25f + source.yOffset, kItemZ}));
    EXPECT_EQ(item->type, BabyOutfitType::Pyjamas);
    EXPECT_EQ(item->Index, 2);
    EXPECT_EQ(item->value, catalogue->Pyjamas[2].value);
    EXPECT_EQ(item->condition, ItemType::Bad);

    // A second call must not leave two items on the lane. Children are counted by their pickable
    // component, so a copy added beside the old one would give 2.
    spawner->Spawn();
    tw.Step();
    int copies = 0;
    for (engine::Transform* child : spawner->transform().children())
        copies += child->gameObject().GetComponent<BabyOutfitPickable>() ? 1 : 0;
    EXPECT_EQ(copies, 1) << "spawning again replaces the copy";
    // No frame is stepped in between: both the pointer and the child list must be empty as soon as
    // the call returns.
    spawner->Destroy();
    EXPECT_FALSE(spawner->temp);
    EXPECT_TRUE(spawner->transform().children().empty());
}

TEST_F(BabyTest, ASpawnerForAnEntryTheCatalogueLacksPlacesNothing) {
    Open();
    // The first index past the end, a negative one and one far outside. The data test below asks
    // for at least three entries, so this loop holds only while there are exactly three hair
    // entries.
    for (int index : {3, -1, 99}) {
        BabyOutfitSpawner* spawner = PlaceItem(BabyOutfitType::Hairs, index, kItemZ);
        EXPECT_FALSE(spawner->temp) << index;
        EXPECT_TRUE(spawner->transform().children().empty()) << index;
    }
    BabyOutfitSpawner* outside = PlaceItem(static_cast<BabyOutfitType>(7), 0, kItemZ);
    EXPECT_FALSE(outside->temp) << "a group outside the enumeration";
}

// --- the finish line ---

struct FinishCase {
    const char* name;
    float fill;
    bool failsAtTheEnd;
    int evolutions;  // stair points the child passed once the climb is over
    bool top;        // the child reached the top: the ending screen is up
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class AtTheFinishLine : public BabyTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(AtTheFinishLine, ALowMeterFailsAtOnceOtherwiseTheBabyClimbsTheStairs) {
    const FinishCase& c = GetParam();
    Open();
    GameManager& manager = *GameManager::Instance;
    auto* stairs = dynamic_cast<StairsEnding*>(manager.stairsEnding.get());
    ASSERT_NE(stairs, nullptr);
    engine::Transform& holder = mother->babiesHolder->transform();
    // Completing the level is recognised by a rise in coins, so the count is kept from before the
    // run.
    const int coins = GameData::Coins();
    // She starts at 190 and is run towards 205, with the finish line in between, so the meter set
    // here is the one judged there.
    PlaceAt(190.0f);
    GameManager::Instance->startGame();
    SetFill(c.fill);
    RunPast(205.0f);
    ASSERT_TRUE(mother->TempStop) << "she stops at the finish line";
    EXPECT_FALSE(manager.GamePlayScreen->activeSelf());
    EXPECT_EQ(manager.LvlFailscreenOnEnd->activeSelf(), c.failsAtTheEnd);

    // 1.4 s is still inside the 1.5 s wait, and the 0.2 s below takes it to 1.6 s, just past it.
    tw.RunSeconds(1.4f);
    EXPECT_EQ(holder.parent(), &mother->transform()) << "the climb waits 1.5 s";
    tw.RunSeconds(0.2f);
    // A failed run must keep the baby with her, so the holder losing its parent has to match
    // success in both directions.
    EXPECT_EQ(holder.parent() == nullptr, !c.failsAtTheEnd) << "the baby leaves her for the stairs";
    // Until the level completes (the scene leaves 5 s later) or the child stands at the top.
    for (int frame = 0; frame < 700 && GameData::Coins() == coins && !manager.EndingScreen->activeSelf(); ++frame)
        tw.Step();
    // When the meter fails neither stop condition is expected, so the loop runs its full 700
    // frames, 14 s, and a climb that began late would still be caught here.
    EXPECT_EQ(stairs->evolutionIndex, c.evolutions);
    EXPECT_EQ(manager.EndingScreen->activeSelf(), c.top);
    EXPECT_EQ(GameData::Coins() > coins, !c.failsAtTheEnd && !c.top) << "a break completes the level";
}

// The fail limit lies at a fifth and is itself enough to climb: 0.19 fails and 0.2 passes one
// stair point. Half passes two, and a full meter passes three and reaches the top, where the
// ending screen is up and the coins have not yet risen.
INSTANTIATE_TEST_SUITE_P(Fills, AtTheFinishLine,
                         ::testing::Values(FinishCase{"JustBelowAFifthFails", 0.19f, true, 0, false},
                                           FinishCase{"AFifthClimbsOneFloor", 0.2f, false, 1, false},
                                           FinishCase{"HalfClimbsTwoFloors", 0.5f, false, 2, false},
                                           FinishCase{"FullReachesTheTop", 1.0f, false, 3, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the shipped data ---

TEST_F(BabyTest, EveryEntryIsAPieceOnTheBabyWithAnItemOfItsGroup) {
    Open();
    for (BabyOutfitType group : kOutfitGroups) {
        SCOPED_TRACE(GroupName(group));
        const std::vector<BabyOutfitIndi>& entries = *catalogue->Group(group);
        ASSERT_GE(entries.size(), 3u) << "good and bad choices in every group";
        bool good = false, bad = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BabyOutfitIndi& entry = entries[i];
            // An assert, because the lines below dereference both pointers.
            ASSERT_TRUE(entry.Outfit && entry.PickableObj);
            SCOPED_TRACE(entry.Outfit->name());
            EXPECT_TRUE(entry.Outfit->transform().IsChildOf(baby->transform())) << "worn by the baby";
            EXPECT_FALSE(entry.Outfit->activeSelf()) << "the baby starts in its plain vest";
            EXPECT_EQ(entry.type, group);
            EXPECT_EQ(entry.PickableObj->type, group) << "the item template is of its entry's group";
            EXPECT_EQ(entry.PickableObj->Index, static_cast<int>(i)) << "the catalogue wrote the index into it";
            // The two sides must agree, so a good entry needs a value above zero and a bad one
            // must be zero or less.
            EXPECT_EQ(entry.value > 0.0f, entry.Itmetype == ItemType::Good) << "good picks raise the meter";
            (entry.Itmetype == ItemType::Good ? good : bad) = true;
        }
        EXPECT_TRUE(good && bad);
    }
}

TEST_F(BabyTest, PyjamasShowAndHideWithTheirSleevesAndLegs) {
    Open();
    for (const BabyOutfitIndi& entry : catalogue->Pyjamas) {
        SCOPED_TRACE(entry.Outfit->name());
        std::vector<engine::GameObject*> parts{entry.Outfit.get()};
        // Follows the links from the body: each part's DressTwin names the next, and the part
        // without one ends the chain. The chain must not loop back, or this walk would not end.
        // Four links give the five parts.
        while (const DressTwin* next = parts.back()->GetComponent<DressTwin>()) {
            ASSERT_TRUE(next->twin);
            parts.push_back(next->twin.get());
        }
        ASSERT_EQ(parts.size(), 5u) << "body, two sleeves, two legs";
        entry.Outfit->SetActive(true);
        // Showing is tested through the hierarchy, so a part under a hidden parent fails. Hiding
        // is tested on the part's own switch, so a part that merely has a hidden parent fails as
        // well.
        for (const engine::GameObject* part : parts) EXPECT_TRUE(part->activeInHierarchy()) << part->name();
        entry.Outfit->SetActive(false);
        for (const engine::GameObject* part : parts) EXPECT_FALSE(part->activeSelf()) << part->name();
    }
}

}  // namespace
}  // namespace game::testing
