// Saved progress and settings: keys, defaults, the per-scene counters and the short number text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

// Checks how GameData reads, writes and repairs saved values, and the two number helpers that need
// no store. The fixture reaches the same platform store that GameData uses, so a test can change a
// key behind its back or inspect what a setter wrote. One table of accessors drives both the
// default and the repair tests, which empty the store between cases. The remaining tests cover
// range reads, saturating addition, negative coins, per-scene counters and short number text.
class GameDataTest : public ::testing::Test {
protected:
    engine::KeyValueStore& store() { return engine::Platform::Store(); }
    engine::testing::TestWorld tw;
};

// Holds plain function pointers to the static accessors, so one loop can run the same checks on
// each row. The fresh value is what a read returns while the key is absent.
struct Property {
    const char* key;
    int (*get)();
    void (*set)(int);
    int fresh;
    int lowest, highest;  // what a read can return
};

// The sub-level keys end in 0 because they follow LevelNo, which is 0 in an empty store. Vibration
// and SoundVolume are the rows whose default is 1 rather than 0.
const Property kProperties[] = {
    {"PP", &GameData::PP, &GameData::SetPP, 0, 0, 1},
    {"LevelNo", &GameData::LevelNo, &GameData::SetLevelNo, 0, 0, INT_MAX},
    {"VisibleLevelId", &GameData::VisibleLevelId, &GameData::SetVisibleLevelId, 0, 0, INT_MAX},
    {"SubLvlNo0", &GameData::SubLevelNo, &GameData::SetSubLevelNo, 0, 0, INT_MAX},
    {"VisibleSubLvlNo0", &GameData::VisibleSubLevelNo, &GameData::SetVisibleSubLevelNo, 0, 0, INT_MAX},
    {"Coins", &GameData::Coins, &GameData::SetCoins, 0, 0, INT_MAX},
    {"Vibration", &GameData::Vibration, &GameData::SetVibration, 1, 0, 1},
    {"SoundVolume", &GameData::SoundVolume, &GameData::SetSoundVolume, 1, 0, 1},
    {"MotherType", &GameData::MotherType, &GameData::SetMotherType, 0, 0, 4},
    {"MotherClothType", &GameData::MotherClothType, &GameData::SetMotherClothType, 0, 0, INT_MAX},
};

TEST_F(GameDataTest, EveryPropertyReadsItsDefaultThenWritesThroughToItsKey) {
    for (const Property& p : kProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.fresh) << "fresh installation";
        EXPECT_FALSE(store().HasKey(p.key)) << "reading must not write";
        // Picks a value in range that differs from the default, so the write is distinguishable:
        // PP starts at 0 and gets 1, Vibration starts at 1 and gets 0.
        const int written = p.fresh == p.lowest ? p.lowest + 1 : p.lowest;
        p.set(written);
        // The fallback of -1 lies outside every row's range, so an absent key cannot pass for a
        // written one.
        EXPECT_EQ(store().GetInt(p.key, -1), written);
        // Stays within the row's limit: 1 for the on/off rows, 3 for MotherType and the unbounded
        // ones.
        const int stored = std::min(p.highest, 3);
        store().SetInt(p.key, stored);
        EXPECT_EQ(p.get(), stored) << "nothing is cached: a write to the store is seen at once";
        store().DeleteAll();  // LevelNo moves the sub-level keys; each row starts fresh
    }
}

// A save edited by hand or damaged on disk must not stop the game: a negative LevelNo would open
// a scene that does not exist, a SoundVolume of 7 would make every sound seven times as loud.
TEST_F(GameDataTest, AStoredValueOutOfRangeIsRepairedAndReportedOnce) {
    for (const Property& p : kProperties) {
        for (const int stored : {INT_MIN, -3, -1, 2, 5, INT_MAX}) {
            // Values the row allows are skipped. MotherType, with range 0 to 4, skips 2 but tests
            // 5, while Coins tests only the negative samples.
            if (stored >= p.lowest && stored <= p.highest) continue;
            SCOPED_TRACE(std::string(p.key) + " = " + std::to_string(stored));
            store().SetInt(p.key, stored);
            const int expected = std::clamp(stored, p.lowest, p.highest);
            // A new capture per value keeps the count separate. The two reads below must leave one
            // message, because the first writes the repaired value back and the second finds it in
            // range.
            engine::testing::LogCapture log;
            EXPECT_EQ(p.get(), expected);
            EXPECT_EQ(store().GetInt(p.key, 99), expected) << "the save holds the repaired value";
            EXPECT_EQ(p.get(), expected);
            ASSERT_EQ(log.messages().size(), 1u) << log.Joined();
            EXPECT_NE(log.messages()[0].find(std::string("'") + p.key + "' held " + std::to_string(stored)),
                      std::string::npos)
                << log.Joined();
            store().DeleteAll();
        }
    }
}

TEST_F(GameDataTest, ReadInRangeKeepsValuesInsideAndTheDefaultOfAMissingKey) {
    store().SetInt("ItemToUnlock_Cart", 2);
    engine::testing::LogCapture log;
    EXPECT_EQ(GameData::ReadInRange("ItemToUnlock_Cart", 0, 0, 2), 2);
    // The range shrinks to 0..1, so the stored 2 is cut to 1, saved and logged. That is the single
    // message counted at the end.
    EXPECT_EQ(GameData::ReadInRange("ItemToUnlock_Cart", 0, 0, 1), 1) << "a list that got shorter";
    EXPECT_EQ(GameData::ReadInRange("Never", 1, 1, 3), 1);
    EXPECT_FALSE(store().HasKey("Never")) << "a default is not written";
    // A highest of -1 below a lowest of 0 is an inverted range, for which std::clamp is undefined.
    // The result is the 1 saved by the earlier repair.
    EXPECT_EQ(GameData::ReadInRange("ItemToUnlock_Cart", 0, 0, -1), 1) << "an empty list leaves the value alone";
    EXPECT_EQ(log.messages().size(), 1u) << log.Joined();
}

TEST(SaturatingAddTest, StopsAtTheLimitsOfAnInt) {
    struct Case {
        int a, b, sum;
    };
    // Signed overflow is undefined in C++, so the limits need their own cases. Opposite signs
    // cannot overflow, hence INT_MAX + INT_MIN is exactly -1, and INT_MAX + 0 reaches the limit
    // without passing it.
    const Case cases[] = {
        {1, 2, 3},           {INT_MAX, 1, INT_MAX}, {INT_MAX - 5, 100, INT_MAX}, {INT_MIN, -1, INT_MIN},
        {INT_MAX, INT_MIN, -1}, {-3, 3, 0},         {INT_MAX, 0, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(GameDataTest, NegativeCoinsStoreZero) {
    // Storing 120 first proves that the later 0 was written by the negative call and is not just
    // the default.
    GameData::SetCoins(120);
    GameData::SetCoins(-50);
    EXPECT_EQ(store().GetInt("Coins", -1), 0);
    EXPECT_EQ(GameData::Coins(), 0);
}

TEST_F(GameDataTest, SubLevelCountersFollowTheGameSceneCounter) {
    // The sub-level keys are built from the LevelNo in force at each call, so it must be set
    // first: with 2, the writes below land in SubLvlNo2 and VisibleSubLvlNo2.
    GameData::SetLevelNo(2);
    GameData::SetSubLevelNo(7);
    GameData::SetVisibleSubLevelNo(11);
    EXPECT_EQ(store().GetInt("SubLvlNo2", -1), 7);
    EXPECT_EQ(store().GetInt("VisibleSubLvlNo2", -1), 11);

    GameData::SetLevelNo(3);
    EXPECT_EQ(GameData::SubLevelNo(), 0) << "the next scene's pair was never written";
    EXPECT_EQ(GameData::VisibleSubLevelNo(), 0);
    GameData::SetSubLevelNo(1);
    EXPECT_EQ(store().GetInt("SubLvlNo3", -1), 1);
    EXPECT_EQ(store().GetInt("SubLvlNo2", -1), 7) << "the previous scene keeps its own counter";

    GameData::SetLevelNo(12);
    EXPECT_EQ(GameData::SubLevelKey(), "SubLvlNo12");
}

struct ShortCase {
    float value;
    const char* text;
};

TEST(SortrnTest, ShortensWithTheSuffixChosenBeforeRounding) {
    // The unit depends on the raw value, and only then is it rounded to one decimal with a
    // trailing .0 dropped. So 1950 gives 1.95 and "2K", while 999950 is still under a million and
    // becomes "1000K", not "1M". Values under 1000 keep their decimals, negative ones are never
    // shortened, and negative zero loses its sign.
    const ShortCase cases[] = {
        {0.0f, "0"},           {999.0f, "999"},          {12.25f, "12.25"},       {999.5f, "999.5"},
        {1000.0f, "1K"},       {1234.0f, "1.2K"},        {1500.0f, "1.5K"},       {1050.0f, "1.1K"},
        {1250.0f, "1.3K"},     {1949.0f, "1.9K"},        {1950.0f, "2K"},         {99999.0f, "100K"},
        {999949.0f, "999.9K"}, {999950.0f, "1000K"},     {1000000.0f, "1M"},      {2500000.0f, "2.5M"},
        {999950000.0f, "1000M"}, {1e9f, "1B"},           {3e9f, "3B"},            {1.25e10f, "12.5B"},
        {-50.0f, "-50"},       {-1500.0f, "-1500"},      {-2500000.0f, "-2500000"}, {-0.0f, "0"},
    };
    for (const ShortCase& c : cases) EXPECT_EQ(GameData::Sortrn(c.value), c.text) << "Sortrn(" << c.value << ")";
}

}  // namespace
}  // namespace game::testing
