// The bot on the career run, whose career is chosen at the first gate pair: the good policy picks
// the chosen career's items, so the child ends up wearing the career's head and hand items and
// the stairs ending completes the level; the bad policy picks the other careers' items, the meter
// ends below 0.2 and the level fails at the finish line.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/levels/snatch/CareerData.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

bool Ended(Session& s) {
    return CountOf(s.Progressions(), "LVL_0_0_Complete") + CountOf(s.Progressions(), "LVL_0_0_FailEnd") > 0;
}

TEST(CareerRunScenario, TheGoodPolicyDressesTheChildForItsCareerAndTheBadOneFailsAtTheFinish) {
    struct Case {
        BotPolicy policy;
        std::uint64_t seed;
        const char* end;
    };
    for (const Case c : {Case{BotPolicy::Good, 1, "LVL_0_0_Complete"}, Case{BotPolicy::Good, 2, "LVL_0_0_Complete"},
                         Case{BotPolicy::Bad, 1, "LVL_0_0_FailEnd"}}) {
        SCOPED_TRACE(std::string(c.end) + " with seed " + std::to_string(c.seed));
        Session s(c.policy, c.seed);
        s.Open("Career Run");
        bool head = false, hand = false;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (const GameManager* manager = GameManager::Instance.get(); manager && manager->careerData) {
                    const Carrer& chosen = manager->careerData->selectedCareer;
                    head |= chosen.HeadItem && chosen.HeadItem->activeInHierarchy();
                    hand |= chosen.HandItem && chosen.HandItem->activeInHierarchy();
                }
                return Ended(s);
            },
            90.0f))
            << s.Trace();
        EXPECT_EQ(s.Progressions(), (std::vector<std::string>{"LVL_0_0_Start", c.end})) << s.Trace();
        EXPECT_EQ(head, c.policy == BotPolicy::Good);
        EXPECT_EQ(hand, c.policy == BotPolicy::Good);
    }
}

}  // namespace
}  // namespace game::testing
