// The bot on the room-decor run: walls and panels move a plain gauge and each decor gate gives a
// gift box. The good policy takes the good side everywhere and finishes high, the bad one low;
// both fill the room and complete, since a room-decor level never fails.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

float Gauge() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->playerBar ? manager->playerBar->FillAmount() : -1.0f;
}

TEST(RoomDecorScenario, EachPolicyDecoratesItsWayAndOpensEveryBox) {
    struct Case {
        BotPolicy policy;
        bool high;
    };
    for (const Case c : {Case{BotPolicy::Good, true}, Case{BotPolicy::Bad, false}}) {
        SCOPED_TRACE(c.high ? "good policy" : "bad policy");
        Session s(c.policy);
        s.Open("Room Decor");
        float atFinish = -1.0f;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (CountOf(s.Progressions(), "LVL_0_0_Complete") == 1) return true;
                atFinish = Gauge();
                return false;
            },
            90.0f))
            << s.Trace();
        if (c.high)
            EXPECT_GT(atFinish, 0.8f) << s.Trace();
        else
            EXPECT_LT(atFinish, 0.2f) << s.Trace();
        EXPECT_EQ(CountOf(s.Progressions(), "LVL_0_0_Fail"), 0);
        EXPECT_EQ(s.bot().stats().endingTaps, 3) << "one tap for each of the three gates' boxes";
    }
}

}  // namespace
}  // namespace game::testing
