// A stall bought with coins: standing on its pad for more than 1.5 s pays coins into it step by
// step, with money bundles flying onto it, until it opens or the coins run out. What is left to
// pay is stored per stall, so a stall can be paid off over several visits.
//
// Stored per stall, N being the name of ObjToUnlcok: N (total price), "RemaningPrice_" + N,
// "IsTotalPriceSet_" + N (1 once the two are set) and "UnlockPercent_" + N (paid fraction).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/idle/Stall.h"

namespace engine {
template <class C>
class TypeBuilder;
class Image;
class Text;
}  // namespace engine

namespace game {

class UnlockStall : public Stall {
public:
    /// Seconds on the pad before the payment starts.
    static constexpr float kWaitOnPad = 1.5f;

    /// The stall is open; may be preset in the scene.
    bool IsUnlocked = false;
    /// In the scene: the full price in coins. While running: the price still to pay.
    int RemainigPriceToUnlock = 0;
    /// The pay pad, which sinks while stood on.
    engine::Ref<engine::GameObject> Btn;
    /// Shows the paid fraction.
    engine::Ref<engine::Image> borderFill;
    /// Optional: "paid/total".
    engine::Ref<engine::Text> PrizeTxt;
    /// Raised when the stall opens.
    engine::SceneEvent OnUnlock;
    /// The locked look with the pay pad; shown while locked.
    engine::Ref<engine::GameObject> DisablePanel;
    /// The stall's content, shown once open. Its name keys the stored values.
    engine::Ref<engine::GameObject> ObjToUnlcok;

    // Running state, visible to automation.
    int _totalPrice = 0;
    /// Seconds the player has been on the pad.
    float time = 0.0f;
    /// Coins taken in the last payment step.
    int temp = 0;
    /// Pace base: the payment runs at initcash / 5 coins per second.
    float initcash = 0.0f;
    /// Countdown to the next money bundle.
    float a = 0.0f;

    /// The total price, read from the store once.
    int TotalPrice();
    /// Applies the locked or open look.
    void StartWorking();
    /// Stores the paid fraction and shows it on the border and the text.
    void RefreshProgress();
    /// Opens the stall.
    void Unlocked();

    /// The name that keys this stall's stored values.
    std::string StoreName() const;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<UnlockStall>& t);

private:
    void PaymentStep(float dt);
    void SinkPad(float from, float to, float seconds);

    int playerContacts_ = 0;
    engine::Tween padTween_;
};

}  // namespace game
