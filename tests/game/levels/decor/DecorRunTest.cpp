// The decor run in the shipped "Room Decor" scene: the catalogue and its draws, walls and their
// sides, stand-alone panels, and what a pick puts into the world up to the finish line.
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/levels/decor/ChairModel.h"
#include "game/levels/decor/RugMovemnt.h"
#include "game/meter/ItemSpin.h"
#include "game/runner/MultiEnv.h"
#include "tests/game/levels/decor/DecorFixture.h"
#include "tests/support/GameCues.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::Near;

// Past the level's own last choice, with room to the finish line for every kind of row.
constexpr float kFree = 146.0f;

// --- the catalogue ---

TEST_F(DecorTest, TheCatalogueSplitsEachKindsEntriesByGoodnessInListOrder) {
    Open();
    // Three entries split into two good and one bad. ElementsAre also checks the order, so a split
    // that shuffled the list would fail.
    const DecoreReference::Pickable_Obj& chairs = Record(DecoreTypes::Chairs);
    ASSERT_EQ(chairs.Data.size(), 3u);
    std::vector<std::string> good, bad;
    for (const auto& e : chairs.GoodData) good.push_back(e.Name);
    for (const auto& e : chairs.BadData) bad.push_back(e.Name);
    EXPECT_THAT(good, ElementsAre("Armchairs", "Beanbags"));
    EXPECT_THAT(bad, ElementsAre("Old Crates"));
}

// `possible` and `indices` run in parallel: the name at a position in the first has its place in
// Data at the same position in the second.
struct DrawCase {
    const char* name;
    DecoreTypes type;
    ItemType condition;
    std::vector<std::string> possible;  // names the draw may give
    std::vector<int> indices;           // their places in Data
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class ADraw : public DecorTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ADraw, GivesAnEntryOfTheRequestedGoodnessAndWritesItsPlace) {
    const DrawCase& c = GetParam();
    Open();
    std::set<std::string> seen;
    // The draw is random, so it is repeated. If two candidates are equally likely, the chance that
    // 40 draws miss one of them is 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        std::optional<DecoreReference::ObjData> e = catalogue->getObj(c.type, c.condition);
        ASSERT_TRUE(e.has_value());
        // The position found among the names picks the expected place: "Beanbags" is at 1 in
        // `possible`, so its index must be `indices[1]`, which is 1.
        const auto at = std::find(c.possible.begin(), c.possible.end(), e->Name);
        ASSERT_NE(at, c.possible.end()) << e->Name;
        EXPECT_EQ(e->index, c.indices[static_cast<std::size_t>(at - c.possible.begin())]) << e->Name;
        // The caller gets its own value, so the list entry is checked separately: the draw has to
        // write the index there too.
        EXPECT_EQ(Record(c.type).Data[static_cast<std::size_t>(e->index)].index, e->index) << "written into the list";
        seen.insert(e->Name);
    }
    EXPECT_EQ(seen.size(), c.possible.size()) << "every candidate comes up";
}

// The cases cover two candidates, a single one, and a request for bad skies. The sky kind has no
// bad entries, so that draw comes from the good ones with their own places, 0 and 1. The lambda
// turns each case's name into the test's suffix, which GoogleTest requires to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Draws, ADraw,
    ::testing::Values(DrawCase{"GoodChairs", DecoreTypes::Chairs, ItemType::Good, {"Armchairs", "Beanbags"}, {0, 1}},
                      DrawCase{"BadChairs", DecoreTypes::Chairs, ItemType::Bad, {"Old Crates"}, {2}},
                      DrawCase{"ABadSkyFallsBackToTheGoodOnes", DecoreTypes::Sky, ItemType::Bad, {"Blue Sky", "Sunset"}, {0, 1}},
                      DrawCase{"BadRug", DecoreTypes::Rug, ItemType::Bad, {"Muddy Mat"}, {2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DecorTest, AKindTheCatalogueLacksGivesNothingAndItsPanelSaysSo) {
    Open();
    // The record goes before the panel is placed, because the panel looks its entry up while it
    // sets itself up.
    catalogue->Pickable_Objs.erase(catalogue->Pickable_Objs.begin());  // the chairs
    EXPECT_FALSE(catalogue->getObj(DecoreTypes::Chairs, ItemType::Good).has_value());
    Pickable_Decore* panel = PlacePanel(0.0f, kFree, DecoreTypes::Chairs, ItemType::Good);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(log.Contains("no entry of kind Chairs")) << log.Joined();
    // The panel is still made without an entry: it shows the kind's name and keeps a value of 0,
    // so it has nothing to add to the meter.
    EXPECT_EQ(panel->txt->text, "Chairs");
    EXPECT_EQ(panel->XValue, 0.0f);
}

// --- walls ---

TEST_F(DecorTest, AWallPutsAPanelOnEachSideAndOneTriggerAcrossTheTrack) {
    Open();
    DecoreWall* wall = PlaceWall(kFree, Side(DecoreTypes::Rug, ItemType::Good), Side(DecoreTypes::Sky, ItemType::Bad));
    ASSERT_TRUE(wall && wall->LeftSide.Obj && wall->RightSide.Obj);
    // Each panel is compared with the side the wall holds now, not with the sides passed in,
    // because set-up may have swapped them. The x positions belong to left and right whichever
    // content ends up there.
    for (const auto& [side, x] : {std::pair{&wall->LeftSide, -1.1f}, std::pair{&wall->RightSide, 1.1f}}) {
        const Pickable_Decore& panel = *side->Obj;
        EXPECT_EQ(panel.transform().parent(), &wall->transform());
        EXPECT_TRUE(Near(panel.transform().position(), {x, 0.25f, kFree}));
        EXPECT_FALSE(panel.StandAlone);
        EXPECT_EQ(panel.type, side->type);
        EXPECT_EQ(panel.condition, side->itemCondition);
        EXPECT_EQ(panel.box(), nullptr) << "a wall's panel has no trigger of its own";
    }
    ASSERT_NE(wall->box(), nullptr);
    EXPECT_TRUE(wall->box()->isTrigger());
    // The box is centred on the wall, so it reaches from x -2.125 to 2.125 and covers both panels
    // at -1.1 and 1.1. One trigger for both sides means that a crossing has to be judged by her x.
    EXPECT_TRUE(Near(wall->box()->center(), {0.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(Near(wall->box()->size(), {4.25f, 1.0f, 0.15f}));

    // Set-up has to be repeatable: were the old panels or the old trigger left in place, the
    // counts would be 4 and 2. The panels are counted a frame after the call.
    wall->Setup();
    tw.Step();
    int panels = 0;
    for (engine::Transform* child : wall->transform().children()) panels += child->gameObject().GetComponent<Pickable_Decore>() ? 1 : 0;
    EXPECT_EQ(panels, 2) << "a second set-up replaces the panels";
    EXPECT_EQ(wall->gameObject().GetComponents<engine::BoxCollider>().size(), 1u) << "and the trigger";
}

TEST_F(DecorTest, WallsSwapTheirSidesAboutHalfTheTime) {
    Open();
    int swapped = 0;
    // The rug is passed in as the left side, so a sky on the left means a swap. At even odds 40
    // walls give 20 swaps with a standard deviation of about 3.2, so the accepted range of 9 to 31
    // leaves about three and a half deviations either way and rarely fails by chance.
    for (int i = 0; i < 40; ++i) {
        DecoreWall* wall = PlaceWall(kFree, Side(DecoreTypes::Rug, ItemType::Good), Side(DecoreTypes::Sky, ItemType::Bad));
        swapped += wall->LeftSide.type == DecoreTypes::Sky ? 1 : 0;
        EXPECT_EQ(wall->LeftSide.Obj->type, wall->LeftSide.type) << "the panels follow their sides";
    }
    EXPECT_GT(swapped, 8);
    EXPECT_LT(swapped, 32);
}

// `x` is where she crosses the wall, and `right` tells whether the right panel should be the one
// taken.
struct CrossCase {
    const char* name;
    float x;
    bool right;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class CrossingAWall : public DecorTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossingAWall, TakesTheSideOfHerXOnce) {
    const CrossCase& c = GetParam();
    Open();
    // The finish line moves far beyond the wall, so the run cannot end while she crosses it twice.
    MoveFinish(400.0f);
    // Both sides are given alike, so a random swap changes nothing. The panels are told apart by
    // the values written below, which must come after placing because set-up fills XValue from the
    // drawn entry.
    DecoreWall* wall = PlaceWall(kFree, Side(DecoreTypes::Decore, ItemType::Bad), Side(DecoreTypes::Decore, ItemType::Bad));
    Pickable_Decore* left = wall->LeftSide.Obj.get();
    Pickable_Decore* right = wall->RightSide.Obj.get();
    left->XValue = -0.2f;
    right->XValue = 0.3f;
    PlaceAt(c.x, kFree - 2.0f);
    RunPast(kFree + 1.0f);
    // The meter takes a moment to move, so it is read 0.4 s later. From the starting half, the
    // right panel gives 0.5 + 0.3 = 0.8 and the left one 0.5 - 0.2 = 0.3.
    tw.RunSeconds(0.4f);
    EXPECT_NEAR(Fill(), c.right ? 0.8f : 0.3f, 1e-4f);
    const Pickable_Decore* taken = c.right ? right : left;
    const Pickable_Decore* other = c.right ? left : right;
    EXPECT_FALSE(taken->Img->enabled()) << "the taken door empties";
    EXPECT_FALSE(taken->txt->gameObject().activeSelf());
    EXPECT_FALSE(taken->Arrow->gameObject().activeSelf());
    EXPECT_TRUE(other->Img->enabled()) << "the other stays";
    EXPECT_FALSE(wall->box()->enabled());

    // She is put back and crosses once more at the same x. A second pick on the left would bring
    // the meter down to 0.1, and on the right it would push it up from 0.8.
    PlaceAt(c.x, kFree - 2.0f);
    RunPast(kFree + 1.0f);
    tw.RunSeconds(0.4f);
    EXPECT_NEAR(Fill(), c.right ? 0.8f : 0.3f, 1e-4f) << "a wall gives one pick";
}

// The border belongs to the right: x 0 takes the right panel, and -0.01 already takes the left.
INSTANTIATE_TEST_SUITE_P(Sides, CrossingAWall,
                         ::testing::Values(CrossCase{"AtZeroTakesTheRight", 0.0f, true}, CrossCase{"RightOfTheMiddle", 1.2f, true},
                                           CrossCase{"JustLeftOfTheMiddle", -0.01f, false}, CrossCase{"FarLeft", -1.5f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- panels ---

TEST_F(DecorTest, APanelShowsItsEntryOrTheKindsNameAndTheArrowOfItsRequest) {
    Open();
    Pickable_Decore* fireworks = PlacePanel(-1.5f, kFree, DecoreTypes::FireWorks, ItemType::Good);
    EXPECT_EQ(fireworks->txt->text, "FireWorks") << "an entry without a name shows the kind's";
    EXPECT_EQ(fireworks->Arrow->sprite, "arrow_up");
    // The value is read from the record instead of being written as a number, so the test still
    // holds when the catalogue is rebalanced.
    EXPECT_EQ(fireworks->XValue, Record(DecoreTypes::FireWorks).Data[0].XValue);

    // A bad sky is requested but a good one is drawn. The arrow follows the request and points
    // down, while the value below comes from the drawn entry and is positive.
    Pickable_Decore* sky = PlacePanel(1.5f, kFree, DecoreTypes::Sky, ItemType::Bad);
    EXPECT_THAT(sky->txt->text, ::testing::AnyOf("Blue Sky", "Sunset")) << "a good entry for a kind without bad ones";
    EXPECT_EQ(sky->Arrow->sprite, "arrow_down") << "with the arrow of the request";
    EXPECT_GT(sky->XValue, 0.0f);
    EXPECT_EQ(sky->Img->color, sky->data.DoorColor);
    // A flat icon: the holder shows it, smaller, and stops turning.
    engine::GameObject& icon = *sky->Icon;
    EXPECT_EQ(icon.GetComponent<engine::SpriteRenderer>()->sprite, sky->data.icon);
    EXPECT_TRUE(icon.GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(Near(icon.transform().localScale(), glm::vec3(1.0f / 1.5f)));
    EXPECT_FALSE(icon.GetComponent<ItemSpin>()->enabled());
}

TEST_F(DecorTest, APanelWithAModelShowsACopyOfItInFrontOfTheIconHolder) {
    Open();
    // The bad chairs have a single entry, so this draw has a fixed result and the names below can
    // be checked exactly.
    Pickable_Decore* panel = PlacePanel(0.0f, kFree, DecoreTypes::Chairs, ItemType::Bad);
    ASSERT_EQ(panel->txt->text, "Old Crates");
    // With a model, `Icon` refers to the copy and the holder is its parent. With a flat icon, as
    // in the test above, `Icon` is the object that carries the sprite and the spin.
    engine::GameObject* copy = panel->Icon.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate Seat Icon");
    engine::Transform* holder = copy->transform().parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject().name(), "Icon");
    EXPECT_NEAR(holder->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(holder->localPosition().y, 0.0f, 0.1f) << "down at the foot of the door, bobbing";
    EXPECT_NEAR(holder->localPosition().z, -0.06f - 0.5f, 1e-4f);
    EXPECT_TRUE(Near(copy->transform().position(), holder->position()));
}

TEST_F(DecorTest, AStandAlonePanelPicksOnceAndHidesItsIcon) {
    Open();
    MoveFinish(400.0f);
    Pickable_Decore* panel = PlacePanel(0.0f, kFree, DecoreTypes::Decore, ItemType::Bad);
    ASSERT_NE(panel->box(), nullptr);
    EXPECT_TRUE(Near(panel->box()->size(), {1.7f, 1.0f, 0.15f}));
    PlaceAt(0.0f, kFree - 2.0f);
    // Cues collected up to now are thrown away, so the next call returns just those of the pick.
    TakeCues();
    RunPast(kFree + 1.0f);
    EXPECT_TRUE(log.Contains("special decor hit"));
    EXPECT_EQ(TakeCues(), (Strings{"sound Curse4 0.5"}));
    EXPECT_FALSE(panel->box()->enabled());
    EXPECT_FALSE(panel->Icon->activeSelf());
    tw.RunSeconds(0.4f);
    // No value is written into this panel, so the drawn entry's own -0.15 applies: 0.5 - 0.15 =
    // 0.35.
    EXPECT_NEAR(Fill(), 0.35f, 1e-4f);
}

TEST_F(DecorTest, TheSpecialPanelAsksForARewardedAdInsteadOfPickingAtOnce) {
    Open();
    MoveFinish(400.0f);
    Pickable_Decore* panel = PlacePanel(0.0f, kFree, DecoreTypes::Special, ItemType::Good);
    PlaceAt(0.0f, kFree - 2.0f);
    RunPast(kFree + 1.0f);
    EXPECT_FALSE(panel->box()->enabled()) << "the offer is spent";
    // Touching the panel sends the request for the ad and nothing else: the meter stays at exactly
    // 0.5 and no sky is made.
    EXPECT_EQ(RewardedPlacements(engine::Platform::Get()), Strings{"Gameplay_SpecialDecor"});
    EXPECT_FALSE(catalogue->TempSky) << "nothing without the reward";
    EXPECT_EQ(Fill(), 0.5f);
    // The test calls this itself, as no ad is played here. The set comes in three parts, sky,
    // fireworks and weather, and the panel empties like a taken door.
    panel->StandAlonePick();  // what the granted reward runs
    EXPECT_TRUE(catalogue->TempSky);
    EXPECT_TRUE(catalogue->TempFireWorks);
    EXPECT_TRUE(catalogue->TempWeather);
    EXPECT_FALSE(panel->txt->gameObject().activeSelf());
}

// --- the mother's walk after a pick ---

struct WalkCase {
    const char* name;
    // The meter before the pick. Adding `value` gives the level that decides the walk: 0.5 and
    // 0.15 end at 0.65.
    float fill;
    float value;
    Strings cues;  // at the pick
    // The animator's value at the end: 0.2 when the meter finishes at half or above, 0.4 when it
    // finishes below.
    float walk;
    bool upgrade;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class APick : public DecorTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(APick, PlaysItsCueMovesTheMeterAndLetsTheWalkFollowItAfterward) {
    const WalkCase& c = GetParam();
    Open();
    SetFill(c.fill);
    // 0.3 is neither of the two results, 0.2 and 0.4, so a walk that changes too early or not at
    // all shows up.
    anim->SetFloat("val", 0.3f);
    Pickable_Decore* panel = PlacePanel(0.0f, kFree, DecoreTypes::Decore, ItemType::Bad);
    TakeCues();
    // The value is written after set-up, which would otherwise replace it with the entry's. The
    // pick is then called directly, without a run or a trigger.
    panel->XValue = c.value;
    panel->onPicked();
    EXPECT_EQ(TakeCues(), c.cues);
    // At 0.02 s a frame this is 14 frames, and the next wait adds 2. The change of walk therefore
    // has to start between 0.28 and 0.32 s after the pick.
    tw.RunSeconds(0.28f);
    EXPECT_EQ(Walk(), 0.3f) << "the walk waits for the meter";
    tw.RunSeconds(0.04f);
    EXPECT_EQ(TakeCues(), c.upgrade ? Strings{"sound MomUpgrade 1"} : Strings{});
    // The walk blends towards its new value instead of jumping, so it gets a second to settle.
    tw.RunSeconds(1.0f);
    EXPECT_NEAR(Walk(), c.walk, 1e-5f);
}

// Cue and walk are decided by different things. The cue follows the value's sign, with 0 counted
// as bad; the walk follows the level reached. So 0.6 - 0.1 plays the curse yet ends at half, which
// still counts as the good look and brings the upgrade sound.
INSTANTIATE_TEST_SUITE_P(Picks, APick,
                         ::testing::Values(WalkCase{"AGoodOne", 0.5f, 0.15f, {"sound Pick4 1"}, 0.2f, true},
                                           WalkCase{"ABadOneBelowHalf", 0.5f, -0.15f, {"sound Curse4 0.5"}, 0.4f, false},
                                           WalkCase{"ExactlyHalfIsTheGoodLook", 0.6f, -0.1f, {"sound Curse4 0.5"}, 0.2f, true},
                                           WalkCase{"NothingIsABadCue", 0.2f, 0.0f, {"sound Curse4 0.5"}, 0.4f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- what the picks put into the world ---

struct RowCase {
    const char* name;
    DecoreTypes type;
    // Finish line and rows are both measured from the pick at z 40, so 55 puts the line at z 95
    // and a row at 20 stands at z 60.
    float toFinish;              // from the pick to the finish line
    std::vector<float> aheadAt;  // rows, as distances ahead of the pick
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ARowPick : public DecorTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ARowPick, PutsRowsFromAheadOfHerUpToTheFinishLine) {
    const RowCase& c = GetParam();
    Open();
    const float pickZ = 40.0f;
    PlaceAt(0.0f, pickZ);
    MoveFinish(pickZ + c.toFinish);
    const bool chairs = c.type == DecoreTypes::Chairs;
    // This panel stands far beyond the finish line and is never reached. It is there to draw an
    // entry, which the side built by hand then passes to the catalogue.
    Pickable_Decore* panel = PlacePanel(0.0f, 300.0f, c.type, ItemType::Good);
    DecoreSides side = Side(c.type, ItemType::Good);
    side.Obj = panel;
    catalogue->Pickable(side);
    const std::string row = chairs ? "Seat Row" : "Side Row";
    EXPECT_EQ(CopiesUnderCatalogue(row), c.aheadAt.empty() ? 0 : 1) << "the first row comes at once";
    // Later rows follow one after another, so the wait allows 0.2 s for each plus half a second
    // for the last to drop: 1.3 s for four rows.
    tw.RunSeconds(0.2f * static_cast<float>(c.aheadAt.size()) + 0.5f);
    std::vector<float> ahead;
    // The distances are gathered in child order and compared one by one below, so the rows have to
    // be made from the nearest to the farthest. The other children of the catalogue are skipped by
    // name.
    for (engine::Transform* child : catalogue->transform().children()) {
        if (child->gameObject().name() != row) continue;
        ahead.push_back(child->position().z - pickZ);
        EXPECT_NEAR(child->position().y, chairs ? -0.25f : 0.0f, 1e-4f);
        EXPECT_NEAR(child->position().x, 0.0f, 1e-4f);
        // Each anchor now holds a model of the entry, dropped into place at full size.
        const ChairModel* models = child->gameObject().GetComponent<ChairModel>();
        for (const auto& model : models->Positions) {
            ASSERT_TRUE(model);
            // A copy keeps its template's name, which shows that the model comes from the entry
            // the panel drew.
            EXPECT_EQ(model->name(), panel->data.EnvObj->name());
            EXPECT_TRUE(Near(model->transform().localPosition(), glm::vec3(0.0f)));
            EXPECT_TRUE(Near(model->transform().localScale(), glm::vec3(1.0f)));
        }
    }
    ASSERT_EQ(ahead.size(), c.aheadAt.size());
    for (std::size_t i = 0; i < ahead.size(); ++i) EXPECT_NEAR(ahead[i], c.aheadAt[i], 1e-3f) << i;
}

// Seats start 20 ahead and come every 10, so with the line at 55 the row at 60 no longer fits.
// Side rows start 5 ahead and come every 5, so with 21 the last stands at 20. The cases at 19.9,
// 20.1 and 4.9 test the first row just short of the line and just inside it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ARowPick,
    ::testing::Values(RowCase{"SeatsEveryTenFromTwentyAhead", DecoreTypes::Chairs, 55.0f, {20, 30, 40, 50}},
                      RowCase{"NoSeatsWithinTwentyOfTheFinish", DecoreTypes::Chairs, 19.9f, {}},
                      RowCase{"OneSeatRowJustInside", DecoreTypes::Chairs, 20.1f, {20}},
                      RowCase{"SidesEveryFiveFromFiveAhead", DecoreTypes::Side_Decore, 21.0f, {5, 10, 15, 20}},
                      RowCase{"NoSidesWithinFiveOfTheFinish", DecoreTypes::Side_Decore, 4.9f, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DecorTest, ARowPopsUpThenDrops) {
    Open();
    PlaceAt(0.0f, 40.0f);
    // The line is 21 ahead of her, so one row fits, at 20, and TempChair must be that row.
    MoveFinish(61.0f);
    Pickable_Decore* panel = PlacePanel(0.0f, 300.0f, DecoreTypes::Chairs, ItemType::Good);
    catalogue->Chairs(panel->data);
    const ChairModel* row = catalogue->TempChair->GetComponent<ChairModel>();
    engine::GameObject& model = *row->Positions.front();
    // The model starts at scale 0 and 3 above its anchor. It grows to full size within 0.2 s while
    // still up there, and then falls to the anchor.
    EXPECT_TRUE(Near(model.transform().localScale(), glm::vec3(0.0f)));
    EXPECT_NEAR(model.transform().localPosition().y, 3.0f, 1e-4f);
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(Near(model.transform().localScale(), glm::vec3(1.0f)));
    // The tolerance is wider here because the drop may already have begun on this frame.
    EXPECT_NEAR(model.transform().localPosition().y, 3.0f, 0.05f) << "the drop starts after the pop";
    tw.RunSeconds(0.5f);
    EXPECT_NEAR(model.transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(DecorTest, ARugUnrollsFromHerToTheFinishLine) {
    Open();
    PlaceAt(0.4f, 60.0f);
    MoveFinish(90.0f);
    Pickable_Decore* panel = PlacePanel(0.0f, 300.0f, DecoreTypes::Rug, ItemType::Bad);
    // The one bad rug is the third entry, so its place is known without depending on the draw.
    ASSERT_EQ(panel->data.index, 2);
    catalogue->RUG(panel->data);
    ASSERT_TRUE(catalogue->TempRug);
    RugMovemnt* rug = catalogue->TempRug->GetComponent<RugMovemnt>();
    const RugMovemnt* original = catalogue->RugTemplate.get();
    // Only z comes from her. She stands at x 0.4, but the rug keeps its template's x and y, so it
    // stays in place across the track.
    EXPECT_TRUE(Near(rug->transform().position(), {original->transform().localPosition().x, original->transform().localPosition().y, 60.0f}));
    EXPECT_EQ(rug->SpriteObj->sprite, "square");
    EXPECT_TRUE(rug->canWork);
    tw.Step(10);
    EXPECT_NEAR(rug->Roll->transform().localPosition().z, 10.0f * rug->RollSpeed, 1e-3f) << "one step a frame";
    // The strip grows from where she stood up to the roll: 10 long with its centre at 5, it covers
    // 0 to 10. Its length is `size.y`, and `size.x` stays at the rug's width.
    EXPECT_NEAR(rug->SpriteObj->transform().localPosition().z, 5.0f, 1e-3f);
    EXPECT_NEAR(rug->SpriteObj->size.y, 10.0f, 1e-3f);
    EXPECT_NEAR(rug->SpriteObj->size.x, rug->width, 1e-5f);
    // The way to the line is 30, and the first 10 steps covered 10 of it, so 40 more are enough
    // for the rug to finish and stop itself.
    tw.Step(40);
    EXPECT_FALSE(rug->canWork);
    EXPECT_FALSE(rug->Roll->activeSelf()) << "the roll goes at the finish line";
    // The roll moves in whole steps, so it can stop a little off the line.
    EXPECT_NEAR(rug->Roll->transform().position().z, 90.0f, 1.0f);
}

TEST_F(DecorTest, SkiesAreReusedFireworksComeOnceWeatherAddsUp) {
    Open();
    Pickable_Decore* panel = PlacePanel(0.0f, 300.0f, DecoreTypes::Sky, ItemType::Good);
    DecoreReference::ObjData sky = panel->data;
    // The index is set by hand, since it selects the look of the sky. Changing from 2 to 3 must
    // restyle the same object, not add a second one.
    sky.index = 2;
    catalogue->Sky(sky);
    engine::GameObject* first = catalogue->TempSky.get();
    ASSERT_NE(first, nullptr);
    sky.index = 3;
    catalogue->Sky(sky);
    EXPECT_EQ(catalogue->TempSky.get(), first);
    EXPECT_EQ(CopiesUnderCatalogue("Decor Sky"), 1);
    EXPECT_TRUE(first->transform().Find("Moon And Stars")->gameObject().activeSelf()) << "the night sky shows its moon";

    const DecoreReference::ObjData fireworks = Record(DecoreTypes::FireWorks).Data[0];
    // The same call is made twice for fireworks and then for weather, with opposite results: the
    // fireworks stay at one copy, while each call for weather adds another child under its parent.
    catalogue->Fireworks(fireworks);
    catalogue->Fireworks(fireworks);
    EXPECT_EQ(CopiesUnderCatalogue("Fireworks"), 1);

    const DecoreReference::ObjData rain = Record(DecoreTypes::Weather).Data[1];
    catalogue->Weather(rain);
    catalogue->Weather(rain);
    EXPECT_EQ(catalogue->WeatherParent->transform().childCount(), 2u);
}

TEST_F(DecorTest, TheSpecialSetBringsItsWeatherFireworksAndTheFirstSky) {
    Open();
    // No entry is passed in, so nothing here depends on a draw and the names can be checked
    // exactly.
    catalogue->Special();
    ASSERT_TRUE(catalogue->TempWeather && catalogue->TempFireWorks && catalogue->TempSky);
    EXPECT_EQ(catalogue->TempWeather->name(), "Snow");
    EXPECT_EQ(catalogue->TempFireWorks->name(), "Golden Fireworks");
    EXPECT_EQ(catalogue->SpecialSky.index, 0);
    EXPECT_TRUE(log.Contains("Sky Index: 0"));
}

// The runtime drops cached templates when the run starts; those the scene names stay, so the
// decor is still made.
TEST_F(DecorTest, EverythingAPickMakesOutlivesTheTemplateCache) {
    Open();
    // The cache is emptied after the scene has opened but before anything is copied, so whatever
    // is made below must come from templates the scene itself still holds.
    world().Module<engine::Resources>().UnloadUnused();
    PlaceAt(0.0f, 40.0f);
    // The line is 35 ahead, which leaves room for the first seat row at 20 and the first side row
    // at 5. Were it nearer than 20, TempChair would stay empty.
    MoveFinish(75.0f);
    DecoreWall* wall = PlaceWall(kFree, Side(DecoreTypes::Rug, ItemType::Good), Side(DecoreTypes::Rug, ItemType::Good));
    ASSERT_TRUE(wall && wall->LeftSide.Obj) << "walls still get their panels";
    for (DecoreTypes type : {DecoreTypes::Chairs, DecoreTypes::Side_Decore, DecoreTypes::Rug, DecoreTypes::Sky,
                             DecoreTypes::Weather, DecoreTypes::FireWorks}) {
        Pickable_Decore* panel = PlacePanel(0.0f, 300.0f, type, ItemType::Good);
        DecoreSides side = Side(type, ItemType::Good);
        // The side is filled by hand, as in the row test, so that each kind goes through the same
        // entry point as a pick at a wall.
        side.Obj = panel;
        catalogue->Pickable(side);
    }
    EXPECT_TRUE(catalogue->TempChair && catalogue->TempSide_Decore && catalogue->TempRug && catalogue->TempSky &&
                catalogue->TempWeather && catalogue->TempFireWorks);
    EXPECT_TRUE(catalogue->TempChair->GetComponent<ChairModel>()->Positions.front()) << "with their models";
    pile->AddBox(1);
    EXPECT_EQ(pile->boxes.size(), 1u);
}

TEST_F(DecorTest, TheLevelsOwnWallChangesTheTrackAhead) {
    Open();
    // She starts 6 before the level's first wall at z 16, on its left half.
    PlaceAt(-1.5f, 10.0f);
    RunPast(18.0f);
    tw.RunSeconds(0.5f);
    // The wall may have swapped its sides, so the pick can be good or bad. Either result is
    // accepted, 0.65 or 0.35, as long as the meter moved by 0.15.
    EXPECT_NEAR(std::abs(Fill() - 0.5f), 0.15f, 1e-4f) << "one of the chair sides";
    EXPECT_GE(CopiesUnderCatalogue("Seat Row"), 2) << "seats ahead of her";
}

}  // namespace
}  // namespace game::testing
