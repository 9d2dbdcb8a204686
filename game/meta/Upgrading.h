// The upgrade panel: named upgrades, each with a stored level, a cost and two buy controls. The
// first upgrade of an entry can be paid with coins; every later one is paid by watching a
// rewarded ad. What an upgrade does is whatever the scene binds to the entry's onUpgrade.
//
// Levels live in the save store under "Upgrade" + Name (default 1) and are read there on every
// use, so a level bought in one scene or run is what the next one shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class Upgrading;

/// One entry of the panel.
struct UpgradeThing {
    /// Keys the stored level and names the entry's ad placement and analytics events.
    std::string Name;
    /// Shows "Lvl." and the level.
    engine::Ref<engine::Text> lvl;
    /// Shows the coin cost.
    engine::Ref<engine::Text> Coins;
    /// The buy-by-ad control.
    engine::Ref<engine::GameObject> VideoBtn;
    /// The buy-with-coins control.
    engine::Ref<engine::GameObject> coinsBtn;
    /// The entry's main control; its animator, if any, plays "lvlup" on an upgrade.
    engine::Ref<engine::GameObject> btn;
    /// Optional; played on an upgrade.
    engine::Ref<engine::ParticleSystem> _Particles;
    /// Raised on every upgrade.
    engine::SceneEvent onUpgrade;
    /// The panel that last bought this entry (set by BuyBtn; not data).
    engine::Ref<Upgrading> obj;

    /// Highest level an entry reaches: its cost still fits in a 32-bit coin amount.
    static constexpr int kMaxLevel = 2147483;
    /// Coins per level of cost.
    static constexpr int kCostPerLevel = 1000;

    /// "Upgrade" + Name.
    static std::string Key(const std::string& name) { return "Upgrade" + name; }
    /// The stored level of `name`, 1 when never bought. A stored value outside 1..kMaxLevel
    /// (a damaged save) reads as the nearest end, so it can neither make the cost negative nor
    /// overflow it.
    static int StoredLevel(const std::string& name);
    /// Stores one level more for `name` (kept at its top level at most); returns the new level.
    static int RaiseStoredLevel(const std::string& name);

    int Level() const { return StoredLevel(Name); }
    /// Level × 1000 coins.
    int Cost() const { return Level() * kCostPerLevel; }
    /// Coins pay only for the first upgrade, and only with the whole cost at hand.
    bool CanBuyWithCoins() const;
    /// The level beyond which buying adds nothing: the top of the upgrade's effect
    /// (UpgradeEffect::TopLevel), kMaxLevel for a name without one.
    int TopLevel() const;
    bool AtMaxLevel() const { return Level() >= TopLevel(); }

    /// Buys with coins when the first upgrade is affordable, else asks for a rewarded ad
    /// ("MenuUpgrade_" + Name) whose reward is BuyWithVideo. `index` is this entry's place in
    /// the owner's list, which the reward uses to find the entry again when it arrives. Nothing
    /// happens at the top level.
    void BuyBtn(Upgrading* owner, int index);
    /// Pays the cost, upgrades and reports ("Upgrade", Name, "Coins"). Nothing unless
    /// CanBuyWithCoins.
    void BuyWithCoins();
    /// The ad's reward: upgrades and reports ("Upgrade", Name, "Video").
    void BuyWithVideo();
    /// Shows the control that buys the next level and the level and cost texts; at the top level
    /// neither control, and "Max" for the cost.
    void UpdateUI();

    static void Reflect(engine::TypeBuilder<UpgradeThing>& t);

private:
    void Upgrade();
};

/// The panel: its entries are refreshed whenever it is shown and after every upgrade.
class Upgrading : public engine::Component {
public:
    std::vector<UpgradeThing> UpgradeButtons;

    /// A buy control of entry `Index`: the click sound, then the entry's BuyBtn. An index
    /// outside the list is reported and ignored.
    void BuyBtn(int Index);
    /// Every entry's UpdateUI.
    void Refresh();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<Upgrading>& t);
};

}  // namespace game
