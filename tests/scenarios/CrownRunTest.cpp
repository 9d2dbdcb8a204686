// The bot on the crown run: the good policy gathers the crowns and takes the good part of every
// gate pair, so the princess dances; the bad policy takes the bad parts, and the princess rejects
// the crown she is given.
#include <gtest/gtest.h>

#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

struct CrownRunCase {
    BotPolicy policy;
    const char* verdict;
};

void PrintTo(const CrownRunCase& c, std::ostream* os) { *os << c.verdict; }

class CrownRunScenario : public ::testing::TestWithParam<CrownRunCase> {};

TEST_P(CrownRunScenario, ThePrincessJudgesTheCarriedCrown) {
    Session s(GetParam().policy);
    s.Open("Crown Run");
    const std::string verdict = GetParam().verdict;
    ASSERT_TRUE(s.RunUntil([&] { return CountOf(s.Progressions(), verdict) == 1; }, 90.0f)) << s.Trace();
    EXPECT_EQ(s.Progressions(), (std::vector<std::string>{"LVL_0_0_Start", verdict})) << s.Trace();
}

INSTANTIATE_TEST_SUITE_P(Bot, CrownRunScenario,
                         ::testing::Values(CrownRunCase{BotPolicy::Good, "LVL_0_0_Complete"},
                                           CrownRunCase{BotPolicy::Bad, "LVL_0_0_FailEnd"}));

}  // namespace
}  // namespace game::testing
