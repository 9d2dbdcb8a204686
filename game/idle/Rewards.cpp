// The idle market's rewards: cash and item upgrades for rewarded ads.
#include <algorithm>
#include <string>

#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameData.h"
#include "game/idle/CashOnReward.h"
#include "game/idle/IdleServices.h"
#include "game/idle/ItemToUpgrade.h"
#include "game/idle/RewardBtn.h"

namespace game {

// --- cash ---

void CashOnReward::Start() {
    // Links the pad back to this reward, so the scene only has to set the reference in one
    // direction.
    if (RewardBtn* pad = RewardVideoBtn.get()) pad->Item = this;
}

void CashOnReward::UpgradeViaVideo() {
    const std::string& name = gameObject().name();
    // The payout may arrive after the scene has gone.
    idle::ShowRewarded(
        [self = engine::Ref<CashOnReward>(this)] {
            if (CashOnReward* reward = self.get()) reward->Upgrade();
        },
        "Idle_" + name);
    // Sent when the ad is asked for, whether or not a payout follows.
    idle::ReportExtras({"Idle", name + "Rewarded"});
}

void CashOnReward::Upgrade() {
    if (engine::ParticleSystem* pool = CashPool.get()) pool->Play();
    GameData::SetCoins(SaturatingAdd(GameData::Coins(), RewardAmount));
    // The bar stays above 1 after the request, so it is emptied here, once the reward has been
    // paid.
    if (RewardBtn* pad = RewardVideoBtn.get()) pad->ResetBar();
}

void CashOnReward::Reflect(engine::TypeBuilder<CashOnReward>& t) {
    t.Field("RewardVideoBtn", &CashOnReward::RewardVideoBtn)
        .Field("RewardAmount", &CashOnReward::RewardAmount)
        .Field("CashPool", &CashOnReward::CashPool)
        .Method("UpgradeViaVideo", &CashOnReward::UpgradeViaVideo)
        .Method("Upgrade", &CashOnReward::Upgrade);
}

// --- item ---

std::string ItemToUpgrade::Key() const { return "ItemToUnlock_" + gameObject().name(); }

int ItemToUpgrade::GetCurrentIndex() {
    // With three looks the allowed range is 0 to 2. The inner maximum keeps the range valid when
    // the list is empty.
    return GameData::ReadInRange(Key(), 0, 0, std::max(static_cast<int>(Items.size()) - 1, 0));
}

void ItemToUpgrade::SetCurrentIndex(int index) { engine::Platform::Store().SetInt(Key(), index); }

void ItemToUpgrade::Start() { Setup(); }

// The store decides: CurrentIndex is read back from it, so a new look has to be stored before this
// is called.
void ItemToUpgrade::Setup() {
    CurrentIndex = GetCurrentIndex();
    const int count = static_cast<int>(Items.size());
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* look = Items[static_cast<std::size_t>(i)].get()) look->SetActive(i == CurrentIndex);
    if (RewardBtn* pad = RewardVideoBtn.get()) {
        pad->Item = this;
        // With three looks the pad shows at 0 and 1 and goes at 2. With an empty list the test is
        // 0 < -1, so it is hidden too.
        pad->gameObject().SetActive(CurrentIndex < count - 1);
    }
}

// Also brings the pad back if there is more than one look.
void ItemToUpgrade::ResetData() {
    SetCurrentIndex(0);
    Setup();
}

void ItemToUpgrade::UpgradeViaVideo() {
    const std::string& name = gameObject().name();
    idle::ShowRewarded(
        [self = engine::Ref<ItemToUpgrade>(this)] {
            if (ItemToUpgrade* item = self.get()) item->Upgrade();
        },
        "Idle_" + name);
    // The payout runs later, so this index is the look before the upgrade.
    idle::ReportExtras({"Idle", name + "Rewarded", std::to_string(CurrentIndex)});
}

// A payout at the last look changes nothing: with three looks, index 2 becomes 3, is stored as 2,
// and Setup reads 2 back.
void ItemToUpgrade::Upgrade() {
    ++CurrentIndex;
    const int last = std::max(static_cast<int>(Items.size()) - 1, 0);
    SetCurrentIndex(std::min(CurrentIndex, last));
    Setup();
    idle::SpawnConfetti(transform().position(), glm::vec3(3.0f));
    // Done even if Setup has just hidden the pad, so its bar is empty should ResetData show it
    // again.
    if (RewardBtn* pad = RewardVideoBtn.get()) pad->ResetBar();
}

void ItemToUpgrade::Reflect(engine::TypeBuilder<ItemToUpgrade>& t) {
    t.Field("Items", &ItemToUpgrade::Items)
        .Field("CurrentIndex", &ItemToUpgrade::CurrentIndex)
        .Field("RewardVideoBtn", &ItemToUpgrade::RewardVideoBtn)
        .Method("Setup", &ItemToUpgrade::Setup)
        .Method("SetCurrentIndex", &ItemToUpgrade::SetCurrentIndex)
        .Method("ResetData", &ItemToUpgrade::ResetData)
        .Method("UpgradeViaVideo", &ItemToUpgrade::UpgradeViaVideo)
        .Method("Upgrade", &ItemToUpgrade::Upgrade);
}

}  // namespace game
