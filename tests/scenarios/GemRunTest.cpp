// The bot on the gem run: the good policy gathers loose gems and goes through the gates, keeping
// clear of the obstacles, so it reaches the crown with a longer line than the bad policy, which
// leaves the gems and runs into the obstacles. Both complete: the crown seats what is left.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/stack/GemReference.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

int LineLength(Session& s) {
    int longest = 0;
    for (engine::GameObject* object : s.world().objects())
        if (const GemReference* line = object->GetComponent<GemReference>())
            longest = std::max(longest, static_cast<int>(line->AllObjsToFollow.size()));
    return longest;
}

TEST(GemRunScenario, TheGoodPolicyBringsMoreGemsToTheCrown) {
    int gems[2] = {-1, -1};
    for (const BotPolicy policy : {BotPolicy::Good, BotPolicy::Bad}) {
        Session s(policy);
        s.Open("Gem Run");
        int atFinish = -1;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (CountOf(s.Progressions(), "LVL_0_0_Complete") == 1) return true;
                atFinish = LineLength(s);
                return false;
            },
            90.0f))
            << s.Trace();
        EXPECT_EQ(s.Progressions(), (std::vector<std::string>{"LVL_0_0_Start", "LVL_0_0_Complete"})) << s.Trace();
        gems[policy == BotPolicy::Good ? 0 : 1] = atFinish;
    }
    EXPECT_GT(gems[0], gems[1]);
}

}  // namespace
}  // namespace game::testing
