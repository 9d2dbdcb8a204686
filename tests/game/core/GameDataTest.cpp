// Saved progress and settings: keys, defaults, the per-scene counters and the short number text.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

class GameDataTest : public ::testing::Test {
protected:
    engine::KeyValueStore& store() { return engine::Platform::Store(); }
    engine::testing::TestWorld tw;
};

struct Property {
    const char* key;
    int (*get)();
    void (*set)(int);
    int fresh;
};

const Property kProperties[] = {
    {"PP", &GameData::PP, &GameData::SetPP, 0},
    {"LevelNo", &GameData::LevelNo, &GameData::SetLevelNo, 0},
    {"VisibleLevelId", &GameData::VisibleLevelId, &GameData::SetVisibleLevelId, 0},
    {"SubLvlNo0", &GameData::SubLevelNo, &GameData::SetSubLevelNo, 0},
    {"VisibleSubLvlNo0", &GameData::VisibleSubLevelNo, &GameData::SetVisibleSubLevelNo, 0},
    {"Coins", &GameData::Coins, &GameData::SetCoins, 0},
    {"Vibration", &GameData::Vibration, &GameData::SetVibration, 1},
    {"SoundVolume", &GameData::SoundVolume, &GameData::SetSoundVolume, 1},
    {"MotherType", &GameData::MotherType, &GameData::SetMotherType, 0},
    {"MotherClothType", &GameData::MotherClothType, &GameData::SetMotherClothType, 0},
    {"SideRunNo", &GameData::SideRunNo, &GameData::SetSideRunNo, 0},
};

TEST_F(GameDataTest, EveryPropertyReadsItsDefaultThenWritesThroughToItsKey) {
    for (const Property& p : kProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.fresh) << "fresh installation";
        EXPECT_FALSE(store().HasKey(p.key)) << "reading must not write";
        p.set(7);
        EXPECT_EQ(store().GetInt(p.key, -1), 7);
        store().SetInt(p.key, 9);
        EXPECT_EQ(p.get(), 9) << "nothing is cached: a write to the store is seen at once";
        store().DeleteAll();  // LevelNo moves the sub-level keys; each row starts fresh
    }
}

TEST_F(GameDataTest, NegativeCoinsStoreZero) {
    GameData::SetCoins(120);
    GameData::SetCoins(-50);
    EXPECT_EQ(store().GetInt("Coins", -1), 0);
    EXPECT_EQ(GameData::Coins(), 0);
}

TEST_F(GameDataTest, SubLevelCountersFollowTheGameSceneCounter) {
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
    GameData::SetLevelNo(-1);
    EXPECT_EQ(GameData::VisibleSubLevelKey(), "VisibleSubLvlNo-1");
}

TEST_F(GameDataTest, ASlotAddressesOneScenesPairWhateverLevelNoSays) {
    GameData::SetLevelNo(2);
    GameData::SetSubLevelNoAt(7, 4);
    GameData::SetVisibleSubLevelNoAt(7, 9);
    EXPECT_EQ(store().GetInt("SubLvlNo7", -1), 4);
    EXPECT_EQ(store().GetInt("VisibleSubLvlNo7", -1), 9);
    EXPECT_FALSE(store().HasKey("SubLvlNo2")) << "LevelNo's pair is untouched";
    EXPECT_EQ(GameData::SubLevelNoAt(7), 4);
    EXPECT_EQ(GameData::VisibleSubLevelNoAt(7), 9);
    GameData::SetLevelNo(7);
    EXPECT_EQ(GameData::SubLevelNo(), 4) << "the same keys as LevelNo's own pair";
}

struct ShortCase {
    float value;
    const char* text;
};

TEST(SortrnTest, ShortensWithTheSuffixChosenBeforeRounding) {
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
