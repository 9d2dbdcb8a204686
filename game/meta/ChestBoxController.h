// The chest room: a panel of up to nine chests, each labelled with a coin amount rolled when the
// panel is shown, a row of keys, a claim control that refills the keys after a rewarded ad, and
// a close control.
//
// The key icons show the keys held (GameData::Keys, taken on the tracks): every held key opens
// one chest. Tapping a closed chest banks the chest's amount and then spends a key, both in the
// save at once (so closing the panel, or the game stopping, loses nothing: a stop between the
// two writes leaves the key unspent, never the coins unpaid), shows the open chest and flies
// coins. With the last key spent, the claim control comes up after 1.5 s and the close control
// 3 s later; once every chest is open the final close shows too. Reopening rolls new amounts on
// closed chests. The rolled amounts are not saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CoinsGenerator;
class GifSound;

/// One chest of the panel.
struct Chests {
    /// Shown while the chest is shut.
    engine::Ref<engine::GameObject> close;
    /// Shown once it is opened.
    engine::Ref<engine::GameObject> open;
    /// "+" and the chest's amount.
    engine::Ref<engine::Text> amountText;

    static void Reflect(engine::TypeBuilder<Chests>& t);
};

class ChestBoxController : public engine::Component {
public:
    /// Amounts rolled per showing, one per chest.
    static constexpr int kRolledAmounts = 9;

    /// The amounts rolled when the panel was last shown, chest by chest.
    std::vector<int> CashPrice;
    /// The chests, nine at most; a tenth and later ones get no amount and do not open.
    std::vector<Chests> m_Chests;
    /// The key icons; the first GameData::Keys() of them are shown, one per key still to spend.
    std::vector<engine::Ref<engine::GameObject>> AllKeys;
    /// Rolled amounts lie in minAmount .. maxAmount - 1 (minAmount alone when the range is empty).
    /// 100 and 1000 by default.
    int minAmount = 100;
    int maxAmount = 1000;
    engine::Ref<engine::GameObject> ClaimBtn;
    engine::Ref<engine::GameObject> CloseBtn;
    /// A further close element: hidden whenever the panel is shown, shown once every chest is open.
    engine::Ref<engine::GameObject> FinalColse;
    /// The panel's own coin fly-out.
    engine::Ref<CoinsGenerator> coinGen;
    /// The chest-opening sound.
    engine::Ref<GifSound> _GifSound;
    /// Rewarded placement of the claim control. "ChestRoom_Claim" by default.
    std::string ClaimPlacement = "ChestRoom_Claim";

    /// Hides the claim and close controls and fills every key slot (the count is not used).
    void GiveKeys(int keys);
    /// Fills every key slot: as many keys held as there are icons (GameData::kMaxKeys at most).
    void ResetKeys();
    /// Every chest shut: open image hidden, closed image shown.
    void ResetChests();
    /// The claim's reward: every key slot filled, the claim control and the coin fly-out hidden.
    void Claim_RewardSuccess();
    /// Asks for the claim's rewarded ad; Claim_RewardSuccess runs when it pays out.
    void ClaimClick();
    /// Scale 0.95 (the next showing grows from there), close control hidden, panel hidden.
    void CloseClick();
    /// Opens chest `i` with a key, when one is left and the chest is shut.
    void ChestClick(int i);

    /// Key icons still shown: the keys held, as far as the icons go.
    int KeysLeft() const;
    /// Chest `i` has been opened since the panel was last shown.
    bool IsOpened(int i) const;

    /// The panel's set-up, each time it is shown.
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<ChestBoxController>& t);

private:
    engine::Routine OpenChest(int i);
    engine::Routine ShowControls();
    void Roll();
    void ShowHeldKeys();

    std::vector<bool> opened_;
    engine::Tween grow_;
    engine::RoutineId controls_ = 0;
};

/// The chest-opening sound, played a little after the tap so that it meets the lid.
class GifSound : public engine::Component {
public:
    /// Audio cue of the opening. "Upgrade" by default.
    std::string GifOpen = "Upgrade";

    /// Plays GifOpen after 0.7 s (nothing while the object is hidden).
    void GifSoundPlay();

    static void Reflect(engine::TypeBuilder<GifSound>& t);

private:
    engine::Routine PlayLater();
};

}  // namespace game
