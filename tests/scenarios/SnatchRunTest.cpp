// The bot on the snatch run. The good policy keeps clear of the civilians, so nobody chases her
// and she reaches the stairs without a fail (seeds 3 and 6 were caught by a chaser when the bot
// did not see civilians); the bad policy runs into them and is caught.
#include <gtest/gtest.h>

#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

bool Ended(Session& s) {
    return CountOf(s.Progressions(), "LVL_0_0_Complete") + CountOf(s.Progressions(), "LVL_0_0_Fail") > 0;
}

TEST(SnatchRunScenario, TheGoodPolicyReachesTheStairsAndTheBadOneIsCaught) {
    struct Case {
        BotPolicy policy;
        std::uint64_t seed;
        const char* end;
    };
    for (const Case c : {Case{BotPolicy::Good, 1, "LVL_0_0_Complete"}, Case{BotPolicy::Good, 3, "LVL_0_0_Complete"},
                         Case{BotPolicy::Good, 6, "LVL_0_0_Complete"}, Case{BotPolicy::Bad, 1, "LVL_0_0_Fail"}}) {
        SCOPED_TRACE(std::string(c.end) + " with seed " + std::to_string(c.seed));
        Session s(c.policy, c.seed);
        s.Open("Snatch Run");
        ASSERT_TRUE(s.RunUntil([&] { return Ended(s); }, 90.0f)) << s.Trace();
        EXPECT_EQ(s.Progressions(), (std::vector<std::string>{"LVL_0_0_Start", c.end})) << s.Trace();
    }
}

}  // namespace
}  // namespace game::testing
