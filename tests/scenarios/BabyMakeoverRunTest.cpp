// The bot on the baby-makeover level, whose outfit items and doors move a plain gauge: the good
// policy dresses the baby in the good piece of every group it meets and the child climbs the
// stairs to a completed level; the bad policy dresses it badly, which leaves the gauge below a
// fifth and fails at the finish line before any stairs.
#include <gmock/gmock.h>

#include "game/core/GameManager.h"
#include "game/levels/makeover/BabyMakeOverData.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

using ::testing::Each;
using ::testing::SizeIs;

float Gauge() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->playerBar ? manager->playerBar->FillAmount() : -1.0f;
}

// The goodness of every piece the baby wears.
std::vector<ItemType> Dressed() {
    std::vector<ItemType> worn;
    const GameManager* manager = GameManager::Instance.get();
    const BabyMakeOverData* catalogue = manager ? manager->babyMakeOverData.get() : nullptr;
    if (!catalogue) return worn;
    for (const auto* group : {&catalogue->Pyjamas, &catalogue->Hairs, &catalogue->TieBows, &catalogue->Diapers, &catalogue->Hats})
        for (const BabyOutfitIndi& entry : *group)
            if (entry.Outfit && entry.Outfit->activeSelf()) worn.push_back(entry.Itmetype);
    return worn;
}

TEST(BabyMakeoverScenario, TheGoodPolicyClimbsToACompletedLevelAndTheBadOneFailsAtTheFinish) {
    struct Case {
        BotPolicy policy;
        const char* end;
        ItemType wears;
    };
    for (const Case c : {Case{BotPolicy::Good, "LVL_0_0_Complete", ItemType::Good},
                         Case{BotPolicy::Bad, "LVL_0_0_FailEnd", ItemType::Bad}}) {
        SCOPED_TRACE(c.end);
        Session s(c.policy);
        s.Open("Baby Makeover");
        float atFinish = -1.0f;
        std::vector<ItemType> worn;
        ASSERT_TRUE(s.RunUntil(
            [&] {
                const std::vector<std::string> events = s.Progressions();
                if (CountOf(events, "LVL_0_0_Complete") + CountOf(events, "LVL_0_0_FailEnd") > 0) return true;
                const GameManager* manager = GameManager::Instance.get();
                if (manager && manager->Player && !manager->Player->TempStop) {
                    atFinish = Gauge();
                    worn = Dressed();
                }
                return false;
            },
            90.0f))
            << s.Trace();
        const std::vector<std::string> events = s.Progressions();
        EXPECT_EQ(CountOf(events, c.end), 1) << s.Trace();
        EXPECT_EQ(CountOf(events, "LVL_0_0_Fail"), 0) << "nothing on this track fails the run itself";
        // Pyjamas, hair, bow and hat; the pyjamas took the diaper off.
        EXPECT_THAT(worn, SizeIs(4)) << s.Trace();
        EXPECT_THAT(worn, Each(c.wears)) << s.Trace();
        if (c.policy == BotPolicy::Good)
            EXPECT_GT(atFinish, 0.9f) << s.Trace();
        else
            EXPECT_LT(atFinish, 0.2f) << s.Trace();
    }
}

}  // namespace
}  // namespace game::testing
