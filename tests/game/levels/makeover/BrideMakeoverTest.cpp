// The bride makeover in the shipped "Bride Run" scene: dress items swap the bride's piece of their
// own group, move the meter and set her walk; spawners place the catalogue's items; the shown
// dress is saved at the finish line and put back on from the store.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/levels/makeover/BridePickable.h"
#include "game/levels/makeover/DressTwin.h"
#include "tests/game/levels/makeover/BrideFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::Near;

// Puts dress items in the bride's way, lets her run through them, and compares the pieces shown,
// the meter, the walk value and the store with what each item should cause. A test opens the scene
// first, then places items, then runs: RunPast goes by distance, while RunUntilPicked stops at the
// pick so that delays can be timed from it. An item's index has to mean the same piece in the
// catalogue and in the dress holder, and the tests of the shipped data check that. The store
// outlives a scene, so a dress saved in one can be put on in the next.
constexpr float kItemZ = 8.0f;

// Runs until the item the spawner placed has been taken.
void RunUntilPicked(PickableHandlerBride& spawner, engine::testing::TestWorld& tw) {
    GameManager::Instance->startGame();
    // Ends on the frame in which the item goes inactive, so that times measured afterwards count
    // from the pick. It gives up after 300 frames, 6 s, and ends at once if the spawner placed
    // nothing.
    for (int frame = 0; frame < 300 && spawner.temp && spawner.temp->activeSelf(); ++frame) tw.Step();
}

// --- each group replaces only its own piece ---

class AnItemOfAGroup : public BrideTest, public ::testing::WithParamInterface<BrideMakeOverType> {};

TEST_P(AnItemOfAGroup, ReplacesThatGroupsPieceAndLeavesTheOthers) {
    const BrideMakeOverType group = GetParam();
    Open();
    // Each group shows piece 0 first, so that a pick which cleared or changed a neighbour is
    // noticed. For a Shoes item the expected lists are {1} for Shoes and {0} for the other four.
    WearEverywhere(0);
    PickableHandlerBride* spawner = PlaceItem(group, 1, kItemZ);
    ASSERT_TRUE(spawner->temp) << "the spawner placed the item";
    RunPast(kItemZ + 1.0f);

    EXPECT_FALSE(spawner->temp->activeSelf()) << "the item is taken";
    for (BrideMakeOverType other : kGroups) {
        SCOPED_TRACE(GroupName(other));
        EXPECT_THAT(Shown(other), ElementsAre(other == group ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, AnItemOfAGroup, ::testing::ValuesIn(kGroups),
                         [](const auto& p) { return std::string(GroupName(p.param)); });

TEST_F(BrideTest, ASecondSkirtReplacesTheFirst) {
    Open();
    PlaceItem(BrideMakeOverType::Skirt, 0, kItemZ);
    // Three units behind the first, at z 11. The run to z 9 ends between the two, so the first
    // skirt is seen alone before the run to z 12 replaces it.
    PlaceItem(BrideMakeOverType::Skirt, 2, kItemZ + 3.0f);
    RunPast(kItemZ + 1.0f);
    EXPECT_THAT(Shown(BrideMakeOverType::Skirt), ElementsAre(0));
    RunPast(kItemZ + 4.0f);
    EXPECT_THAT(Shown(BrideMakeOverType::Skirt), ElementsAre(2));
    for (BrideMakeOverType other : {BrideMakeOverType::Hairs, BrideMakeOverType::UpperBody, BrideMakeOverType::Shoes,
                                    BrideMakeOverType::Crown})
        EXPECT_THAT(Shown(other), IsEmpty()) << GroupName(other);
}

// --- the meter, the cue and the walk ---

struct PickCase {
    const char* name;
    BrideMakeOverType group;
    int index;
    float fill;       // the meter before the pick
    float value;      // the entry's value; NAN keeps the shipped one
    float fillAfter;  // the meter once it has moved
    Strings cues;     // heard and shown at the pick
    float walk;       // "val" after the check
    bool upgrade;     // the check plays MomUpgrade
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, not
// the raw bytes of the struct.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class APick : public BrideTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(APick, MovesTheMeterPlaysItsCueAndSetsTheWalkAfterTheMeterMoved) {
    const PickCase& c = GetParam();
    Open();
    SetFill(c.fill);
    // NAN compares unequal even to itself, so isnan is the only way to recognise the "keep the
    // shipped value" mark.
    if (!std::isnan(c.value)) {
        // A case that sets its own value has to belong to the Crown or UpperBody group, since
        // these are the two lists chosen from here. The entry is changed before PlaceItem, so that
        // the placed item carries the new value.
        std::vector<BrideData>& group = c.group == BrideMakeOverType::Crown ? catalogue->Crown : catalogue->UpperBody;
        group[static_cast<std::size_t>(c.index)].value = c.value;
    }
    anim->SetFloat("val", 0.3f);  // neither walk, so that the check shows
    PickableHandlerBride* spawner = PlaceItem(c.group, c.index, kItemZ);
    // Empties the record after placing the item, so that the next call returns the cues of the
    // pick alone.
    TakeCues();
    RunUntilPicked(*spawner, tw);
    // Read straight after the pick, because she runs on and the effect's place is compared with
    // where she was.
    const glm::vec3 pickedAt = bride->transform().position();

    EXPECT_EQ(TakeCues(), c.cues);
    // The good picks list two cues, a sound and the Poof; the bad ones list a sound only, and then
    // there is no effect whose place could be checked.
    if (c.cues.size() > 1) {
        const glm::vec3 poof = PoofAt();
        // The effect's own z is passed as the expected one, so this compares x and height only.
        // The next check allows 0.2 in z, because she moves on between frames.
        EXPECT_TRUE(Near(poof, {pickedAt.x, pickedAt.y + 1.0f, poof.z})) << "a unit above her";
        EXPECT_NEAR(poof.z, pickedAt.z, 0.2f) << "where she took it";
    }
    // 13 frames after the pick the walk must still be the 0.3 set above. The meter may be 0.03
    // short: on the way from 0.5 to 0.65 it has to have reached 0.62.
    tw.RunSeconds(0.26f);
    EXPECT_EQ(Walk(), 0.3f) << "the walk waits for the meter";
    EXPECT_NEAR(Fill(), c.fillAfter, 0.03f) << "the meter has nearly moved";
    // Now 0.32 s after the pick. The check has to fall between these two moments, and MomUpgrade
    // is the sign that it ran and found the meter at half or more.
    tw.RunSeconds(0.06f);
    EXPECT_EQ(TakeCues(), c.upgrade ? Strings{"sound MomUpgrade 1"} : Strings{});
    // Gives the walk value and the meter time to come to rest before they are compared closely.
    tw.RunSeconds(1.0f);
    EXPECT_NEAR(Walk(), c.walk, 1e-5f);
    EXPECT_NEAR(Fill(), c.fillAfter, 1e-5f);
}

// What decides the walk is where the meter ends, not whether the item was good. The third case
// drops from 0.75 by 0.25 to exactly 0.5, which still counts as good and gives 0.2. The fourth
// rises from 0.1 to 0.25, stays below half and gives 0.4. The last starts at 0.95 and is held at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Picks, APick,
    ::testing::Values(PickCase{"AGoodSkirtRaisesIt", BrideMakeOverType::Skirt, 0, 0.5f, NAN, 0.65f,
                               {"sound Pick3 1", "particle Poof"}, 0.2f, true},
                      PickCase{"ABadHoodieLowersIt", BrideMakeOverType::UpperBody, 2, 0.5f, NAN, 0.3f,
                               {"sound Curse1 0.5"}, 0.4f, false},
                      PickCase{"ABadPickLeavingItAtHalfStillWalksWell", BrideMakeOverType::Crown, 2, 0.75f, -0.25f, 0.5f,
                               {"sound Curse1 0.5"}, 0.2f, true},
                      PickCase{"AGoodPickThatLeavesItBelowHalfWalksBadly", BrideMakeOverType::Crown, 0, 0.1f, NAN, 0.25f,
                               {"sound Pick3 1", "particle Poof"}, 0.4f, false},
                      PickCase{"TheMeterStopsFull", BrideMakeOverType::Crown, 1, 0.95f, NAN, 1.0f,
                               {"sound Pick3 1", "particle Poof"}, 0.2f, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrideTest, TheWalkStartsFromTheMeter) {
    Open();
    EXPECT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Walk(), BrideMakeOverData::kGoodWalk) << "half full walks well from the start";
}

// --- spawners ---

TEST_F(BrideTest, ASpawnerPlacesOneRaisedCopyThatCarriesItsEntry) {
    Open();
    PickableHandlerBride* spawner = PlaceItem(BrideMakeOverType::Skirt, 3, kItemZ);
    ASSERT_TRUE(spawner->temp);
    engine::GameObject& copy = *spawner->temp;
    EXPECT_EQ(copy.transform().parent(), &spawner->transform());
    // The copy stands over the spawner's place on the lane, raised by a fixed 0.25 plus the
    // entry's own offset.
    EXPECT_TRUE(Near(copy.transform().position(), {0.0f, 0.25f + catalogue->Skirt[3].yOffset, kItemZ}));
    const BridePickable* item = copy.GetComponent<BridePickable>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, BrideMakeOverType::Skirt);
    EXPECT_EQ(item->Index, 3);
    EXPECT_EQ(item->value, catalogue->Skirt[3].value);
    EXPECT_EQ(item->condition, ItemType::Bad);

    // Replaces the first copy, so the references copy and item taken above must not be used from
    // here on.
    spawner->Spawn();
    tw.Step();
    int copies = 0;
    for (engine::Transform* child : spawner->transform().children())
        copies += child->gameObject().GetComponent<BridePickable>() ? 1 : 0;
    EXPECT_EQ(copies, 1) << "spawning again replaces the copy";
    // No frame runs between this call and the checks: both the pointer in temp and the child
    // object have to be gone when Destroy returns.
    spawner->Destroy();
    EXPECT_FALSE(spawner->temp);
    EXPECT_TRUE(spawner->transform().children().empty());
}

TEST_F(BrideTest, ASpawnerForAnEntryTheCatalogueLacksPlacesNothing) {
    Open();
    // The skirts have places 0 to 3, so 4 is the first one past the end, -1 lies just before the
    // start and 99 is far outside. The spawner itself is still created; only its item is absent.
    for (int index : {4, -1, 99}) {
        PickableHandlerBride* spawner = PlaceItem(BrideMakeOverType::Skirt, index, kItemZ);
        EXPECT_FALSE(spawner->temp) << index;
        EXPECT_TRUE(spawner->transform().children().empty()) << index;
    }
    // The five groups are 0 to 4, so the cast makes a value that matches no list in the catalogue.
    PickableHandlerBride* outside = PlaceItem(static_cast<BrideMakeOverType>(7), 0, kItemZ);
    EXPECT_FALSE(outside->temp) << "a group outside the enumeration";
}

// --- clearing groups and dressing by the level ---

TEST_F(BrideTest, DisableItemsHidesSkirtHairAndUpperBodyButNotShoesOrCrown) {
    Open();
    // Puts a piece on in all five groups, so that the two groups left alone can be told from
    // groups that were empty to begin with.
    WearEverywhere(1);
    catalogue->DisableItems();
    EXPECT_THAT(Shown(BrideMakeOverType::Skirt), IsEmpty());
    EXPECT_THAT(Shown(BrideMakeOverType::Hairs), IsEmpty());
    EXPECT_THAT(Shown(BrideMakeOverType::UpperBody), IsEmpty());
    EXPECT_THAT(Shown(BrideMakeOverType::Shoes), ElementsAre(1));
    EXPECT_THAT(Shown(BrideMakeOverType::Crown), ElementsAre(1));
}

struct StartDressCase {
    const char* name;
    int startBrideClothIndex;
    std::vector<int> skirts;
    float fill;
};
void PrintTo(const StartDressCase& c, std::ostream* os) { *os << c.name; }

class DressingFromTheLevel : public BrideTest, public ::testing::WithParamInterface<StartDressCase> {};

// AutoDress(false) takes the skirt from the level's startBrideClothIndex, and putting it on moves
// the meter as a pick does. An index without an entry must leave both the skirt and the meter as
// they were.
TEST_P(DressingFromTheLevel, PutsOnTheLevelsSkirtOrChangesNothingForOneTheCatalogueLacks) {
    const StartDressCase& c = GetParam();
    Open();
    // She already wears skirt 1, so that "changes nothing" can be told from "takes everything
    // off".
    Pieces(BrideMakeOverType::Skirt)[1]->SetActive(true);
    GameManager::Instance->CurrentLevel()->startBrideClothIndex = c.startBrideClothIndex;
    dress->AutoDress(false);
    // Time for the meter to finish moving before it is read.
    tw.RunSeconds(0.5f);
    EXPECT_EQ(Shown(BrideMakeOverType::Skirt), c.skirts);
    EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    for (BrideMakeOverType other : {BrideMakeOverType::Hairs, BrideMakeOverType::Shoes}) EXPECT_THAT(Shown(other), IsEmpty());
}

// Index 3 is the last skirt: it replaces skirt 1 and takes the meter from 0.5 down to 0.3. Index 4
// and -1 lie on either side of the list and leave skirt 1 and 0.5 in place.
INSTANTIATE_TEST_SUITE_P(StartIndex, DressingFromTheLevel,
                         ::testing::Values(StartDressCase{"WithinTheGroup", 3, {3}, 0.3f},
                                           StartDressCase{"BeyondTheGroup", 4, {1}, 0.5f},
                                           StartDressCase{"Negative", -1, {1}, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrideTest, AutoDressAtRandomPutsOnOneCatalogueSkirt) {
    Open();
    dress->AutoDress(true);
    tw.RunSeconds(0.5f);
    const std::vector<int> shown = Shown(BrideMakeOverType::Skirt);
    // Has to stop the test on failure, since shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    // The skirt is random, so the expected meter is worked out from whichever one is shown.
    EXPECT_NEAR(Fill(), 0.5f + catalogue->Skirt[static_cast<std::size_t>(shown[0])].value, 1e-5f);
}

// --- the saved dress ---

TEST_F(BrideTest, TheFinishLineSavesTheShownPieces) {
    Open();
    // Places for two groups from which she picks nothing. They are not 0, so a save that overwrote
    // them with a default would show.
    Store("PreviousShoes", 2);
    Store("PreviousUpperBody", 1);
    PlaceItem(BrideMakeOverType::Skirt, 2, kItemZ);
    PlaceItem(BrideMakeOverType::Hairs, 0, kItemZ + 2.0f);
    PlaceItem(BrideMakeOverType::Crown, 1, kItemZ + 4.0f);
    RunPast(kItemZ + 5.0f);
    ASSERT_THAT(Shown(BrideMakeOverType::Crown), ElementsAre(1));
    EXPECT_EQ(Stored("isDresSaved"), 0) << "nothing is saved during the run";

    // Skips most of the lane. She is set down short of the finish line, because she has to run
    // across it for the save to happen.
    PlaceAt(155.0f);
    RunPast(170.0f);
    ASSERT_TRUE(bride->TempStop) << "she stops at the finish line";
    EXPECT_EQ(Stored("PreviousSkirt"), 2);
    EXPECT_EQ(Stored("PreviousHair"), 0);
    EXPECT_EQ(Stored("PreviousCrown"), 1);
    EXPECT_EQ(Stored("PreviousShoes"), 2) << "no shoes shown: the earlier place stays";
    EXPECT_EQ(Stored("PreviousUpperBody"), 1);
    EXPECT_EQ(Stored("isDresSaved"), 1);
    EXPECT_EQ(GameData::Coins(), 0) << "the walk to the prince decides the level, not the finish line";
}

TEST_F(BrideTest, SavingCountsOnlyPiecesShownInTheSceneAndTheLastOfSeveral) {
    Open();
    // Differs from the piece 1 shown below, so that a 2 read back proves that nothing was written.
    Store("PreviousHair", 2);
    Store("PreviousCrown", 2);
    WearEverywhere(1);
    // Skirts 1 and 3 are now both shown, and the later place in the list is the one to be saved.
    Pieces(BrideMakeOverType::Skirt)[3]->SetActive(true);
    engine::GameObject& head = Pieces(BrideMakeOverType::Hairs)[1]->transform().parent()->gameObject();
    // Hiding one parent covers both groups only if hair and crown share it, so the test stops here
    // if they do not.
    ASSERT_EQ(&Pieces(BrideMakeOverType::Crown)[1]->transform().parent()->gameObject(), &head);
    // The pieces keep their own active flags, so Shown would still list them. The save must look
    // at whether they are visible with their parents.
    head.SetActive(false);  // her hair and crown hang from it
    dress->SetPrevious();
    EXPECT_EQ(Stored("PreviousHair"), 2) << "a piece under a hidden parent is not shown";
    EXPECT_EQ(Stored("PreviousCrown"), 2);
    EXPECT_EQ(Stored("PreviousSkirt"), 3) << "the last shown skirt";
    EXPECT_EQ(Stored("PreviousShoes"), 1);
    EXPECT_EQ(Stored("PreviousUpperBody"), 1);
}

struct RestoreCase {
    const char* name;
    // Written before the restore. A key left out here is not written by the case.
    std::vector<std::pair<const char*, int>> stored;
    int wornSkirt;                       // shown before the restore, -1 for none
    std::vector<std::vector<int>> shown;  // per group after it, in kGroups order
    std::vector<std::pair<const char*, int>> repaired = {};  // what the save holds after it, where not `stored`
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class PuttingTheDressBack : public BrideTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PuttingTheDressBack, ShowsEachSavedPieceRepairsPlacesOutsideTheirListAndClearsTheFlag) {
    const RestoreCase& c = GetParam();
    Open();
    // Set so that the check for 0 after the restore proves that GetPrevious cleared it.
    Store("isDresSaved", 1);
    for (const auto& [key, value] : c.stored) Store(key, value);
    if (c.wornSkirt >= 0) Pieces(BrideMakeOverType::Skirt)[static_cast<std::size_t>(c.wornSkirt)]->SetActive(true);
    dress->GetPrevious();
    // The expected lists are matched by position, so a case must give one list for each entry of
    // kGroups.
    for (std::size_t g = 0; g < std::size(kGroups); ++g) EXPECT_EQ(Shown(kGroups[g]), c.shown[g]) << GroupName(kGroups[g]);
    EXPECT_EQ(Stored("isDresSaved"), 0);
    for (const auto& [key, value] : c.stored) {
        // Both keys are C strings; the string_view makes this compare their text and not their
        // addresses. A key without a repaired value has to hold what was stored.
        const auto repaired = std::find_if(c.repaired.begin(), c.repaired.end(), [&](const auto& r) { return std::string_view(r.first) == key; });
        EXPECT_EQ(Stored(key), repaired == c.repaired.end() ? value : repaired->second) << key;
    }
}

// In the third case the skirts end at place 3 and the shoes at 2, so 99 becomes 3, a shoe place of
// 3 becomes 2 and -1 becomes 0; the places 2 and 1 are valid and stay. In the last case skirt 1 is
// worn and 2 is saved, so both are shown afterwards: the restore adds pieces and takes none off.
INSTANTIATE_TEST_SUITE_P(
    Saves, PuttingTheDressBack,
    ::testing::Values(
        RestoreCase{"Saved", {{"PreviousSkirt", 1}, {"PreviousHair", 2}, {"PreviousUpperBody", 0}, {"PreviousShoes", 1}, {"PreviousCrown", 2}},
                    -1, {{1}, {2}, {0}, {1}, {2}}},
        RestoreCase{"KeysNeverWrittenReadAsTheFirstPieces", {}, -1, {{0}, {0}, {0}, {0}, {0}}},
        // A damaged save, or one from a figure with more pieces: the nearest piece, stored again.
        RestoreCase{"PlacesOutsideTheirListsTakeTheNearestPiece",
                    {{"PreviousSkirt", 99}, {"PreviousHair", -1}, {"PreviousUpperBody", 2}, {"PreviousShoes", 3}, {"PreviousCrown", 1}},
                    -1, {{3}, {0}, {2}, {2}, {1}}, {{"PreviousSkirt", 3}, {"PreviousHair", 0}, {"PreviousShoes", 2}}},
        RestoreCase{"NothingIsHidden", {{"PreviousSkirt", 2}}, 1, {{1, 2}, {0}, {0}, {0}, {0}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrideTest, ABrideThatWearsTheSavedDressPutsItOnWhenSheStartsOnlyIfOneWasSaved) {
    engine::GameObject* figure = engine::Resources::LoadTemplate("Bride/Bride");
    ASSERT_NE(figure, nullptr);
    // Set on the template before the scene opens, and only once: the brides of both scenes opened
    // below depend on it.
    figure->GetComponent<DressHolder>()->wearSavedDress = true;
    // A place is stored but the flag is not, so she must stay in her slip. This shows that the
    // flag decides, not the presence of a place.
    Store("PreviousSkirt", 1);
    Open();
    for (BrideMakeOverType group : kGroups) EXPECT_THAT(Shown(group), IsEmpty()) << "no dress saved: " << GroupName(group);

    PlaceItem(BrideMakeOverType::Skirt, 2, kItemZ);
    PlaceItem(BrideMakeOverType::Shoes, 1, kItemZ + 2.0f);
    RunPast(kItemZ + 3.0f);
    PlaceAt(155.0f);
    RunPast(170.0f);
    ASSERT_EQ(Stored("isDresSaved"), 1);

    Open();  // the next scene with the bride in it
    EXPECT_THAT(Shown(BrideMakeOverType::Skirt), ElementsAre(2));
    EXPECT_THAT(Shown(BrideMakeOverType::Shoes), ElementsAre(1));
    EXPECT_THAT(Shown(BrideMakeOverType::Hairs), ElementsAre(0)) << "a group never saved shows its first piece";
    // The flag is used up when she puts the dress on.
    EXPECT_EQ(Stored("isDresSaved"), 0);
}

// --- the shipped data ---

TEST_F(BrideTest, TheCatalogueAndTheDressHolderNameTheSamePiecesInTheSameOrder) {
    Open();
    for (BrideMakeOverType group : kGroups) {
        SCOPED_TRACE(GroupName(group));
        const std::vector<BrideData>& entries = *catalogue->Group(group);
        const DressHolder::Pieces& pieces = Pieces(group);
        // Has to hold before the loop, which uses one index for both lists.
        ASSERT_EQ(entries.size(), pieces.size());
        ASSERT_GE(entries.size(), 3u) << "good and bad choices in every group";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BrideData& entry = entries[i];
            SCOPED_TRACE(pieces[i]->name());
            // Compares the objects themselves, not their names. A pick carries only a group and an
            // index, so a different order here would dress her in another piece than the item
            // showed.
            EXPECT_EQ(entry.CompatibleObj.get(), pieces[i].get());
            EXPECT_FALSE(pieces[i]->activeSelf()) << "she starts in her plain slip";
            ASSERT_TRUE(entry.pickable);
            EXPECT_EQ(entry.type, group);
            EXPECT_EQ(entry.pickable->type, group) << "the item template is of its entry's group";
            EXPECT_EQ(entry.pickable->Index, static_cast<int>(i)) << "the catalogue wrote the index into it";
            // The two sides have to agree in both directions: an entry worth 0 or less must not be
            // marked Good.
            EXPECT_EQ(entry.value > 0.0f, entry.Itmetype == ItemType::Good) << "good picks raise the meter";
        }
    }
}

TEST_F(BrideTest, BothShoesOfAPairShowAndHideTogether) {
    Open();
    // The holder lists one shoe of each pair; the other is reached through its DressTwin.
    for (const auto& shoe : dress->Shoes) {
        SCOPED_TRACE(shoe->name());
        const DressTwin* pair = shoe->GetComponent<DressTwin>();
        ASSERT_TRUE(pair && pair->twin);
        EXPECT_NE(pair->twin->transform().parent(), shoe->transform().parent()) << "on the other leg";
        EXPECT_FALSE(pair->twin->activeSelf());
        // No frame runs before the check, so the twin has to follow within the SetActive call
        // itself.
        shoe->SetActive(true);
        EXPECT_TRUE(pair->twin->activeSelf());
        shoe->SetActive(false);
        EXPECT_FALSE(pair->twin->activeSelf());
    }
}

}  // namespace
}  // namespace game::testing
