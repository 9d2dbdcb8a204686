// The mother's grade reactions (her walk, the baby and its crying), bound to the costume events,
// and the end of her fall.
#include "engine/data/Reflection.h"
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

// Calls the mother's reactions by name through reflection and reads back what they leave behind:
// the val float on her animator, the baby's triggers, the objects shown and the cues. The grade
// tests drop old triggers and cues after Open and before a reaction, so that what is read belongs
// to that reaction alone. The last test calls no reaction itself and starts from the bar, so it
// covers the whole path through the costume event to her.
class MotherTest : public MeterTest {
protected:
    // ASSERT leaves only this helper, so after a failed call the test still runs on, already
    // marked as failed.
    void React(const char* reaction) {
        std::string error;
        ASSERT_TRUE(engine::InvokeMethod(*mother, reaction, {}, &error)) << error;
    }
    // BabyTrigger reads whatever is set, so a trigger left from an earlier step would pass for the
    // reaction's own.
    void ClearTriggers() {
        for (const char* t : {"Idle", "Walk", "Crawl", "SadWalk", "CatWalk"}) {
            babyAnim->ResetTrigger(t);
            motherAnim->ResetTrigger(t);
        }
    }
    /// The baby cries already, so that stopping it is heard.
    void StartCrying() {
        sound->PlayBabyCry(SoundType::BabyCrying, 0.35f);
        TakeCues();
    }
    // Gives the first trigger found in this order, or an empty string. Idle is cleared above but
    // not reported here.
    std::string BabyTrigger() const {
        for (const char* t : {"Walk", "Crawl", "SadWalk", "CatWalk"})
            if (babyAnim->IsTriggerSet(t)) return t;
        return "";
    }
};

// -1: left as it was (the case starts it shown).
struct ReactionCase {
    const char* reaction;
    Strings cues;
    float val;
    int leftBehind;
    int crying;
    bool babyShown;
    const char* babyTrigger;
};

TEST_F(MotherTest, EachGradeHasItsWalkAndWhatAFreeBabyDoes) {
    const ReactionCase cases[] = {
        {"OnEvil", {"cry BabyCry 0.35"}, 1.0f, 1, -1, false, ""},
        {"OnBad", {"stop cry"}, 0.4f, 0, 1, true, "SadWalk"},
        {"OnNeutral", {"stop cry"}, 0.0f, 0, 0, true, "Crawl"},
        {"OnGood", {}, 0.2f, 0, 0, true, "Walk"},
        {"OnAngel", {}, 0.2f, 0, 0, true, "CatWalk"},
    };
    Open();
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.reaction);
        // None of the cases expects 0.77, so a reaction that leaves val alone is caught.
        motherAnim->SetFloat("val", 0.77f);
        // Starts as the opposite of what is expected, so the reaction has to flip it: OnEvil finds
        // it hidden and must show it. The baby below is set up in the same way.
        babyLeftBehind->SetActive(c.leftBehind != 1);
        crying->SetActive(c.crying != 0);
        babyAnim->gameObject().SetActive(!c.babyShown);
        ClearTriggers();
        StartCrying();

        React(c.reaction);
        EXPECT_EQ(TakeCues(), c.cues);
        EXPECT_FLOAT_EQ(motherAnim->GetFloat("val"), c.val);
        EXPECT_EQ(babyLeftBehind->activeSelf(), c.leftBehind == 1);
        EXPECT_EQ(crying->activeSelf(), c.crying != 0);
        EXPECT_EQ(babyAnim->gameObject().activeSelf(), c.babyShown);
        EXPECT_EQ(BabyTrigger(), c.babyTrigger);
    }
}

TEST_F(MotherTest, ABabyInItsCarOrOnItsWingsStaysWhereItIs) {
    for (bool inCar : {true, false}) {
        SCOPED_TRACE(inCar ? "in the car" : "on the wings");
        Open();
        (inCar ? car : wings)->SetActive(true);
        motherAnim->SetFloat("val", 0.77f);
        ClearTriggers();
        StartCrying();

        React("OnEvil");
        EXPECT_EQ(TakeCues(), Strings{}) << "being evil changes nothing while the baby rides";
        EXPECT_FLOAT_EQ(motherAnim->GetFloat("val"), 0.77f);
        EXPECT_FALSE(babyLeftBehind->activeSelf());
        EXPECT_TRUE(babyAnim->gameObject().activeSelf());

        // Hidden first, so that the check below sees OnBad show it.
        crying->SetActive(false);
        React("OnBad");
        EXPECT_EQ(TakeCues(), Strings{"stop cry"});
        EXPECT_FLOAT_EQ(motherAnim->GetFloat("val"), 0.4f);
        EXPECT_TRUE(crying->activeSelf()) << "the crying shows wherever the baby is";
        EXPECT_EQ(BabyTrigger(), "") << "a riding baby walks no way of its own";
    }
}

TEST_F(MotherTest, WithoutABabyOnlyHerWalkAndTheCryingSoundChange) {
    Open();
    mother->Baby = nullptr;
    // With a baby, OnNeutral hides this object; shown here, it proves that the reaction leaves it
    // alone when there is none.
    babyLeftBehind->SetActive(true);
    crying->SetActive(true);
    StartCrying();
    React("OnEvil");
    EXPECT_EQ(TakeCues(), Strings{});
    React("OnNeutral");
    EXPECT_EQ(TakeCues(), Strings{"stop cry"});
    EXPECT_FLOAT_EQ(motherAnim->GetFloat("val"), 0.0f);
    EXPECT_TRUE(babyLeftBehind->activeSelf());
    EXPECT_TRUE(crying->activeSelf());
}

TEST_F(MotherTest, TheEndOfHerFallArmsTheFallAgainAndTheyWalkOn) {
    for (bool inCar : {false, true}) {
        SCOPED_TRACE(inCar ? "baby in the car" : "baby free");
        Open();
        car->SetActive(inCar);
        // Stands for a fall under way; only its end may set this back to true.
        player->canFall = false;
        ClearTriggers();
        motherAnim->SetTrigger("Falling");
        tw.RunSeconds(0.5f);
        EXPECT_FALSE(motherAnim->IsTriggerSet("Walk")) << "still falling";
        // Checked at 0.5 s and again at 1.2 s, so the end of the fall must lie between the two.
        tw.RunSeconds(0.7f);
        EXPECT_TRUE(player->canFall);
        EXPECT_TRUE(motherAnim->IsTriggerSet("Walk"));
        EXPECT_EQ(babyAnim->IsTriggerSet("Walk"), !inCar);
    }
}

TEST_F(MotherTest, AGradeChangeOnTheBarReachesTheMotherThroughTheCostumeEvent) {
    LevelSetup setup;
    setup.start = ClothCatergory::Good;
    setup.index = 1;
    setup.fill = 0.2f;
    Open(setup);
    // A full step down from Good at 0.2 lands in Neutral, whose reaction gives val 0 and the
    // baby's Crawl.
    bar->Updatebar(-1.0f);
    Settle();
    EXPECT_FLOAT_EQ(motherAnim->GetFloat("val"), 0.0f);
    EXPECT_TRUE(babyAnim->IsTriggerSet("Crawl"));
}

}  // namespace
}  // namespace game::testing
