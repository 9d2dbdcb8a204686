// The prince ending of the shipped "Bride Run" scene: at the finish line the bride walks up the
// prince's steps; each step point weighs the climb against the meter, a rival shoves her off at
// the first step the meter does not cover and the level fails at the ending, and a bride who
// keeps ahead of every step kisses the prince and completes the level.
#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "engine/core/Transform.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/levels/makeover/PrinceEnding.h"
#include "game/runner/CamFollow.h"
#include "game/services/ParticleManager.h"
#include "tests/game/levels/makeover/BrideFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using engine::testing::Near;

// Plays the scene's real prince ending frame by frame and checks who stops the bride, when each
// event falls and what is paid and reported. Finish brings her to the finish line and then sets
// the meter; from there RunUntil serves as the clock, stepping until a condition holds and
// returning the time that took. Small helpers read the animators, the fail screen and the
// analytics. This constant must equal the time one tw.Step advances, or the measured durations
// would be wrong.
constexpr float kFrame = 0.02f;

// The ending pointer stays null until Finish or the test itself fills it, and Rival, RivalAnim and
// RunUntilStep all go through it, so they can be used only after that.
class PrinceTest : public BrideTest {
protected:
    // Opens the scene, runs her over the finish line and sets the meter for the steps.
    void Finish(float fill, float stairLength = 3.5f) {
        Open();
        ending = dynamic_cast<PrinceEnding*>(GameManager::Instance->princeEnding.get());
        ASSERT_NE(ending, nullptr) << "the scene's prince ending is the real one";
        // The stair length is set before she reaches the finish line, so it is in place when the
        // climb starts.
        ending->StairLength = stairLength;
        PlaceAt(155.0f);
        // She is expected to stop at the finish line before z 170, so this run should end through
        // TempStop and not by distance.
        RunPast(170.0f);
        ASSERT_TRUE(bride->TempStop) << "she stopped at the finish line";
        // The fill is set only after the run, so nothing she met on the lane can alter the value
        // the steps are weighed against.
        SetFill(fill);
    }

    // Steps frames until `done` holds; the seconds that took, or -1 after `maxSeconds`.
    float RunUntil(const std::function<bool()>& done, float maxSeconds) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // advancing a frame, and one that needs three frames returns about 0.06. The -1 on a
        // timeout is why callers assert a result of at least 0.
        for (float t = 0.0f; t <= maxSeconds; t += kFrame) {
            if (done()) return t;
            tw.Step();
        }
        return -1.0f;
    }

    // The comparison is "at least", so the wait also ends if the index has already moved beyond k.
    float RunUntilStep(int k) { return RunUntil([&] { return ending->currentStepIndex >= k; }, 20.0f); }

    engine::GameObject& Figure() const { return anim->gameObject(); }
    engine::GameObject& Rival(int i) const { return ending->Girls[static_cast<std::size_t>(i)]->gameObject(); }
    engine::Animator& RivalAnim(int i) const { return *ending->Girls[static_cast<std::size_t>(i)]; }
    bool FailedAtTheEnd() const {
        const engine::GameObject* screen = GameManager::Instance ? GameManager::Instance->LvlFailscreenOnEnd.get() : nullptr;
        return screen && screen->activeSelf();
    }
    static Strings Progressions() {
        Strings out;
        // The cast to a reference throws if the platform runs with any analytics other than the
        // in-memory kind, so a wrong setup cannot pass as an empty list.
        auto& analytics = dynamic_cast<engine::MemoryAnalytics&>(engine::Platform::Get().analytics());
        for (const auto& e : analytics.progressions())
            out.push_back(std::string(engine::ProgressionStatusName(e.status)) + ": " + e.levels.at(0));
        return out;
    }
    // A trigger is used up when the animator acts on it, so a set trigger alone would miss one
    // already taken. The second check covers that case and relies on the state having the same
    // name as the trigger.
    static bool Fired(const engine::Animator& a, const char* trigger) {
        return a.IsTriggerSet(trigger) || a.currentState() == trigger;
    }

    PrinceEnding* ending = nullptr;
};

// --- the walk ---

TEST_F(PrinceTest, TheBrideLeavesTheRunnerAndWalksUpThePathWithTheCameraOnHer) {
    Open();
    GameManager::Instance->startGame();
    PlaceAt(155.0f);
    glm::vec3 before(0.0f);
    // The position is noted on each frame before she stops, so `before` ends up as her place one
    // frame ahead of leaving the runner. The result is ignored because the assertion below covers
    // a timeout.
    RunUntil(
        [&] {
            if (bride->TempStop) return true;
            before = Figure().transform().position();
            return false;
        },
        3.0f);
    ASSERT_TRUE(bride->TempStop);
    EXPECT_EQ(Figure().transform().parent(), nullptr) << "she no longer hangs from the runner";
    EXPECT_LT(glm::distance(Figure().transform().position(), before), 0.5f) << "she keeps her place as she leaves";
    const auto* camera = dynamic_cast<CamFollow*>(GameManager::Instance->movingCamera.get());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Target.get(), &Figure());
    EXPECT_TRUE(Fired(*anim, "Walk"));

    const float runnerZ = bride->transform().position().z;
    tw.RunSeconds(4.0f);
    const glm::vec3 at = Figure().transform().position();
    EXPECT_GT(at.z, before.z + 3.0f) << "she walks on along the path";
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bride->transform().position().z, runnerZ) << "the runner stays at the finish line";
    EXPECT_NEAR(camera->transform().position().z, at.z + camera->offset.z, 1e-3f) << "the camera follows her";
}

// --- the meter against the steps ---

struct StepCase {
    const char* name;
    float stairLength;
    float fill;
    int kickedBy;  // the rival who stops her, -1 when she reaches the prince
};
// GoogleTest calls this to print a parameter, which gives the case name in messages instead of raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TheMeterAgainstTheSteps : public PrinceTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TheMeterAgainstTheSteps, DecidesWhetherARivalStopsHerOrSheReachesThePrince) {
    const StepCase& c = GetParam();
    Finish(c.fill, c.stairLength);
    // The rivals' places are taken before the climb, so that the end of the test can tell who
    // moved.
    std::vector<glm::vec3> rivalsAt;
    for (std::size_t i = 0; i < ending->Girls.size(); ++i) rivalsAt.push_back(Rival(static_cast<int>(i)).transform().position());

    std::vector<bool> kicked(ending->Girls.size(), false);
    ASSERT_GE(RunUntil(
                  [&] {
                      // Kicks are latched on each frame, because the animator may have left the
                      // Kick state by the time the level fails.
                      for (std::size_t i = 0; i < kicked.size(); ++i)
                          if (Fired(RivalAnim(static_cast<int>(i)), "Kick")) kicked[i] = true;
                      return FailedAtTheEnd() || GameData::Coins() > 0;
                  },
                  30.0f),
              0.0f)
        << "the ending decides";

    if (c.kickedBy < 0) {
        EXPECT_FALSE(FailedAtTheEnd());
        EXPECT_EQ(GameData::Coins(), 120);
        EXPECT_TRUE(Near(Figure().transform().position(), ending->PrincePoint->transform().position(), 1e-3f));
        EXPECT_TRUE(Fired(*ending->Prince, "kiss"));
        for (std::size_t i = 0; i < rivalsAt.size(); ++i) {
            EXPECT_TRUE(Near(Rival(static_cast<int>(i)).transform().position(), rivalsAt[i], 1e-4f)) << "rival " << i;
            EXPECT_FALSE(kicked[i]) << "rival " << i;
        }
        return;
    }
    EXPECT_EQ(GameData::Coins(), 0);
    // The index counts the steps reached while rivals count from 0, so rival 2 stops her with the
    // index at 3.
    EXPECT_EQ(ending->currentStepIndex, c.kickedBy + 1) << "she was stopped at that step";
    for (std::size_t i = 0; i < rivalsAt.size(); ++i) {
        SCOPED_TRACE("rival " + std::to_string(i));
        const glm::vec3 at = Rival(static_cast<int>(i)).transform().position();
        if (static_cast<int>(i) == c.kickedBy) {
            // Only x changes: the rival moves sideways to the centre line and keeps her height and
            // depth.
            EXPECT_TRUE(Near(at, glm::vec3(0.0f, rivalsAt[i].y, rivalsAt[i].z), 1e-4f)) << "she stepped into the bride's way";
        } else {
            EXPECT_TRUE(Near(at, rivalsAt[i], 1e-4f));
        }
        EXPECT_EQ(kicked[i], static_cast<int>(i) == c.kickedBy) << "only she kicks";
    }
}

// The cases fit step k needing a fill of k / stairLength, for k from 1 to 3. With 3.5 that is
// about 0.286, 0.571 and 0.857, so 0.6 passes two steps and rival 2 stops her, while 0.86 just
// clears the third. With 3.0 the third step needs exactly 1, so 0.99 falls short. Equality passes,
// as the case at 2 / 3.5 shows.
INSTANTIATE_TEST_SUITE_P(
    Fills, TheMeterAgainstTheSteps,
    ::testing::Values(StepCase{"AFullMeterReachesThePrince", 3.5f, 1.0f, -1},
                      StepCase{"AMeterAboveTheLastTestedStepReachesThePrince", 3.5f, 0.86f, -1},
                      StepCase{"AMeterBetweenTheSecondAndThirdStepsIsStoppedAtTheThird", 3.5f, 0.6f, 2},
                      StepCase{"AMeterExactlyAtTheSecondStepPassesIt", 3.5f, 2.0f / 3.5f, 2},
                      StepCase{"AMeterJustBelowTheSecondStepIsStoppedThere", 3.5f, 2.0f / 3.5f - 0.001f, 1},
                      StepCase{"ALowMeterIsStoppedAtTheFirstStep", 3.5f, 0.1f, 0},
                      StepCase{"AWholeStairLengthNeedsAFullMeterAtItsLastStep", 3.0f, 0.99f, 2},
                      StepCase{"AWholeStairLengthWithAFullMeter", 3.0f, 1.0f, -1}),
    [](const auto& p) { return std::string(p.param.name); });

// --- the kick and the kiss, in time ---

TEST_F(PrinceTest, TheRivalWalksInForTwoSecondsKicksAndTheLevelFailsFourSecondsLater) {
    Finish(0.1f);
    ASSERT_GE(RunUntilStep(1), 0.0f);
    // Later checks are measured from this moment, so the frames spent in the waits between them do
    // not shift the expected times.
    const float stepAt = engine::Time::time();
    const glm::vec3 stoppedAt = Figure().transform().position();
    EXPECT_TRUE(Fired(*anim, "Idle"));
    EXPECT_TRUE(Fired(RivalAnim(0), "Walk"));

    // The exact comparison with 0 needs her walk to end precisely on the centre line, not merely
    // near it.
    const float walk = RunUntil([&] { return Rival(0).transform().position().x == 0.0f; }, 3.0f);
    EXPECT_NEAR(walk, PrinceEnding::kRivalWalkSeconds, 3 * kFrame) << "her walk to the centre line";
    EXPECT_TRUE(Fired(RivalAnim(0), "Kick"));
    EXPECT_FALSE(Fired(*anim, "groinHit")) << "the shove lands a moment later";
    const float hit = RunUntil([&] { return Fired(*anim, "groinHit"); }, 1.0f);
    EXPECT_NEAR(hit, 0.35f, 2 * kFrame);

    tw.RunSeconds(1.0f);
    const glm::vec3 facing = Rival(0).transform().forward();
    // The negated position points from her to the origin, and a dot product above 0.999 allows
    // less than 3 degrees of error.
    const glm::vec3 toOrigin = glm::normalize(-Rival(0).transform().position());
    EXPECT_GT(glm::dot(facing, toOrigin), 0.999f) << "she turned to face the world's origin";

    // The failure is bracketed: not yet at 5.9 s, shown by 6.05 s.
    RunUntil([&] { return engine::Time::time() >= stepAt + 5.9f; }, 6.0f);
    EXPECT_FALSE(FailedAtTheEnd());
    RunUntil([&] { return engine::Time::time() >= stepAt + 6.05f; }, 1.0f);
    EXPECT_TRUE(FailedAtTheEnd()) << "six seconds after the step: two of walking, four after her arrival";
    EXPECT_THAT(Progressions(), ElementsAre("Start: LVL_0_0_Start", "Fail: LVL_0_0_FailEnd"));
    EXPECT_TRUE(Near(Figure().transform().position(), stoppedAt, 1e-4f)) << "her walk stays paused";
    EXPECT_EQ(ending->currentStepIndex, 1);
}

TEST_F(PrinceTest, AfterTheLastTestedStepSheWalksFiveSecondsToThePrinceAndTheKissCompletesTheLevel) {
    Finish(1.0f);
    // The three steps tested against the meter are behind her at index 4, and her last walk is
    // timed from here.
    ASSERT_GE(RunUntilStep(4), 0.0f);
    const float stepAt = engine::Time::time();
    const glm::vec3 princePoint = ending->PrincePoint->transform().position();

    const float walk = RunUntil([&] { return glm::distance(Figure().transform().position(), princePoint) < 1e-4f; }, 6.0f);
    EXPECT_NEAR(walk, PrinceEnding::kToPrinceSeconds, 3 * kFrame);
    // One more frame lets the ending react to her arrival before the animators are read.
    tw.Step();
    EXPECT_TRUE(Fired(*anim, "Idle"));
    EXPECT_FALSE(Fired(*ending->Prince, "kiss"));
    EXPECT_EQ(GameData::Coins(), 0);
    // Earlier cues are discarded, so the hearts found below must have come with the kiss.
    TakeCues();

    // Five seconds of walking and one of waiting make 6, with 0.05 s to spare.
    RunUntil([&] { return engine::Time::time() >= stepAt + 6.05f; }, 2.0f);
    EXPECT_TRUE(Fired(*ending->Prince, "kiss")) << "a second after she arrives";
    EXPECT_TRUE(Fired(*anim, "kiss"));
    EXPECT_THAT(TakeCues(), Contains("particle HeartStream"));
    const engine::GameObject* hearts = nullptr;
    for (const ParticleClass& entry : ParticleManager::Instance->particleData)
        if (entry.Type == ParticleType::HeartStream) hearts = entry.particleHolder.get();
    ASSERT_NE(hearts, nullptr);
    EXPECT_TRUE(Near(hearts->transform().position(), ending->Prince->transform().position() + glm::vec3(0.0f, 2.0f, 0.0f), 1e-4f));
    EXPECT_EQ(GameData::Coins(), 120) << "the coins are paid with the kiss";
    // The coins come before the completion is reported; that event is expected only within the
    // next 3.1 s.
    EXPECT_THAT(Progressions(), ElementsAre("Start: LVL_0_0_Start"));

    tw.RunSeconds(3.1f);
    EXPECT_THAT(Progressions(), ElementsAre("Start: LVL_0_0_Start", "Complete: LVL_0_0_Complete"));
    EXPECT_EQ(GameData::LevelNo(), 1);
    EXPECT_FALSE(FailedAtTheEnd());
}

// --- the dress she climbs in ---

TEST_F(PrinceTest, SheClimbsTheStepsInTheDressThatWasSaved) {
    Open();
    // The four pieces lie at z 8 to 14, so the run to 15 passes them all before the finish line,
    // and their differing indices help expose a mix-up between groups.
    PlaceItem(BrideMakeOverType::Skirt, 2, 8.0f);
    PlaceItem(BrideMakeOverType::Hairs, 1, 10.0f);
    PlaceItem(BrideMakeOverType::Crown, 0, 12.0f);
    PlaceItem(BrideMakeOverType::Shoes, 1, 14.0f);
    RunPast(15.0f);
    ending = dynamic_cast<PrinceEnding*>(GameManager::Instance->princeEnding.get());
    PlaceAt(155.0f);
    RunPast(170.0f);
    // A full meter keeps the rivals from stopping her before the second step.
    SetFill(1.0f);
    ASSERT_GE(RunUntilStep(2), 0.0f);

    EXPECT_EQ(Stored("isDresSaved"), 1);
    const std::pair<BrideMakeOverType, const char*> saved[] = {{BrideMakeOverType::Skirt, "PreviousSkirt"},
                                                               {BrideMakeOverType::Hairs, "PreviousHair"},
                                                               {BrideMakeOverType::Crown, "PreviousCrown"},
                                                               {BrideMakeOverType::Shoes, "PreviousShoes"}};
    for (const auto& [group, key] : saved) {
        SCOPED_TRACE(GroupName(group));
        // Exactly one piece of the group may be showing, and it has to be the one whose index was
        // stored.
        ASSERT_THAT(Shown(group), ElementsAre(Stored(key)));
        const engine::GameObject& piece = *Pieces(group)[static_cast<std::size_t>(Stored(key))];
        EXPECT_TRUE(piece.activeInHierarchy()) << "the saved piece shows on the walking bride";
    }
    // The skirt is also checked against the index that was placed, since the loop above would pass
    // if the stored and the shown piece agreed on a wrong one.
    EXPECT_THAT(Shown(BrideMakeOverType::Skirt), ElementsAre(2));
    EXPECT_EQ(Figure().transform().parent(), nullptr);
}

// --- a second touch of the finish line ---

TEST_F(PrinceTest, ASecondFinishLineTouchNeitherRestartsTheWalkNorPaysTwice) {
    Finish(1.0f);
    tw.RunSeconds(3.0f);
    const float z = Figure().transform().position().z;
    // The finish line is reported directly, as she has left the runner and will not cross it
    // again.
    GameManager::Instance->OnFinishLine();
    tw.RunSeconds(0.5f);
    EXPECT_GT(Figure().transform().position().z, z) << "she walks on from where she was";

    ASSERT_GE(RunUntil([&] { return GameData::Coins() > 0; }, 25.0f), 0.0f);
    // The extra second gives a second payment time to arrive, which would lift the coins above
    // 120.
    tw.RunSeconds(1.0f);
    EXPECT_EQ(GameData::Coins(), 120);
}

// --- the set drawn when the ending is shown ---

TEST_F(PrinceTest, EachShowingStandsOneCastleAndDressesThePrinceInOneOfHisOutfits) {
    Open();
    ending = dynamic_cast<PrinceEnding*>(GameManager::Instance->princeEnding.get());
    ASSERT_NE(ending, nullptr);
    ASSERT_EQ(ending->Castles.size(), 2u);
    ASSERT_TRUE(ending->princeClothMat);
    const engine::GameObject* coat = engine::GameObject::Find("Coat");
    ASSERT_NE(coat, nullptr);
    // Both must be the very same material object, or a new texture set by the ending would not
    // appear on the coat.
    EXPECT_EQ(coat->GetComponent<engine::MeshRenderer>()->material, ending->princeClothMat)
        << "the prince wears the outfit material the ending patterns";

    std::vector<int> castleShown(2, 0);
    std::set<std::string> outfits;
    for (int showing = 0; showing < 16; ++showing) {
        // Switching the ending off and on again counts as a new showing, which is when the castle
        // and the outfit are drawn.
        ending->gameObject().SetActive(false);
        ending->gameObject().SetActive(true);
        int standing = 0;
        for (std::size_t i = 0; i < 2; ++i)
            if (ending->Castles[i]->activeSelf()) {
                ++standing;
                ++castleShown[i];
            }
        EXPECT_EQ(standing, 1) << "showing " << showing;
        EXPECT_THAT(ending->princeClothes, Contains(ending->princeClothMat->mainTexture));
        outfits.insert(ending->princeClothMat->mainTexture);
    }
    // The draws are random, so these checks rest on the number of showings: if both castles are
    // equally likely, one of them stays away for all 16 about 3 times in 100000.
    EXPECT_GT(castleShown[0], 0);
    EXPECT_GT(castleShown[1], 0);
    EXPECT_GT(outfits.size(), 1u) << "the outfit is drawn anew";
}

}  // namespace
}  // namespace game::testing
