// A market decoration that a rewarded ad advances to its next look. The look is stored under
// "ItemToUnlock_" + the item's object name; the last look has no pad any more.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/idle/RewardOnVideo.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class RewardBtn;

class ItemToUpgrade : public RewardOnVideo {
public:
    /// The looks in upgrade order; exactly one is shown.
    std::vector<engine::Ref<engine::GameObject>> Items;
    /// The current look, as stored.
    int CurrentIndex = 0;
    /// Its pad.
    engine::Ref<RewardBtn> RewardVideoBtn;

    /// Shows the stored look, points the pad at this item and hides it at the last look.
    void Setup();
    int GetCurrentIndex();
    void SetCurrentIndex(int index);
    /// Back to the first look.
    void ResetData();

    /// Rewarded ad with placement "Idle_" + this object's name.
    void UpgradeViaVideo() override;
    /// The payout: the next look.
    void Upgrade();

    void Start() override;

    static void Reflect(engine::TypeBuilder<ItemToUpgrade>& t);

private:
    std::string Key() const;
};

}  // namespace game
