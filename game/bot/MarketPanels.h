// The market's panels as the bot meets them: the chest room, which opens by itself with a full key
// bar (a chest tapped for every key, then "No, thanks"), and, when asked to, the upgrade list (opened
// once a visit, the first upgrade the coins pay for bought, then closed). While a panel is up it
// holds the finger and the walk waits.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game::bot {

class Finger;

class MarketPanels {
public:
    explicit MarketPanels(bool buyUpgrades) : buyUpgrades_(buyUpgrades) {}

    /// One frame; true when a panel took the finger this frame.
    bool Play(engine::World& world, Finger& finger);

    int chestsOpened() const { return chests_; }
    int upgradesBought() const { return upgrades_; }
    const char* doing() const { return doing_; }

private:
    bool PlayChests(engine::World& world, Finger& finger);
    bool PlayUpgrades(engine::World& world, Finger& finger);
    /// Taps `object` (a control with a rect) unless a tap went out less than `patience` s ago.
    bool Tap(engine::World& world, Finger& finger, engine::GameObject& object, double patience);

    bool buyUpgrades_;
    bool upgradesDone_ = false;
    bool upgradeTapped_ = false;
    double enteredAt_ = -1.0;
    double tappedAt_ = -1e9;
    int chests_ = 0;
    int upgrades_ = 0;
    const char* doing_ = "";
};

}  // namespace game::bot
