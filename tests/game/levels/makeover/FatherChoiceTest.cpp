// The father choice: choosing, the walk to the sofa, the curtains, and the choice's effect on the
// meter. Built on the meter's test level (a baby-raise run at Neutral with the bar at 0.5).
#include "engine/tween/Tween.h"
#include "game/levels/makeover/DadData.h"
#include "game/levels/makeover/DadSceneHandler.h"
#include "game/levels/makeover/MakeoverTypes.h"
#include "tests/game/meter/MeterFixture.h"
#include "tests/support/LevelParts.h"

namespace game::testing {
namespace {

// Builds a small father scene in code and follows one choice through it. Touching a father's
// trigger hands control to the DadSceneHandler: he walks over, the mother carries him along the
// path, the curtains close, and after a pause they open and the meter moves. Build comes first,
// since it opens the level and fills the handler and the list of fathers, where 0 is the good one
// at x -1.5 and 1 the bad one at x 1.5. RunInto and UntilCurtainsClose then advance to the two
// moments from which the tests measure time.
class FatherChoiceTest : public MeterTest {
protected:
    static constexpr float kFathersZ = 12.0f;
    static constexpr float kSofaZ = 22.0f;

    FatherChoiceTest() {
        RegisterMakeoverTypes();
        engine::GameObject* hearts = MakeTemplate("HeartStream");
        hearts->AddComponent<engine::ParticleSystem>();
        // Gives the effects a HeartStream entry, so that the hearts shown at the curtains appear
        // among the cues.
        effects->particleData.push_back({ParticleType::HeartStream, hearts, nullptr});
    }

    // A good father on the left of the lane and a bad one on the right, a path from the lane to
    // the sofa, and the curtains in front of it.
    void Build() {
        Open();
        // The parts point to one another, so they are all created and linked before
        // EndConstruction and the first frame.
        world().BeginConstruction();
        engine::GameObject* spot = Child(&player->gameObject(), "Husband Position");
        // A child of the player, so the place beside her moves and turns with her.
        spot->transform().SetLocalPosition({-0.8f, 0.0f, 0.0f});
        player->husbandPosition = spot;
        // Hidden now, so that its appearance behind the closed curtains can be checked.
        babyAnim->gameObject().SetActive(false);

        engine::GameObject* content = tw.Create("Content");
        engine::GameObject* scene = Child(content, "Father Scene");
        handler = scene->AddComponent<DadSceneHandler>();
        for (auto [name, x, type] : {std::tuple{"Good Father", -1.5f, ItemType::Good}, std::tuple{"Bad Father", 1.5f, ItemType::Bad}}) {
            engine::GameObject* father = Child(content, name);
            father->transform().SetPosition({x, 0.0f, kFathersZ});
            auto* box = father->AddComponent<engine::BoxCollider>();
            box->SetTrigger(true);
            // The boxes cover x -2.1 to -0.9 and 0.9 to 2.1, which leaves a gap of 1.8 in the
            // middle of the lane. Centred at height 1, they stand on the ground.
            box->SetSize({1.2f, 2.0f, 0.6f});
            box->SetCenter({0.0f, 1.0f, 0.0f});
            auto* dad = father->AddComponent<DadData>();
            dad->handler = handler;
            dad->collider = box;
            dad->type = type;
            dad->anim = father->AddComponent<engine::Animator>();
            // The two triggers that the tests read back with IsTriggerSet.
            dad->anim->parameters = {{"Walk", engine::AnimParameterKind::Trigger}, {"Picked", engine::AnimParameterKind::Trigger}};
            dad->holder = Child(father, "Icon")->AddComponent<IconHolder>();
            handler->Dads.emplace_back(dad);
            fathers.push_back(dad);
        }
        engine::GameObject* path = Child(scene, "Sofa Path");
        auto* walk = path->AddComponent<ExtraPath>();
        // The path runs from z 18 to z 21 and so ends one unit in front of the sofa at 22.
        for (glm::vec3 at : {glm::vec3(0.0f, 0.0f, kSofaZ - 4.0f), glm::vec3(0.0f, 0.0f, kSofaZ - 1.0f)}) {
            engine::GameObject* point = Child(path, "Point");
            point->transform().SetPosition(at);
            walk->points.emplace_back(point);
        }
        handler->path = walk;
        engine::GameObject* stage = Child(scene, "Curtains");
        stage->transform().SetPosition({0.0f, 0.0f, kSofaZ});
        handler->leftCurtain = Child(stage, "Left");
        handler->RightCurtain = Child(stage, "Right");
        handler->leftCurtain->transform().SetLocalScale({kOpenScale, 1.0f, 1.0f});
        handler->RightCurtain->transform().SetLocalScale({kOpenScale, 1.0f, 1.0f});
        handler->LoveSofa = Child(scene, "Sofa");
        world().EndConstruction();
        tw.Step();
        // Drops whatever was heard or shown while the scene was set up.
        TakeCues();
    }

    // Runs on (steering straight at `x`) until a father is touched.
    void RunInto(float x) {
        PlaceAt(x);
        Run();
        // TempStop is the sign that a father was touched. The limit keeps a missed father from
        // looping forever; the test has to check the flag itself.
        for (int i = 0; i < 500 && !player->TempStop; ++i) tw.Step();
    }

    // From the touch: 1 s walk over, 0.5 s turn, then her walk at 3 units a second.
    void UntilCurtainsClose() {
        // The curtains close by growing in x from kOpen to kClosed, so the left one's scale tells
        // when they have met.
        for (int i = 0; i < 1000 && handler->leftCurtain->transform().localScale().x < DadSceneHandler::kClosed; ++i)
            tw.Step();
    }

    static constexpr float kOpenScale = DadSceneHandler::kOpen;
    DadSceneHandler* handler = nullptr;
    std::vector<DadData*> fathers;
};

TEST_F(FatherChoiceTest, TheChosenFatherWalksOverTurnsAndIsCarriedToTheSofa) {
    Build();
    DadData* dad = fathers[0];
    RunInto(-1.5f);
    ASSERT_TRUE(player->TempStop) << "the mother stops at the father";
    EXPECT_TRUE(dad->anim->IsTriggerSet("Walk"));
    EXPECT_FALSE(dad->holder->gameObject().activeSelf()) << "his icon goes";
    // The first touch switches off both triggers, so no second father can be chosen.
    for (DadData* each : fathers) EXPECT_FALSE(each->collider->enabled()) << each->gameObject().name();

    tw.RunSeconds(1.0f);
    EXPECT_TRUE(Near(dad->transform().position(), player->husbandPosition->transform().position()));
    // Just past the half second of his turn, when she picks him up.
    tw.RunSeconds(0.52f);
    EXPECT_TRUE(dad->anim->IsTriggerSet("Picked"));
    EXPECT_EQ(dad->transform().parent(), &player->transform()) << "she carries him";
    EXPECT_TRUE(player->TempStop) << "the walk to the sofa holds her run";
    tw.RunSeconds(1.0f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 180.0f, 0.5f) << "she turns round with him";

    UntilCurtainsClose();
    // Her own height is passed as the expected one, so only x and z are compared: the last path
    // point, z 21.
    EXPECT_TRUE(Near(player->transform().position(), {0.0f, player->transform().position().y, kSofaZ - 1.0f}))
        << "at the end of the sofa path";
    EXPECT_EQ(dad->transform().parent()->gameObject().name(), "Content") << "he stays behind where the path ends";
}

TEST_F(FatherChoiceTest, ASecondFatherTouchedAfterTheFirstChangesNothing) {
    Build();
    RunInto(-1.5f);
    DadData* other = fathers[1];
    const glm::vec3 stands = other->transform().position();
    // Cleared so that a Walk trigger found afterwards can only come from the second touch.
    other->anim->ResetTrigger("Walk");
    // Puts her right inside the other father, where an active trigger would fire.
    player->transform().SetPosition(stands);
    tw.Step(3);
    EXPECT_FALSE(other->anim->IsTriggerSet("Walk"));
    EXPECT_TRUE(other->holder->gameObject().activeSelf());
    // As long as a chosen father's walk takes, so he would have left his place by now.
    tw.RunSeconds(1.0f);
    EXPECT_TRUE(Near(other->transform().position(), stands)) << "he stays where he stood";
}

struct ChoiceCase {
    const char* name;
    float x;
    int costumeAfter;
    float fillAfter;
};

class AChoice : public FatherChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AChoice, ShowsTheBabyBehindTheCurtainsAndMovesTheMeterWhenTheyOpen) {
    const ChoiceCase& c = GetParam();
    Build();
    RunInto(c.x);
    UntilCurtainsClose();
    // One more frame after the curtains meet, so that what happens on closing is done before it is
    // checked.
    tw.Step();
    EXPECT_TRUE(babyAnim->gameObject().activeSelf()) << "the baby is there";
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "the meter is hidden for the pause";
    for (DadData* each : fathers) EXPECT_FALSE(each->gameObject().activeSelf()) << each->gameObject().name();
    // The hearts are at height 2 and z 19, three units before the curtains at 22.
    EXPECT_EQ(TakeCues(), Strings{"particle HeartStream 0,2,19"}) << "hearts rise in front of the curtains";
    EXPECT_TRUE(player->TempStop);
    // The choice must not touch the meter while it is hidden.
    EXPECT_EQ(Fill(), 0.5f);

    // The pause lasts about 2 s: at 1.9 s the meter is still away, and 0.15 s later it has to be
    // back with the run resumed.
    tw.RunSeconds(1.9f);
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "still hidden";
    tw.RunSeconds(0.15f);
    EXPECT_TRUE(bar->gameObject().activeSelf()) << "back when the curtains start to open";
    EXPECT_FALSE(player->TempStop) << "the run resumes";
    EXPECT_FALSE(handler->LoveSofa->activeSelf());
    EXPECT_EQ(motherAnim->GetFloat("val"), 0.0f);
    // The curtains need about a second to open fully.
    tw.RunSeconds(1.05f);
    EXPECT_NEAR(handler->leftCurtain->transform().localScale().x, DadSceneHandler::kOpen, 1e-5f);
    EXPECT_NEAR(handler->RightCurtain->transform().localScale().x, DadSceneHandler::kOpen, 1e-5f);
    Settle();
    EXPECT_EQ(costumes->index, c.costumeAfter);
    EXPECT_NEAR(Fill(), c.fillAfter, 1e-4f);
}

// Both cases start from a meter at 0.5. The good father ends at 0.2, which is lower, but in
// costume 3; the bad one ends at 0 in costume 0. The fill alone would look like a loss both times,
// so the costume is compared with it.
INSTANTIATE_TEST_SUITE_P(Fathers, AChoice,
                         ::testing::Values(ChoiceCase{"GoodRaisesHalfABarToTheNextGrade", -1.5f, 3, 0.2f},
                                           ChoiceCase{"BadTurnsHerEvil", 1.5f, 0, 0.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace game::testing
