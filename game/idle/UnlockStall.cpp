// Paying coins into a stall.
#include "game/idle/UnlockStall.h"

#include <algorithm>
#include <climits>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/idle/IdleManager.h"
#include "game/idle/IdleServices.h"

namespace game {
namespace {

engine::KeyValueStore& Store() { return engine::Platform::Store(); }

bool IsPlayer(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

// The name is part of every stored key, and the total price is stored under the bare name.
// Renaming the object therefore loses the saved progress, and two stalls whose content has the
// same name share it.
std::string UnlockStall::StoreName() const {
    if (const engine::GameObject* content = ObjToUnlcok.get()) return content->name();
    return gameObject().name();
}

int UnlockStall::TotalPrice() {
    // Zero means not read yet. A total already set in the scene is kept and the store is not
    // asked.
    if (_totalPrice == 0) _totalPrice = GameData::ReadInRange(StoreName(), 0, 0, INT_MAX);
    return _totalPrice;
}

void UnlockStall::Start() {
    const std::string name = StoreName();
    TotalPrice();
    // The flag tells a first run apart from a stall whose stored remaining price is really 0.
    if (GameData::ReadInRange("IsTotalPriceSet_" + name, 0, 0, 1) == 1) {
        // Never more than the whole price, nor below nothing.
        const int total = TotalPrice();
        // With a total of 0 the upper limit is INT_MAX; a limit of 0 would force the remaining
        // price to 0 and open the stall.
        RemainigPriceToUnlock = GameData::ReadInRange("RemaningPrice_" + name, 0, 0, total > 0 ? total : INT_MAX);
    } else {
        // First run ever: the scene's price becomes the stored total and remaining price.
        Store().SetInt(name, RemainigPriceToUnlock);
        Store().SetInt("RemaningPrice_" + name, RemainigPriceToUnlock);
        Store().SetInt("IsTotalPriceSet_" + name, 1);
        _totalPrice = RemainigPriceToUnlock;
    }
    StartWorking();
}

// A stall paid off earlier goes through Unlocked() again on each start, so OnUnlock listeners must
// cope with repeats. Confetti, sound and analytics belong to PaymentStep and do not repeat.
void UnlockStall::StartWorking() {
    if (RemainigPriceToUnlock <= 0) {
        Unlocked();
        return;
    }
    SetShown(DisablePanel, !IsUnlocked);
    SetShown(ObjToUnlcok, IsUnlocked);
    RefreshProgress();
}

void UnlockStall::RefreshProgress() {
    const int total = TotalPrice();
    const int paid = total - RemainigPriceToUnlock;
    const std::string key = "UnlockPercent_" + StoreName();
    // With a total of 500 and 300 remaining, the share is 0.4 and the text reads 200/500. A total
    // of 0 gives 0 instead of a division by zero.
    Store().SetFloat(key, total != 0 ? static_cast<float>(paid) / static_cast<float>(total) : 0.0f);
    if (engine::Image* border = borderFill.get()) border->SetFillAmount(Store().GetFloat(key, 0.0f));
    if (engine::Text* text = PrizeTxt.get()) text->text = std::to_string(paid) + "/" + std::to_string(total);
}

void UnlockStall::Unlocked() {
    IsUnlocked = true;
    OnUnlock.Invoke();
    SetShown(DisablePanel, false);
    SetShown(ObjToUnlcok, true);
}

void UnlockStall::FixedUpdate() {
    if (playerContacts_ <= 0) return;
    const float dt = engine::Time::fixedDeltaTime();
    time += dt;
    // During the wait initcash follows the remaining price, at least 1000. It stays fixed once
    // payment starts, so the rate does not slow down as the price shrinks.
    if (time <= kWaitOnPad)
        initcash = static_cast<float>(std::max(RemainigPriceToUnlock, 1000));
    else if (!IsUnlocked)
        PaymentStep(dt);
}

void UnlockStall::PaymentStep(float dt) {
    const int coins = GameData::Coins();
    if (coins <= 0) return;

    IdleManager* market = IdleManager::Instance.get();
    // Falls by 8 a second from 1, so a money bundle leaves about eight times a second, however
    // many coins each step takes.
    a -= 8.0f * dt;
    if (a <= 0.0f) {
        if (market && market->CashPoint) {
            engine::Transform& onto = Btn ? Btn->transform() : transform();
            market->SpawnCash_MoveToBtn(market->CashPoint->transform().position(), onto);
        }
        a = 1.0f;
    }

    // A fifth of initcash per second pays the whole price in about five seconds: 5000 at steps of
    // 0.02 s is about 20 coins a step. At least one coin is taken and never more than remains. The
    // clamp needs a remaining price of at least 1.
    const float step = std::clamp(dt * initcash / 5.0f, 1.0f, static_cast<float>(RemainigPriceToUnlock));
    temp = static_cast<int>(step);
    // The player's last coins all go in, so the balance stops at 0.
    if (coins <= temp) temp = coins;
    GameData::SetCoins(coins - temp);
    RefreshProgress();
    RemainigPriceToUnlock -= temp;

    if (RemainigPriceToUnlock <= 0) {
        Unlocked();
        const glm::vec3 at = (Btn ? Btn->transform().position() : transform().position()) + glm::vec3(0.0f, 3.0f, 0.0f);
        idle::SpawnConfetti(at, glm::vec3(3.0f));
        idle::ReportExtras({"Idle", StoreName() + "_Unlocked"});
        idle::PlayUnlockSound();
        if (market) market->OnSomeOneUnlock();
    }
    // Written after every step, the last one included, so a later start reads 0 and opens the
    // stall straight away.
    Store().SetInt("RemaningPrice_" + StoreName(), RemainigPriceToUnlock);
}

void UnlockStall::OnDisable() {
    // A hidden stall gets no exit callback; it starts over when shown again.
    playerContacts_ = 0;
    time = 0.0f;
}

void UnlockStall::SinkPad(float from, float to, float seconds) {
    // The old tween is stopped first; otherwise stepping on and off quickly would leave two of
    // them moving the same pad.
    padTween_.Kill();
    if (engine::GameObject* pad = Btn.get()) padTween_ = engine::Tweens::DoLocalMoveY(*pad, to, seconds).From(from);
}

void UnlockStall::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Counts contacts, not players, so a player with several colliders stays on the pad until the
    // last one leaves.
    ++playerContacts_;
    SinkPad(0.1f, -0.1f, 0.15f);
    // The guide line gives way while the player stands on a pad and returns on leaving, but only
    // as long as the unlock count is 0.
    if (IdleManager::UnlockCount() == 0)
        if (IdleManager* market = IdleManager::Instance.get()) market->ShowGuideLine(false);
}

void UnlockStall::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // An exit arriving after OnDisable has cleared the count must not push it below 0, or the next
    // entry would go unnoticed.
    playerContacts_ = std::max(0, playerContacts_ - 1);
    SinkPad(-0.1f, 0.1f, 0.3f);
    // Coming back means waiting kWaitOnPad again before any coins are taken.
    time = 0.0f;
    if (IdleManager::UnlockCount() == 0)
        if (IdleManager* market = IdleManager::Instance.get()) market->ShowGuideLine(true);
}

void UnlockStall::Reflect(engine::TypeBuilder<UnlockStall>& t) {
    t.Inherit<Stall>()
        .Field("IsUnlocked", &UnlockStall::IsUnlocked)
        .Field("RemainigPriceToUnlock", &UnlockStall::RemainigPriceToUnlock)
        .Field("Btn", &UnlockStall::Btn)
        .Field("borderFill", &UnlockStall::borderFill)
        .Field("PrizeTxt", &UnlockStall::PrizeTxt)
        .Field("OnUnlock", &UnlockStall::OnUnlock)
        .Field("DisablePanel", &UnlockStall::DisablePanel)
        .Field("ObjToUnlcok", &UnlockStall::ObjToUnlcok)
        .Field("_totalPrice", &UnlockStall::_totalPrice)
        .Field("time", &UnlockStall::time)
        .Field("temp", &UnlockStall::temp)
        .Field("initcash", &UnlockStall::initcash)
        .Field("a", &UnlockStall::a)
        .Method("StartWorking", &UnlockStall::StartWorking);
}

}  // namespace game
