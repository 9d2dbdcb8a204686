// Upgrade entries: stored levels, coin and ad purchases, and the panel that lists them.
#include "game/meta/Upgrading.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/meta/UpgradeEffects.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

void ReportUpgrade(const std::string& name, const char* paidWith) {
    engine::Platform::Get().analytics().Custom("Extras", {"Upgrade", name, paidWith});
}

// An unset or destroyed object is skipped, so an entry may lack either control.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The reward of an ad asked for by entry `index` of `owner`. It may arrive after the panel has
// gone (the player left the scene while the ad ran): the level is stored all the same.
void CreditVideoUpgrade(const engine::Ref<Upgrading>& owner, int index, const std::string& name) {
    // The reference gives null once the panel is destroyed, and control then falls through to the
    // plain store write at the end.
    if (Upgrading* panel = owner.get()) {
        if (index >= 0 && index < static_cast<int>(panel->UpgradeButtons.size())) {
            UpgradeThing& entry = panel->UpgradeButtons[static_cast<std::size_t>(index)];
            // The index alone is not proof: the name must match too, or another entry could
            // receive the level this ad paid for.
            if (entry.Name == name) {
                entry.BuyWithVideo();
                return;
            }
        }
    }
    // Only the saved level changes here: no texts, animation or onUpgrade. The new level shows
    // when something next reads the store.
    UpgradeThing::RaiseStoredLevel(name);
    ReportUpgrade(name, "Video");
}

}  // namespace

int UpgradeThing::StoredLevel(const std::string& name) {
    // The upper bound keeps Cost() inside an int: 2147483 × 1000 is 2147483000, while one level
    // more would pass 2147483647.
    return GameData::ReadInRange(Key(name), 1, 1, kMaxLevel);
}

int UpgradeThing::RaiseStoredLevel(const std::string& name) {
    // The cap applies after the step, so at a top level of 6 a stored 5 becomes 6 and a stored 6
    // stays 6. A stored level above the top is brought down to it.
    const int level = std::min(StoredLevel(name) + 1, UpgradeEffect::TopLevel(name, kMaxLevel));
    engine::Platform::Store().SetInt(Key(name), level);
    return level;
}

// At level 1 this needs 1000 coins. From level 2 on it is false whatever the balance, which sends
// BuyBtn to the ad.
bool UpgradeThing::CanBuyWithCoins() const { return Level() <= 1 && !AtMaxLevel() && GameData::Coins() >= Cost(); }

int UpgradeThing::TopLevel() const { return UpgradeEffect::TopLevel(Name, kMaxLevel); }

void UpgradeThing::BuyBtn(Upgrading* owner, int index) {
    // Set before either way of paying, because Upgrade() uses it to refresh the whole panel.
    obj = owner;
    if (AtMaxLevel()) return;
    if (CanBuyWithCoins()) {
        BuyWithCoins();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    // Without an ads manager nothing is bought and the stored level stays as it was.
    if (!ads) {
        engine::Log::Warning("upgrade '" + Name + "' has no ads manager to ask for its rewarded ad");
        return;
    }
    // The callback can run long after this call, so it holds a reference to the panel, the index
    // and a copy of the name rather than `this`: the entry lives in the panel's vector and may be
    // gone by then.
    ads->ShowRewarded([panel = engine::Ref<Upgrading>(owner), index, name = Name] { CreditVideoUpgrade(panel, index, name); },
                      "MenuUpgrade_" + Name);
}

void UpgradeThing::BuyWithCoins() {
    // Called from a scene event too: coins never pay beyond the first upgrade, and a short
    // balance buys nothing rather than a level for less.
    if (!CanBuyWithCoins()) return;
    // The price must be taken before Upgrade(), since Cost() follows the stored level: it is 1000
    // at level 1 and would already read 2000 after the raise.
    GameData::SetCoins(GameData::Coins() - Cost());
    Upgrade();
    ReportUpgrade(Name, "Coins");
}

void UpgradeThing::BuyWithVideo() {
    Upgrade();
    ReportUpgrade(Name, "Video");
}

void UpgradeThing::Upgrade() {
    // The store is written first because the texts, the panel refresh and the onUpgrade listeners
    // below read the level from there.
    RaiseStoredLevel(Name);
    UpdateUI();
    // Coins are shared, so a purchase here can make another entry unaffordable and switch its
    // control from coins to ad. The UpdateUI above covers an entry that no panel has bought yet.
    if (Upgrading* panel = obj.get()) panel->Refresh();
    if (engine::GameObject* control = btn.get())
        if (auto* animator = control->GetComponent<engine::Animator>()) animator->Play("lvlup");
    if (engine::ParticleSystem* particles = _Particles.get()) particles->Play();
    onUpgrade.Invoke();
}

void UpgradeThing::UpdateUI() {
    const int level = Level();
    // With 1000 coins or more a level 1 entry offers the coin control, with 999 the ad. This must
    // agree with CanBuyWithCoins, or the control shown would not match what BuyBtn does.
    const bool byCoins = level < 2 && GameData::Coins() >= Cost();
    const bool more = !AtMaxLevel();
    SetShown(coinsBtn, more && byCoins);
    SetShown(VideoBtn, more && !byCoins);
    if (engine::Text* text = lvl.get()) text->text = "Lvl." + std::to_string(level);
    if (engine::Text* text = Coins.get()) text->text = more ? std::to_string(Cost()) : "Max";
}

void UpgradeThing::Reflect(engine::TypeBuilder<UpgradeThing>& t) {
    t.Field("Name", &UpgradeThing::Name)
        .Field("lvl", &UpgradeThing::lvl)
        .Field("Coins", &UpgradeThing::Coins)
        .Field("VideoBtn", &UpgradeThing::VideoBtn)
        .Field("coinsBtn", &UpgradeThing::coinsBtn)
        .Field("btn", &UpgradeThing::btn)
        .Field("_Particles", &UpgradeThing::_Particles)
        .Field("onUpgrade", &UpgradeThing::onUpgrade);
}

// Levels and coins may have changed while the panel was hidden, so its texts and controls are
// rebuilt on each showing.
void Upgrading::OnEnable() { Refresh(); }

void Upgrading::BuyBtn(int Index) {
    // Checked before the sound and the vector access, so a wrongly bound control makes no click
    // and reads nothing out of range.
    if (Index < 0 || Index >= static_cast<int>(UpgradeButtons.size())) {
        engine::Log::Warning("upgrade panel '" + transform().path() + "' has no entry " + std::to_string(Index));
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::ButtonClick, 1.0f);
    UpgradeButtons[static_cast<std::size_t>(Index)].BuyBtn(this, Index);
}

void Upgrading::Refresh() {
    for (UpgradeThing& entry : UpgradeButtons) entry.UpdateUI();
}

void Upgrading::Reflect(engine::TypeBuilder<Upgrading>& t) {
    t.Field("UpgradeButtons", &Upgrading::UpgradeButtons).Method("BuyBtn", &Upgrading::BuyBtn).Method("Refresh", &Upgrading::Refresh);
}

}  // namespace game
