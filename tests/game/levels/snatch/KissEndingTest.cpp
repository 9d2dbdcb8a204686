// The kiss ending started from a scene event, with a shipped figure as the groom: the walk along
// the path with the meter hidden, the pause, and the peck with hearts that completes the level or
// the kick that fails it, decided by the fill taken at the start.
#include "engine/data/SceneEvent.h"
#include "engine/platform/Analytics.h"
#include "game/core/GameData.h"
#include "game/levels/snatch/KissEnding.h"
#include "game/levels/snatch/SnatchTypes.h"
#include "tests/game/runner/TrackFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using engine::testing::Near;

// Plays the ending against a clock that starts with the scene event, and checks what has happened
// just before and just after each expected moment. OpenEnding builds the stage, StartFromEvent
// starts the ending and notes the time, and At moves the world on to a given second after that.
// The expected course is a walk until second 5, a pause until second 6, then the kiss or kick,
// with the level's result at second 11. The points below are the walk she takes, ending 0.6 short
// of the groom in z.
const std::vector<glm::vec3> kWalk{{0.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 4.0f}, {-1.6f, 0.0f, 7.4f}};

class KissTest : public TrackTest {
protected:
    // Registration happens before OpenEnding runs and before the event looks up KissEnding by its
    // name.
    KissTest() { RegisterSnatchTypes(); }

    // Sets the fill last but before the start, because the ending takes its decision from the
    // value it finds when it starts.
    void OpenEnding(float fill) {
        Open(LevelType::CareerSelection);
        for (const char* trigger : {"kiss", "groinHit", "Idle", "Walk"})
            if (!player->PrincessAnim->HasParameter(trigger))
                player->PrincessAnim->parameters.push_back({trigger, engine::AnimParameterKind::Trigger});
        follow = MakeCamera(&player->gameObject());
        manager->movingCamera = follow;
        engine::GameObject* groomObject = Place("Stairs/GrownUp", {-1.6f, 0.0f, 8.0f});
        groomObject->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        groom = groomObject->GetComponent<engine::Animator>();
        engine::GameObject* walk = tw.Create("Walk");
        walk->AddComponent<ExtraPath>()->SmoothPoints = kWalk;
        camera = tw.Create("Kiss Camera");
        // Starts hidden, so finding it active later shows that the kiss branch switched it on.
        camera->SetActive(false);
        engine::GameObject* holder = tw.Create("Kiss Ending");
        ending = holder->AddComponent<KissEnding>();
        ending->Groom = groom;
        ending->path = walk->GetComponent<ExtraPath>();
        ending->rotationalCamera = camera;
        manager->kissEnding = ending;
        // An arbitrary amount that the kiss must add to the coins and the kick must not.
        manager->TempTotalCash = 77;
        bar->FillImg->SetFillAmount(fill);
        tw.Step();
    }

    /// What a button or another scene event bound to the ending does.
    void StartFromEvent() {
        engine::SceneEvent event;
        event.calls.push_back({&ending->gameObject(), "KissEnding", "StartEnding", {}});
        event.Invoke();
        started_ = tw.world().time().time;
    }
    /// Runs until `t` seconds after the start.
    void At(float t) { tw.RunSeconds(t - static_cast<float>(tw.world().time().time - started_)); }
    // A trigger may still be pending or may already have led into the state of the same name, so
    // either counts. Reading it also clears it, so a later check of the same trigger sees only a
    // new firing or a state still playing.
    static bool Fired(engine::Animator* animator, const char* trigger) {
        const bool fired = animator->IsTriggerSet(trigger) || animator->currentState() == trigger;
        animator->ResetTrigger(trigger);
        return fired;
    }
    engine::Animator* mother() const { return player->PrincessAnim.get(); }
    // Counts Complete events in the recorded analytics. The cast to a reference throws if the
    // platform's analytics is not the in-memory kind.
    int Completed() {
        int n = 0;
        for (const auto& e : dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()).progressions())
            n += e.status == engine::ProgressionStatus::Complete ? 1 : 0;
        return n;
    }

    CamFollow* follow = nullptr;
    engine::Animator* groom = nullptr;
    engine::GameObject* camera = nullptr;
    KissEnding* ending = nullptr;

private:
    // World time in seconds just after the event was invoked; the zero point for At.
    double started_ = 0.0;
};

TEST_F(KissTest, SheWalksThePathInFiveSecondsWithTheMeterHiddenThenStandsForASecond) {
    OpenEnding(0.8f);
    StartFromEvent();
    EXPECT_FLOAT_EQ(ending->imgFill, 0.8f);
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "the meter is hidden";
    EXPECT_EQ(follow->Target.get(), &mother()->gameObject()) << "the camera follows the mother";
    EXPECT_TRUE(Fired(mother(), "Walk"));
    At(2.5f);
    const glm::vec3 halfway = mother()->transform().position();
    // The margins of 0.5 only ask that she be between z 2.5 and z 6.9, well away from both ends,
    // so the exact pace along the path is left open.
    EXPECT_GT(halfway.z, kWalk.front().z + 0.5f);
    EXPECT_LT(halfway.z, kWalk.back().z - 0.5f);
    At(4.95f);
    mother()->ResetTrigger("Idle");  // she stands in her idle state all along; the trigger is the news
    At(5.05f);
    EXPECT_TRUE(Near(mother()->transform().position(), kWalk.back(), 0.01f));
    EXPECT_TRUE(mother()->IsTriggerSet("Idle"));
    // 5 s of walking and 1 s of standing put the decision at second 6, so 5.9 must show nothing
    // and 6.1 must show it.
    At(5.9f);
    EXPECT_FALSE(Fired(groom, "kiss"));
    EXPECT_FALSE(camera->activeSelf());
    At(6.1f);
    EXPECT_TRUE(Fired(groom, "kiss"));
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "hidden for the whole ending";
}

struct DecisionCase {
    const char* name;
    float fill;
    bool kiss;
};

class DecisionTest : public KissTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionTest, AboveHalfAtTheStartIsAPeckThatCompletesOtherwiseAKickThatFails) {
    const DecisionCase& c = GetParam();
    OpenEnding(c.fill);
    const int coins = GameData::Coins();
    StartFromEvent();
    At(1.0f);
    // Moves the fill to the other side of one half, so a decision read at the end of the walk
    // would come out the opposite way and fail the test.
    bar->FillImg->SetFillAmount(c.kiss ? 0.1f : 0.95f);  // changes during the walk do not count
    At(6.1f);
    if (c.kiss) {
        EXPECT_TRUE(Fired(groom, "kiss"));
        EXPECT_TRUE(Fired(mother(), "kiss"));
        EXPECT_FALSE(Fired(groom, "kick"));
        EXPECT_TRUE(camera->activeSelf());
        // Other effects may be showing too, so it is enough that one heart stream sits 1 above the
        // groom and 0.2 towards her.
        bool hearts = false;
        for (const Effect& e : Effects())
            hearts |= e.type == ParticleType::HeartStream &&
                      Near(e.position, groom->transform().position() + glm::vec3(0.0f, 1.0f, -0.2f), 0.01f);
        EXPECT_TRUE(hearts) << "hearts over the groom";
        EXPECT_EQ(GameData::Coins(), coins + 77) << "paid at once";
        // The kiss at second 6 plus 5 s gives second 11, hence the checks at 10.9 and 11.1.
        At(10.9f);
        EXPECT_EQ(Completed(), 0);
        At(11.1f);
        EXPECT_EQ(Completed(), 1) << "the level leaves 5 s after the kiss";
        EXPECT_FALSE(failScreen->activeSelf());
    } else {
        EXPECT_TRUE(Fired(groom, "kick"));
        EXPECT_FALSE(Fired(groom, "kiss"));
        EXPECT_FALSE(camera->activeSelf());
        // Her reaction is due at about second 6.4, so it must be absent at 6.1 and present at 6.5.
        EXPECT_FALSE(Fired(mother(), "groinHit"));
        At(6.5f);
        EXPECT_TRUE(Fired(mother(), "groinHit")) << "0.4 s after the kick";
        At(10.9f);
        EXPECT_FALSE(failScreen->activeSelf());
        At(11.1f);
        EXPECT_TRUE(failScreen->activeSelf()) << "the level fails 5 s after the kick";
        EXPECT_EQ(GameData::Coins(), coins);
        EXPECT_EQ(Completed(), 0);
    }
}

// The comparison is strict: 0.5 is kicked and 0.51 is kissed.
INSTANTIATE_TEST_SUITE_P(Fills, DecisionTest,
                         ::testing::Values(DecisionCase{"ExactlyHalfIsKicked", 0.5f, false},
                                           DecisionCase{"JustAboveHalfIsKissed", 0.51f, true},
                                           DecisionCase{"EmptyIsKicked", 0.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(KissTest, WithoutAPathSheStandsTheWalkOutAndTheDecisionStillComes) {
    OpenEnding(0.9f);
    // Cleared after the set-up and before the start, so the ending runs its whole course without a
    // path.
    ending->path = nullptr;
    const glm::vec3 at = mother()->transform().position();
    StartFromEvent();
    At(5.05f);
    EXPECT_TRUE(Near(mother()->transform().position(), at, 0.01f));
    At(6.1f);
    EXPECT_TRUE(Fired(groom, "kiss"));
}

}  // namespace
}  // namespace game::testing
