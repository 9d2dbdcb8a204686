// The crowd: its limit as civilians join, the notices that stop every chaser, and the emojis.
#include "tests/game/levels/snatch/SnatchFixture.h"

namespace game::testing {
namespace {

using CrowdTest = SnatchTest;
using Names = std::vector<std::string>;

// Checks the crowd by driving a full snatch level and reading back its chaser list, each
// civilian's canFollow flag and the emojis. Civilians join either because the running player
// passes them, as in the limit cases, or because a test adds them by hand. The notices are then
// raised by a prop on the track or invoked directly on the crowd. Simulated time matters
// throughout: a civilian reacts to notices only after its first second, and the chase itself opens
// some way into the run.
struct LimitCase {
    int totalCount;
    int touched;
    Names chasers;
    Names stopped;
};

class LimitTest : public SnatchTest, public ::testing::WithParamInterface<LimitCase> {};

// The snapshot of positions is taken after the last touch but before the chase opens, so
// afterwards a civilian that may follow must have moved and a stopped one must not have.
TEST_P(LimitTest, TheCrowdHoldsOneMoreThanItsLimitAndANewcomerStopsTheLastToJoin) {
    const LimitCase& c = GetParam();
    {
        OpenSnatch(c.totalCount);
        std::vector<Civillian*> civilians;
        // Counting from 1 makes the names match the table and sets the civilians 3 units apart: C1
        // at z 3, C4 at z 12. She therefore reaches them in the order of their numbers.
        for (int i = 1; i <= c.touched; ++i)
            civilians.push_back(PlaceCivilian("Snatch/DancingCivilian", {0.0f, 0.0f, 3.0f * i}, "C" + std::to_string(i)));
        Run();
        ASSERT_TRUE(RunPast(3.0f * c.touched + 0.5f));
        Wait(0.55f);
        ASSERT_FALSE(player->canFollowMe) << "the chase has not opened yet";
        EXPECT_EQ(Chasers(), c.chasers);
        EXPECT_EQ(crowd->isLimitExceed(), static_cast<int>(c.chasers.size()) > c.totalCount);

        std::vector<glm::vec3> before;
        for (Civillian* civilian : civilians) before.push_back(civilian->transform().position());
        // SecondsUntil gives a negative value when the time runs out, so at least zero means the
        // chase opened within 3 seconds.
        ASSERT_GE(SecondsUntil([&] { return player->canFollowMe; }, 3.0f), 0.0f);
        Wait(0.5f);
        for (std::size_t i = 0; i < civilians.size(); ++i) {
            const Civillian& civilian = *civilians[i];
            const bool stopped = std::find(c.stopped.begin(), c.stopped.end(), civilian.gameObject().name()) != c.stopped.end();
            SCOPED_TRACE(civilian.gameObject().name());
            EXPECT_EQ(civilian.canFollow, !stopped);
            // Exact equality is intended. It fails both for a stopped civilian that drifts and for
            // a chaser that never set off.
            EXPECT_EQ(civilian.transform().position() == before[i], stopped) << "a stopped civilian stays where it is";
        }
    }
}

// With a limit of 2, three civilians all fit. A fourth pushes out C3, the last to join, and C1 and
// C2 stay. With a limit of 0 the crowd still holds one, so each newcomer replaces the one before
// and only C3 is left.
INSTANTIATE_TEST_SUITE_P(Limits, LimitTest,
                         ::testing::Values(LimitCase{2, 3, {"C1", "C2", "C3"}, {}},
                                           LimitCase{2, 4, {"C1", "C2", "C4"}, {"C3"}},
                                           LimitCase{0, 3, {"C3"}, {"C1", "C2"}}));

TEST_F(CrowdTest, RemovingAllEmptiesTheListButStopsNoOne) {
    OpenSnatch(2);
    Civillian* civilian = PlaceCivilian("Snatch/CivilianLolly", {0.0f, 0.0f, 20.0f});
    tw.Step();
    crowd->Remove_Add_Last(civilian);
    crowd->RemoveAll();
    EXPECT_TRUE(Chasers().empty());
    EXPECT_TRUE(civilian->canFollow);
}

struct NoticeCase {
    const char* name;
    const char* prop;
    bool fails;
};

class NoticeTest : public SnatchTest, public ::testing::WithParamInterface<NoticeCase> {};

// Both chasers start behind her and get her own speed, and the chase flag is set by hand, so the
// prop at z 8 is met while a chase is under way.
TEST_P(NoticeTest, AKillingHurdleAndTheFinishLineStopEveryChaser) {
    const NoticeCase& c = GetParam();
    {
        OpenSnatch(2);
        Civillian* first = PlaceCivilian("Snatch/CivilianTeddy", {0.0f, 0.0f, -6.0f}, "First");
        Civillian* second = PlaceCivilian("Snatch/CivilianLolly", {1.0f, 0.0f, -9.0f}, "Second");
        Place(c.prop, {0.0f, 0.0f, 8.0f});
        // Lets the civilians' first second pass; before that they would not hear the notice.
        Wait(1.1f);
        MakeChaser(*first, player->ForwordSpeed);
        MakeChaser(*second, player->ForwordSpeed);
        Run();
        player->canFollowMe = true;
        // The prop may halt her short of z 8.5, so being stopped counts as having reached it.
        ASSERT_TRUE(RunPast(8.5f, 3.0f) || player->TempStop);
        Wait(0.1f);
        EXPECT_TRUE(Chasers().empty());
        for (Civillian* civilian : {first, second}) {
            SCOPED_TRACE(civilian->gameObject().name());
            EXPECT_FALSE(civilian->canFollow);
            EXPECT_EQ(State(*civilian), "Idle");
        }
        EXPECT_EQ(Failed(), c.fails);
        EXPECT_TRUE(player->TempStop);
    }
}

INSTANTIATE_TEST_SUITE_P(Notices, NoticeTest,
                         ::testing::Values(NoticeCase{"KillingHurdle", "Track/HurdleKill", true},
                                           NoticeCase{"FinishLine", "Track/FinishLine", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CrowdTest, ACivilianHearsTheCrowdOnlyFromOneSecondAfterItShows) {
    OpenSnatch(2);
    Civillian* civilian = PlaceCivilian("Snatch/CivilianLolly", {0.0f, 0.0f, 20.0f});
    tw.Step();
    // Joining again also sets canFollow, which the first notice had cleared.
    crowd->Remove_Add_Last(civilian);
    crowd->OnLvlFinish.Invoke();
    EXPECT_TRUE(civilian->canFollow) << "too early to hear it";
    Wait(1.0f);
    crowd->OnLvlFinish.Invoke();
    EXPECT_FALSE(civilian->canFollow);

    // Hidden, it hears nothing; shown again, it listens a second later.
    crowd->Remove_Add_Last(civilian);
    civilian->gameObject().SetActive(false);
    crowd->OnPlayerStop.Invoke();
    EXPECT_TRUE(civilian->canFollow);
    civilian->gameObject().SetActive(true);
    Wait(1.1f);
    crowd->OnPlayerStop.Invoke();
    EXPECT_FALSE(civilian->canFollow);
}

TEST_F(CrowdTest, EveryThreeSecondsOneChaserShowsItsEmojiWhichFacesTheCameraAndHidesAgain) {
    OpenSnatch(2);
    Civillian* civilians[] = {PlaceCivilian("Snatch/CivilianTeddy", {-1.0f, 0.0f, 20.0f}, "A"),
                              PlaceCivilian("Snatch/CivilianLolly", {1.0f, 0.0f, 20.0f}, "B")};
    // An empty crowd still restarts its count.
    Wait(2.9f);
    // The count runs up to 3 and starts over: 2.9 s reads above 2.8, and 0.2 s more wraps it to
    // about 0.1.
    EXPECT_GT(crowd->timeToSpawnRandomParticle, 2.8f);
    Wait(0.2f);
    EXPECT_LT(crowd->timeToSpawnRandomParticle, 0.2f);
    for (Civillian* c : civilians) {
        crowd->Remove_Add_Last(c);
        EXPECT_FALSE(Shown(c->emoji));
    }
    // Starts the count afresh, so that 2.9 s falls just short of the next show and 3.1 s just
    // after it.
    crowd->timeToSpawnRandomParticle = 0.0f;
    Wait(2.9f);
    EXPECT_FALSE(Shown(civilians[0]->emoji) || Shown(civilians[1]->emoji));
    Wait(0.2f);
    ASSERT_GE(crowd->a, 0);
    ASSERT_LT(crowd->a, 2);
    engine::GameObject* shown = civilians[crowd->a]->emoji.get();
    EXPECT_TRUE(Shown(civilians[crowd->a]->emoji));
    EXPECT_FALSE(Shown(civilians[1 - crowd->a]->emoji));
    tw.Step();
    const glm::vec3 away = glm::normalize(shown->transform().position() - camera->transform().position());
    // A dot product of 0.999 allows the axis to be off by about 2.5 degrees.
    EXPECT_GT(glm::dot(shown->transform().forward(), away), 0.999f) << "its forward axis points away from the camera";
    Wait(2.0f);
    EXPECT_FALSE(shown->activeSelf()) << "it hides itself after its show";
}

}  // namespace
}  // namespace game::testing
