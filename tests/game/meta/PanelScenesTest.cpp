// The chest room and the upgrade list as the market holds them: every reference wired, the chest
// room coming up by itself for a full key bar, and a player's taps banking a chest and buying an
// upgrade whose effect the list then shows.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/meta/ChestBoxController.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/Upgrading.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

constexpr const char* kRoom = "HUD/Rewards/ChestPanel";
constexpr const char* kList = "HUD/Rewards/UpgradePanel";

class PanelScenesTest : public SceneTest {
protected:
    // A tap as a player makes it, after the control has popped in.
    void Tap(const std::string& path) {
        // The wait comes before the point is worked out, so the tap goes to where the control has
        // settled. Press and release each get a frame of their own, so the game sees one after the
        // other. Every tap therefore costs half a second and two frames.
        tw.RunSeconds(0.5f);
        const glm::vec2 point = ScreenPoint(Path(path));
        engine::Input::Inject(engine::PointerEvent::Down(point));
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up(point));
        tw.Step();
    }
    std::string TextOf(const std::string& path) { return Path(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(PanelScenesTest, AFullKeyBarOpensTheChestRoomInTheMarketAndATapBanksAChest) {
    GameData::SetCoins(2000);  // above the market's floor, so that only the chest pays
    GameData::SetKeys(GameData::kMaxKeys);
    Open("Idle Part");
    EXPECT_FALSE(Path(kRoom)->activeSelf()) << "the market fades in first";
    tw.RunSeconds(1.5f);
    ASSERT_TRUE(Path(kRoom)->activeInHierarchy());
    const auto* room = Path(kRoom)->GetComponent<ChestBoxController>();
    ASSERT_TRUE(room);
    // The size is asserted before any index is used; the taps below go up to chest 8.
    ASSERT_EQ(room->m_Chests.size(), 9u);
    for (const Chests& chest : room->m_Chests) {
        ASSERT_TRUE(chest.close && chest.open && chest.amountText);
        // The label starts with one character before the number, which substr(1) drops so that
        // stoi can read the digits. The upper bound below is exclusive.
        const int amount = std::stoi(chest.amountText->text.substr(1));
        EXPECT_GE(amount, room->minAmount);
        EXPECT_LT(amount, room->maxAmount);
    }
    ASSERT_EQ(room->AllKeys.size(), 3u);
    for (const auto& key : room->AllKeys) EXPECT_TRUE(key && key->activeSelf());
    EXPECT_TRUE(room->ClaimBtn && room->CloseBtn && room->FinalColse && room->coinGen && room->_GifSound);

    // Index 4 belongs to the object named Chest4. The price is read before the tap, so the payment
    // is checked against what the chest held while still closed.
    const int amount = room->CashPrice[4];
    Tap(std::string(kRoom) + "/Window/Chest4");
    EXPECT_EQ(GameData::Coins(), 2000 + amount);
    // Each chest costs one key: the full bar of 3 drops to 2 here, and the two taps further down
    // bring it to 0.
    EXPECT_EQ(GameData::Keys(), 2);
    EXPECT_TRUE(room->IsOpened(4));
    tw.RunSeconds(0.4f);
    EXPECT_GT(BusyCoins(*room->coinGen), 0) << "coins fly to the panel's counter";

    Tap(std::string(kRoom) + "/Window/Chest0");
    Tap(std::string(kRoom) + "/Window/Chest8");
    EXPECT_EQ(GameData::Keys(), 0);
    tw.RunSeconds(5.0f);
    Tap(std::string(kRoom) + "/Close");
    EXPECT_FALSE(Path(kRoom)->activeSelf()) << "\"No, thanks\" leaves the room";
}

TEST_F(PanelScenesTest, WithoutAFullKeyBarTheMarketOpensNoChestRoom) {
    GameData::SetKeys(GameData::kMaxKeys - 1);
    Open("Idle Part");
    // Twice the wait after which the room is up with a full bar, so a late opening would be
    // noticed as well.
    tw.RunSeconds(3.0f);
    EXPECT_FALSE(Path(kRoom)->activeSelf());
    EXPECT_EQ(GameData::Keys(), GameData::kMaxKeys - 1);
}

TEST_F(PanelScenesTest, TheUpgradeButtonOpensTheWiredListAndATapBuysTheFirstLevelWithCoins) {
    GameData::SetCoins(1500);
    Open("Idle Part");
    EXPECT_FALSE(Path(kList)->activeSelf());
    Tap("HUD/Rewards/UpgradesButton");
    ASSERT_TRUE(Path(kList)->activeInHierarchy());
    auto* list = Path(kList)->GetComponent<Upgrading>();
    ASSERT_TRUE(list);
    // The size is asserted first, since the loop and the checks after the purchase use fixed
    // indices.
    ASSERT_EQ(list->UpgradeButtons.size(), 3u);
    // In the order of the list, Speed, Income and Magnet, as the loop pairs them with the entries
    // by index.
    const char* fresh[] = {"Run faster", "More coins", "Pull coins in"};
    for (std::size_t i = 0; i < 3; ++i) {
        const UpgradeThing& entry = list->UpgradeButtons[i];
        SCOPED_TRACE(entry.Name);
        ASSERT_TRUE(entry.lvl && entry.Coins && entry.VideoBtn && entry.coinsBtn && entry.btn);
        EXPECT_EQ(entry.lvl->text, "Lvl.1");
        EXPECT_TRUE(entry.coinsBtn->activeSelf());
        EXPECT_EQ(TextOf(std::string(kList) + "/Window/" + entry.Name + "/Effect"), fresh[i]);
    }

    Tap(std::string(kList) + "/Window/Income/Buy/CoinsBtn");
    // The first level costs 1000 coins: 1500 - 1000 = 500.
    EXPECT_EQ(GameData::Coins(), 500);
    EXPECT_EQ(UpgradeThing::StoredLevel("Income"), 2);
    // Entry 1 is Income. Its level and effect texts are checked without closing the list, so the
    // purchase itself has to refresh them.
    EXPECT_EQ(list->UpgradeButtons[1].lvl->text, "Lvl.2");
    EXPECT_TRUE(list->UpgradeButtons[1].VideoBtn->activeSelf());
    EXPECT_EQ(TextOf(std::string(kList) + "/Window/Income/Effect"), "+10% coins") << "the purchase shows at once";

    Tap(std::string(kList) + "/Window/Done");
    EXPECT_FALSE(Path(kList)->activeSelf());
}

}  // namespace
}  // namespace game::testing
