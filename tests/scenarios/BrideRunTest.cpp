// The bot on the bride run, whose dress items move a plain gauge: the good policy picks the good
// piece of every group and finishes with the gauge high, the bad one with it low. Both reach the
// finish line, where the shown dress is saved; on the prince's steps the good bride walks on to
// the kiss and completes the level, the bad one is shoved off by a rival and fails at the ending.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

float Gauge() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->playerBar ? manager->playerBar->FillAmount() : -1.0f;
}

TEST(BrideRunScenario, EachPolicyDressesTheBrideItsWayAndTheDressIsSaved) {
    struct Case {
        BotPolicy policy;
        bool high;
        const char* outcome;
    };
    for (const Case c : {Case{BotPolicy::Good, true, "LVL_0_0_Complete"}, Case{BotPolicy::Bad, false, "LVL_0_0_FailEnd"}}) {
        SCOPED_TRACE(c.high ? "good policy" : "bad policy");
        Session s(c.policy);
        s.Open("Bride Run");
        float atFinish = -1.0f;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (CountOf(s.Progressions(), c.outcome) == 1) return true;
                atFinish = Gauge();
                return false;
            },
            60.0f))
            << s.Trace();
        if (c.high)
            EXPECT_GT(atFinish, 0.8f) << s.Trace();
        else
            EXPECT_LT(atFinish, 0.2f) << s.Trace();
        EXPECT_EQ(s.store().GetInt("isDresSaved", 0), 1);
        EXPECT_EQ(CountOf(s.Progressions(), c.high ? "LVL_0_0_FailEnd" : "LVL_0_0_Complete"), 0) << s.Trace();
    }
}

}  // namespace
}  // namespace game::testing
