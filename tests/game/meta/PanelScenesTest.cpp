// The chest panel and upgrade list templates as the "Chest Room" scene holds them: every
// reference wired, and a player's taps banking a chest and buying an upgrade.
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

class PanelScenesTest : public SceneTest {
protected:
    // Press and release each get a frame of their own, so the UI sees a press followed by a
    // release. The tap goes to a screen position and not to the object, so a node that covers the
    // target would receive it instead.
    void Tap(const std::string& path) {
        const glm::vec2 point = ScreenPoint(Path(path));
        engine::Input::Inject(engine::PointerEvent::Down(point));
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up(point));
        tw.Step();
    }
};

TEST_F(PanelScenesTest, TheChestPanelIsWiredAndATapOnAChestBanksItsAmount) {
    // Starting from zero makes the balance after the tap equal to the chest's amount.
    GameData::SetCoins(0);
    Open("Chest Room");
    const auto* room = Path("Canvas/ChestPanel")->GetComponent<ChestBoxController>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->m_Chests.size(), 9u);
    for (const Chests& chest : room->m_Chests) {
        ASSERT_TRUE(chest.close && chest.open && chest.amountText);
        // Skips the single character in front of the digits. The range below includes minAmount
        // and excludes maxAmount.
        const int amount = std::stoi(chest.amountText->text.substr(1));
        EXPECT_GE(amount, room->minAmount);
        EXPECT_LT(amount, room->maxAmount);
    }
    ASSERT_EQ(room->AllKeys.size(), 3u);
    for (const auto& key : room->AllKeys) EXPECT_TRUE(key && key->activeSelf());
    EXPECT_TRUE(room->ClaimBtn && room->CloseBtn && room->FinalColse && room->coinGen && room->_GifSound);

    // Read before the tap, which changes the room. Index 4 has to mean the same chest in
    // CashPrice, in IsOpened and in the object name Chest4.
    const int amount = room->CashPrice[4];
    Tap("Canvas/ChestPanel/Window/Chest4");
    EXPECT_EQ(GameData::Coins(), amount);
    EXPECT_TRUE(room->IsOpened(4));
    EXPECT_EQ(room->KeysLeft(), 2);
    // The balance and the key count were already right straight after the tap, so banking does not
    // wait for the coins. They need a moment before the first one is visible.
    tw.RunSeconds(0.4f);
    EXPECT_GT(BusyCoins(*room->coinGen), 0) << "coins fly to the panel's counter";
}

TEST_F(PanelScenesTest, TheUpgradeListIsWiredAndATapBuysTheFirstLevelWithCoins) {
    // Enough for one first level at 1000 with 500 left over, so every entry still offers its coin
    // control when the list opens.
    GameData::SetCoins(1500);
    Open("Chest Room");
    Tap("Canvas/UpgradesTab");
    ASSERT_TRUE(Path("Canvas/UpgradePanel")->activeInHierarchy());
    EXPECT_FALSE(Path("Canvas/ChestPanel")->activeSelf());
    auto* list = Path("Canvas/UpgradePanel")->GetComponent<Upgrading>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->UpgradeButtons.size(), 3u);
    for (const UpgradeThing& entry : list->UpgradeButtons) {
        SCOPED_TRACE(entry.Name);
        ASSERT_TRUE(entry.lvl && entry.Coins && entry.VideoBtn && entry.coinsBtn && entry.btn);
        EXPECT_EQ(entry.lvl->text, "Lvl.1");
        EXPECT_TRUE(entry.coinsBtn->activeSelf());
    }

    // Income is entry 1 of the list. Its first level costs 1000, leaving 1500 - 1000 = 500, and at
    // level 2 the entry switches from the coin control to the ad control.
    Tap("Canvas/UpgradePanel/Window/Income/Buy/CoinsBtn");
    EXPECT_EQ(GameData::Coins(), 500);
    EXPECT_EQ(UpgradeThing::StoredLevel("Income"), 2);
    EXPECT_EQ(list->UpgradeButtons[1].lvl->text, "Lvl.2");
    EXPECT_TRUE(list->UpgradeButtons[1].VideoBtn->activeSelf());
}

}  // namespace
}  // namespace game::testing
