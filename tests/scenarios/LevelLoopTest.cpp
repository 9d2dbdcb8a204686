// Every level of every game scene played by the bot from the scene's menu: with the good policy
// each completes, pays its coins, moves the counters on and opens the idle market; with the bad
// policy each fails where its kind fails, and the restart brings the same level back with
// nothing paid or counted.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/bot/Peek.h"
#include "game/meta/CashPick.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

constexpr int kVisibleLevel = 7;  // any level number: the analytics names carry it
constexpr int kCoins = 50;

// Puts the save where level `sub` of game scene `buildIndex` is the one played next.
void PrepareSave(int buildIndex, int sub) {
    GameData::SetLevelNo(buildIndex - 1);
    GameData::SetSubLevelNo(sub);
    GameData::SetVisibleSubLevelNo(sub);
    GameData::SetVisibleLevelId(kVisibleLevel);
    GameData::SetCoins(kCoins);
}

// Coins the runner has picked up on the track so far (a picked coin hides itself).
int PickedCoins(Session& s) {
    int coins = 0;
    for (engine::GameObject* o : bot::ObjectsWith(s.world(), "cashPick"))
        if (!o->activeInHierarchy()) coins += o->GetComponent<cashPick>()->value;
    return coins;
}

bool RunEnded(Session& s) {
    const GameManager* manager = GameManager::Instance.get();
    return s.bot().stats().runsStarted > 0 && manager && manager->GamePlayScreen && !manager->GamePlayScreen->activeInHierarchy();
}

std::string LevelName(int sub) { return "LVL_" + std::to_string(kVisibleLevel) + "_" + std::to_string(sub); }

int LevelCount(int buildIndex) {
    Session s(BotPolicy::Good);
    s.Open(std::to_string(buildIndex));
    return GameManager::Instance ? static_cast<int>(GameManager::Instance->Levels.size()) : 0;
}

class LevelLoop : public ::testing::TestWithParam<int> {};

TEST_P(LevelLoop, TheGoodPolicyCompletesEveryLevel) {
    const int index = GetParam();
    const int levels = LevelCount(index);
    ASSERT_GT(levels, 0);
    for (int sub = 0; sub < levels; ++sub) {
        SCOPED_TRACE(::testing::Message() << "level " << sub + 1 << " of build index " << index);
        Session s(BotPolicy::Good, 1 + static_cast<std::uint64_t>(sub));
        PrepareSave(index, sub);
        s.Open(std::to_string(index));
        ASSERT_TRUE(GameManager::Instance);
        const int reward = GameManager::Instance->Levels[static_cast<std::size_t>(sub)]->RewardedCash;

        ASSERT_TRUE(s.RunUntil([&] { return RunEnded(s); }, 200.0f)) << "never reached the finish line: " << s.Trace();
        const int coinsAtFinish = GameData::Coins();
        const GameManager* manager = GameManager::Instance.get();
        if (manager->levelType == LevelType::BabyRaise) {
            EXPECT_EQ(manager->Player->motherCoustume->index, 4) << "good choices all the way raise her to the top grade";
        }
        EXPECT_EQ(coinsAtFinish, kCoins + PickedCoins(s)) << "only the coins picked up on the way";
        ASSERT_EQ(s.RunUntilSceneLeaves(120.0f), "Idle Part") << s.Trace();
        EXPECT_EQ(GameData::Coins(), coinsAtFinish + reward) << "the level's reward";
        const std::string level = LevelName(sub);
        EXPECT_EQ(s.Progressions(), (std::vector<std::string>{level + "_Start", level + "_Complete"}));
        EXPECT_EQ(s.Customs("GameData"), (std::vector<std::string>{level + " _Start", level + " _Complet"}));
        EXPECT_EQ(s.store().GetInt("SubLvlNo" + std::to_string(index - 1)), sub + 1);
        EXPECT_EQ(s.store().GetInt("VisibleSubLvlNo" + std::to_string(index - 1)), sub + 1);
        EXPECT_EQ(GameData::LevelNo(), index);
        EXPECT_EQ(GameData::VisibleLevelId(), kVisibleLevel + 1);
        EXPECT_EQ(s.bot().stats().restarts, 0);
    }
}

// Kinds whose ending never fails: a bad run of them fails only on a killing hurdle.
bool EndingNeverFails(int buildIndex) {
    Session s(BotPolicy::Good);
    s.Open(std::to_string(buildIndex));
    const LevelType kind = GameManager::Instance ? GameManager::Instance->levelType : LevelType::BabyRaise;
    return kind == LevelType::GemStack || kind == LevelType::RoomDecor;
}

TEST_P(LevelLoop, TheBadPolicyFailsEveryLevelAndRestartsIt) {
    const int index = GetParam();
    const int levels = LevelCount(index);
    ASSERT_GT(levels, 0);
    if (EndingNeverFails(index)) GTEST_SKIP() << "this kind's ending never fails, and its levels have no killing hurdle yet";
    for (int sub = 0; sub < levels; ++sub) {
        SCOPED_TRACE(::testing::Message() << "level " << sub + 1 << " of build index " << index);
        Session s(BotPolicy::Bad, 1 + static_cast<std::uint64_t>(sub));
        PrepareSave(index, sub);
        s.Open(std::to_string(index));
        const std::string scene = s.sceneName();
        const std::string level = LevelName(sub);
        auto failed = [&] {
            const std::vector<std::string> p = s.Progressions();
            return CountOf(p, level + "_Fail") + CountOf(p, level + "_FailEnd") > 0;
        };
        ASSERT_TRUE(s.RunUntil(failed, 240.0f)) << s.Trace();
        const int picked = PickedCoins(s);
        // A baby-raise level fails on the evil grade: the meter emptied at it, or the mother
        // reaching the finish line in it.
        const GameManager* manager = GameManager::Instance.get();
        ASSERT_TRUE(manager && manager->Player);
        if (manager->levelType == LevelType::BabyRaise) {
            ASSERT_TRUE(manager->Player->motherCoustume);
            EXPECT_EQ(manager->Player->motherCoustume->index, 0) << "failed on a grade above evil";
        }
        EXPECT_EQ(s.RunUntilSceneLeaves(30.0f), scene) << "the restart opens the same scene: " << s.Trace();
        const std::vector<std::string> p = s.Progressions();
        EXPECT_EQ(CountOf(p, level + "_Complete"), 0);
        if (CountOf(p, level + "_FailEnd") > 0) {
            EXPECT_EQ(CountOf(s.Customs("GameData"), "Restart_End"), 1);
        }
        EXPECT_EQ(GameData::LevelNo(), index - 1);
        EXPECT_EQ(GameData::SubLevelNo(), sub) << "the same level again";
        EXPECT_EQ(GameData::VisibleLevelId(), kVisibleLevel);
        EXPECT_EQ(GameData::Coins(), kCoins + picked) << "no reward, only the coins picked up on the way";
        EXPECT_GE(s.bot().stats().restarts, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(GameScenes, LevelLoop, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& scene) { return "Index" + std::to_string(scene.param); });

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The whole session: analytics, coins and counters after a stretch of mixed play.
std::vector<std::string> MixedSession(std::uint64_t seed) {
    BotOptions options;
    options.policy = BotPolicy::SeededMix;
    options.goodShare = 0.7f;
    options.seed = seed;
    Session s(options, seed);
    s.Open("Game 1");
    s.RunSeconds(300.0f);
    std::vector<std::string> out = s.Progressions();
    for (const std::string& c : s.Customs("Extras")) out.push_back(c);
    out.push_back("coins " + std::to_string(GameData::Coins()) + ", level " + std::to_string(GameData::VisibleLevelId()));
    return out;
}

TEST(MixedPlay, TheSameSeedPlaysTheSameSession) {
    const std::vector<std::string> first = MixedSession(3);
    EXPECT_GT(first.size(), 3u) << "levels were started";
    EXPECT_EQ(MixedSession(3), first);
}

}  // namespace
}  // namespace game::testing
