// The mother's costumes: the start from the level's grade or from the stored look, changes with
// their effects, the combination counter, and the stored look.
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

// Puts the costume controller through levels built by the fixture's Open and compares what is
// visible, what was heard or fired, and what GameData stored. The stored look outlives an Open, so
// tests that depend on it write it themselves, before Open when the start is under test and after
// it when only a later change is. TakeCues empties what it reads, so each cue check covers the
// calls since the previous one.
class CostumeTest : public MeterTest {};

constexpr int kUntouched = 9;  // a stored look no change of hers writes (read raw: no costume has it)

// Falls back to -1 when nothing is stored, which equals neither a grade from 0 to 4 nor
// kUntouched, so a missing value can't pass for an untouched one.
int StoredMotherType() { return engine::Platform::Store().GetInt("MotherType", -1); }

TEST_F(CostumeTest, SheStartsInTheLevelsGradeWithoutEffects) {
    for (int grade = 0; grade <= 4; ++grade) {
        SCOPED_TRACE(grade);
        GameData::SetMotherType(kUntouched);
        LevelSetup setup;
        // The enumerator's number is also the costume's position in Data, so one integer serves as
        // start grade and as expected index.
        setup.start = static_cast<ClothCatergory>(grade);
        Open(setup);
        EXPECT_EQ(ShownCostumes(), std::vector<int>{grade});
        EXPECT_EQ(costumes->startIndex, grade);
        EXPECT_EQ(costumes->index, grade);
        EXPECT_EQ(costumes->previousIndex, grade);
        EXPECT_EQ(nameLabel->text, costumes->Data[grade].Name);
        EXPECT_EQ(costumeEvents, Strings{});
        EXPECT_EQ(openingCues, Strings{}) << "no confetti, puff or sound";
        EXPECT_EQ(StoredMotherType(), kUntouched) << "a start is not a change";
    }
}

TEST_F(CostumeTest, ACarriedOverLookShowsTheStoredCombinationAndItsFirstChangeIsARise) {
    GameData::SetMotherType(3);
    GameData::SetMotherClothType(1);
    LevelSetup setup;
    // Grade 0 differs from the stored 3, so seeing costume 3 below proves that the stored look won
    // over the level's grade.
    setup.start = ClothCatergory::Evil;
    setup.combinations = 3;
    setup.carryOver = true;
    Open(setup);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{3});
    EXPECT_EQ(ShownCombination(*cloth[3]), 1);
    EXPECT_EQ(costumes->index, 0) << "index and previousIndex keep their values";
    EXPECT_EQ(costumes->previousIndex, -1);

    // Costume 1 is below the 3 on show but above both index 0 and previousIndex -1, and the
    // expected cues are those of a rise.
    costumes->UpdatePlayer(1);
    EXPECT_EQ(TakeCues(), (Strings{"sound Upgrade 1", "particle ConfettiBlast 0,1,2"}));
    EXPECT_EQ(ShownCostumes(), std::vector<int>{1});
}

TEST_F(CostumeTest, TheCostumeAlreadyWornChangesNothing) {
    Open();
    GameData::SetMotherType(kUntouched);
    // 2 is Neutral, the start grade LevelSetup gives by default.
    costumes->UpdatePlayer(2);
    EXPECT_EQ(TakeCues(), Strings{}) << "no flip, effect or sound";
    EXPECT_EQ(costumeEvents, Strings{});
    EXPECT_EQ(StoredMotherType(), kUntouched);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{2});
}

TEST_F(CostumeTest, RisesAndFallsPlayTheirEffectsAboveHerAndStoreTheLook) {
    Open();
    RunPast(12.0f);
    // Moves her off the centre line after the run, so an effect placed at the origin or at the
    // start point would not match.
    PlaceAt(1.5f);
    const glm::vec3 at = player->transform().position();
    auto Above = [&](const char* effect, float up) {
        char line[96];
        // Compared as text with TakeCues, so the numbers have to print the same way there and
        // here.
        std::snprintf(line, sizeof line, "particle %s %g,%g,%g", effect, static_cast<double>(at.x),
                      static_cast<double>(at.y + up), static_cast<double>(at.z));
        return std::string(line);
    };

    costumes->UpdatePlayer(3);
    EXPECT_EQ(TakeCues(), (Strings{"sound Upgrade 1", Above("ConfettiBlast", 1.0f)}));
    EXPECT_EQ(ShownCostumes(), std::vector<int>{3});
    EXPECT_EQ(nameLabel->text, "Good Mom");
    EXPECT_EQ(GameData::MotherType(), 3);
    EXPECT_EQ(costumes->previousIndex, 3);

    // No frame runs between the two changes, so the position captured in `at` holds for both.
    costumes->UpdatePlayer(0);
    EXPECT_EQ(TakeCues(), (Strings{"sound Curse1 1", "cry BabyCry 0.35", Above("Poof", 1.5f)}))
        << "a drop of several grades is one fall";
    EXPECT_EQ(GameData::MotherType(), 0);
    EXPECT_EQ(costumeEvents, (Strings{"costume 3", "costume 0"}));
}

struct CounterCase {
    int combinations;
    std::vector<int> shown;
    std::vector<int> stored;
};

TEST_F(CostumeTest, EachActivationMovesTheCombinationCounterOnByTwo) {
    // In these rows the stored number is one past the shown one, and the next shown is two past
    // it, both wrapping at the number of combinations. With 3: shows 0 and stores 1, shows 2 and
    // stores 0, shows 1 and stores 2, then 0 again. With 2, a step of two lands on 0 each time.
    const CounterCase cases[] = {
        {1, {0, 0, 0}, {0, 0, 0}},
        {2, {0, 0, 0}, {1, 1, 1}},
        {3, {0, 2, 1, 0}, {1, 0, 2, 1}},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.combinations);
        LevelSetup setup;
        setup.combinations = c.combinations;
        Open(setup);
        // Taken after Open, which destroys the previous level's costumes and refills cloth.
        Coustume& costume = *cloth[4];
        costume.count = 0;
        std::vector<int> shown;
        std::vector<int> stored;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            costume.Active(true);
            shown.push_back(ShownCombination(costume));
            stored.push_back(GameData::MotherClothType());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(CostumeTest, ShowingWithoutEffects) {
    LevelSetup setup;
    setup.combinations = 3;
    Open(setup);
    // Neither 0 nor the requested combination 2, so a reset and a copy of the argument would both
    // be noticed.
    cloth[1]->count = 4;
    costumes->ActiveWithCount(1, 2);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{1});
    EXPECT_EQ(ShownCombination(*cloth[1]), 2);
    EXPECT_EQ(cloth[1]->count, 4) << "only combination 0 restarts the counter";
    costumes->ActiveWithCount(1, 0);
    EXPECT_EQ(cloth[1]->count, 0);

    costumes->ActiveWithCount(-1, 0);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{}) << "-1 hides every costume";
    costumes->Active(-1);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{});

    costumes->Active(4);
    EXPECT_EQ(ShownCostumes(), std::vector<int>{4});
    EXPECT_EQ(nameLabel->text, "Angel Mom");
    // Nothing has read the cues since Open, so this covers every call above.
    EXPECT_EQ(TakeCues(), Strings{});
    EXPECT_EQ(costumeEvents, Strings{});
}

}  // namespace
}  // namespace game::testing
