// The alignment bar: grade mode in baby-raise levels (rises, falls, the fail at Evil and the
// revive after it, overlapping changes), the plain gauge elsewhere, BecomeEvil, and the colour.
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

class BarTest : public MeterTest {};

// The bar counts grades from Neutral, whose enum value is 2: Evil is 0 - 2 = -2, Neutral is 0 and
// Angel is 4 - 2 = 2. Start and index have to agree, or the bar and the costume would begin on
// different grades.
LevelSetup Grade(ClothCatergory grade, float fill) {
    LevelSetup setup;
    setup.start = grade;
    setup.index = static_cast<int>(grade) - 2;
    setup.fill = fill;
    return setup;
}

struct GradeCase {
    const char* name;
    ClothCatergory grade;
    float fill;
    float change;
    float fillAfter;
    int costumeAfter;
    Strings cues;
};

// Reaching full raises her one grade and restarts the bar at 0.2; reaching empty lowers her one
// and restarts it at 0.8. What goes beyond the end is dropped: 0.5 + 0.6 would be 1.1, yet the new
// grade starts at 0.2 and not 0.3. A gain plays its pickup sound even when Angel is already full,
// while a loss within a grade makes no sound.
TEST_F(BarTest, GradeModeMovesOneGradeAtATime) {
    const GradeCase cases[] = {
        {"Neutral at 0.5, +1: rises to Good and restarts at 0.2", ClothCatergory::Neutral, 0.5f, 1.0f, 0.2f, 3,
         {"sound Pick4 1", "sound Upgrade 1", "particle ConfettiBlast 0,1,2"}},
        {"Neutral at 0, +1 reaches full exactly", ClothCatergory::Neutral, 0.0f, 1.0f, 0.2f, 3,
         {"sound Pick4 1", "sound Upgrade 1", "particle ConfettiBlast 0,1,2"}},
        {"Good at 0.1, -1: falls to Neutral and restarts at 0.8", ClothCatergory::Good, 0.1f, -1.0f, 0.8f, 2,
         {"sound Curse1 1", "particle Poof 0,1.5,2"}},
        {"Bad at 0.9, -1: falls to Evil, the baby is left crying", ClothCatergory::Bad, 0.9f, -1.0f, 0.8f, 0,
         {"sound Curse1 1", "cry BabyCry 0.35", "particle Poof 0,1.5,2"}},
        {"Angel full, +1: stays full, nothing else", ClothCatergory::Angel, 1.0f, 1.0f, 1.0f, 4, {"sound Pick4 1"}},
        {"Neutral at 0.6, -0.1: silent, within the grade", ClothCatergory::Neutral, 0.6f, -0.1f, 0.5f, 2, {}},
        {"Neutral at 0.5, +0.3: within the grade", ClothCatergory::Neutral, 0.5f, 0.3f, 0.8f, 2, {"sound Pick4 1"}},
        {"Neutral at 0.5, +0.6: the rest beyond full is lost", ClothCatergory::Neutral, 0.5f, 0.6f, 0.2f, 3,
         {"sound Pick4 1", "sound Upgrade 1", "particle ConfettiBlast 0,1,2"}},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Grade(c.grade, c.fill));
        const int before = static_cast<int>(c.grade);
        bar->Updatebar(c.change);
        Settle();
        EXPECT_NEAR(Fill(), c.fillAfter, 1e-4f);
        EXPECT_EQ(costumes->index, c.costumeAfter);
        // The bar's index runs from -2 to 2 and the costume's from 0 to 4, so `max`, which is 2,
        // is the shift between them. Good is 2 + 1 = 3.
        EXPECT_EQ(bar->max + bar->Index, c.costumeAfter) << "the grade and the costume agree";
        EXPECT_EQ(ShownCostumes(), std::vector<int>{c.costumeAfter});
        // The grade's place on the scale of 0 to 1, in steps of a quarter: Good is 0.25 * 3 =
        // 0.75. The bar's colour is taken from the same number.
        EXPECT_FLOAT_EQ(bar->value, 0.25f * static_cast<float>(c.costumeAfter));
        EXPECT_EQ(bar->FillImg->color, GradeColour(0.25f * static_cast<float>(c.costumeAfter)));
        // An event is due when the costume really changes, so the cases that stay within a grade
        // or at full Angel must report none.
        EXPECT_EQ(costumeEvents, c.costumeAfter == before ? Strings{} : Strings{"costume " + std::to_string(c.costumeAfter)});
        EXPECT_EQ(TakeCues(), c.cues);
        EXPECT_FALSE(failScreen->activeSelf());
        // The cases share this list, so it is emptied for the next one.
        costumeEvents.clear();
    }
}

TEST_F(BarTest, AGradeChangesWhenTheFillTweenEnds) {
    Open(Grade(ClothCatergory::Neutral, 0.5f));
    bar->Updatebar(1.0f);
    // The two checks bracket the end of the tween: at 0.26 s the bar is nearly full and the
    // costume is unchanged, and by 0.34 s the grade has changed and the bar is climbing from 0
    // towards 0.2.
    tw.RunSeconds(0.26f);
    EXPECT_EQ(costumes->index, 2) << "still filling";
    EXPECT_GT(Fill(), 0.9f);
    tw.RunSeconds(0.08f);
    EXPECT_EQ(costumes->index, 3);
    EXPECT_LT(Fill(), 0.1f) << "the bar starts again from empty";
}

TEST_F(BarTest, EmptiedAtEvilTheLevelFailsAndAGrantedReviveRaisesHerToBad) {
    // Evil is the lowest grade, so there is nothing to fall to, and emptying the bar ends the
    // level instead. 0.3 - 1 would be below zero and stops at 0.
    Open(Grade(ClothCatergory::Evil, 0.3f));
    Run();
    tw.Step(5);
    bar->Updatebar(-1.0f);
    Settle();
    EXPECT_TRUE(failScreen->activeSelf()) << "the fail screen is up";
    EXPECT_TRUE(player->TempStop);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(bar->Index, -2) << "nothing else changes";
    EXPECT_EQ(costumes->index, 0);
    EXPECT_EQ(TakeCues(), Strings{});

    // The revive takes effect once the ad has been watched. It then acts like a normal rise of one
    // grade: costume 0 becomes 1, the index goes from -2 to -1 and the fill restarts at 0.2.
    manager->Revive();
    tw.RunSeconds(20.0f);  // the rewarded ad loads and is watched to its end
    EXPECT_FALSE(failScreen->activeSelf());
    EXPECT_FALSE(player->TempStop) << "running on";
    EXPECT_EQ(costumes->index, 1);
    EXPECT_EQ(bar->Index, -1);
    EXPECT_NEAR(Fill(), 0.2f, 1e-4f);
    EXPECT_EQ(nameLabel->text, "Bad Mom");
}

TEST_F(BarTest, QuickChangesOverlapAndEachMovesOneGrade) {
    Open(Grade(ClothCatergory::Neutral, 0.5f));
    bar->Updatebar(1.0f);
    // The second change comes while the first fill is still running, since that takes more than
    // 0.26 s. Neither may cancel the other, so she goes from costume 2 to 4.
    tw.RunSeconds(0.1f);
    bar->Updatebar(1.0f);
    Settle();
    EXPECT_EQ(costumes->index, 4) << "two goods in quick succession raise her two grades";
    EXPECT_NEAR(Fill(), 0.2f, 1e-4f);

    bar->Updatebar(-1.0f);
    tw.RunSeconds(0.1f);
    bar->Updatebar(-1.0f);
    Settle();
    EXPECT_EQ(costumes->index, 2) << "and two bads lower her two";
    EXPECT_NEAR(Fill(), 0.8f, 1e-4f);
    // The list is not cleared between the two halves, so it proves that each change passed through
    // the grade in between and did not jump two at once.
    EXPECT_EQ(costumeEvents, (Strings{"costume 3", "costume 4", "costume 3", "costume 2"}));
}

struct GaugeCase {
    float fill;
    float change;
    float fillAfter;
};

TEST_F(BarTest, ElsewhereTheBarIsAPlainClampedGauge) {
    // The result is fill plus change held to 0..1: 0.9 + 0.3 would be 1.2 and gives 1, 0.1 - 0.5
    // would be -0.4 and gives 0, and 0.4 + 0.25 gives 0.65. Full and empty have no further effect
    // here, so no grade change and no fail may follow.
    const GaugeCase cases[] = {{0.9f, 0.3f, 1.0f}, {0.1f, -0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.4f, 0.25f, 0.65f}};
    for (LevelType type : {LevelType::CareerSelection, LevelType::SnatchRun}) {
        for (const GaugeCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "level kind " << static_cast<int>(type) << ", fill " << c.fill << " by " << c.change);
            LevelSetup setup;
            setup.type = type;
            setup.fill = c.fill;
            Open(setup);
            // Kept from before the change, because in these levels the colour has to stay as it
            // was whatever the fill does.
            const glm::vec4 colour = bar->FillImg->color;
            bar->Updatebar(c.change);
            Settle();
            EXPECT_NEAR(Fill(), c.fillAfter, 1e-4f);
            EXPECT_EQ(costumes->index, 2);
            EXPECT_EQ(bar->Index, 0);
            EXPECT_EQ(bar->FillImg->color, colour);
            EXPECT_FALSE(failScreen->activeSelf());
            EXPECT_EQ(TakeCues(), Strings{});
            EXPECT_EQ(costumeEvents, Strings{});
        }
    }
}

TEST_F(BarTest, BecomeEvilEmptiesTheBarAndDropsHerToEvilInAnyLevel) {
    for (LevelType type : {LevelType::BabyRaise, LevelType::CareerSelection}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Grade sets the start, index and fill but not the kind of level, so the type is added
        // afterwards. Starting at Good puts three grades between her and Evil.
        LevelSetup setup = Grade(ClothCatergory::Good, 0.7f);
        setup.type = type;
        Open(setup);
        bar->BecomeEvil();
        Settle();
        EXPECT_FLOAT_EQ(Fill(), 0.0f);
        EXPECT_EQ(costumes->index, 0);
        EXPECT_EQ(ShownCostumes(), std::vector<int>{0});
        EXPECT_EQ(bar->Index, -2);
        EXPECT_FLOAT_EQ(bar->value, 0.0f);
        EXPECT_EQ(bar->FillImg->color, GradeColour(0.0f));
        // The drop from Good to Evil is one jump: the curse sound, the cry and the puff come once
        // each, not once a grade. The cues match those of a fall from Bad, but the bar stays at 0
        // and does not restart at 0.8.
        EXPECT_EQ(TakeCues(), (Strings{"sound Curse1 1", "cry BabyCry 0.35", "particle Poof 0,1.5,2"}));
        EXPECT_FALSE(failScreen->activeSelf()) << "becoming evil is no fail";
    }
}

TEST_F(BarTest, OnlyBabyRaiseLevelsColourTheBarFromTheStart) {
    Open(Grade(ClothCatergory::Good, 0.5f));
    // Checked straight after opening, with no change made to the bar, so the colour comes from the
    // starting grade: Good is 3 * 0.25 = 0.75.
    EXPECT_EQ(bar->FillImg->color, GradeColour(0.75f));
    EXPECT_EQ(nameLabel->text, "Good Mom") << "the label names the costume worn";

    LevelSetup gauge;
    gauge.type = LevelType::GemStack;
    Open(gauge);
    EXPECT_EQ(bar->FillImg->color, glm::vec4(1.0f)) << "the image keeps its own colour";
}

}  // namespace
}  // namespace game::testing
