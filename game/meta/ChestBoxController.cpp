// The chest room panel and its opening sound.
#include "game/meta/ChestBoxController.h"

#include <algorithm>
#include <climits>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/meta/CoinsGenerator.h"

namespace game {
namespace {

// Empty references are skipped, so a panel may leave out any of its optional elements.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void Chests::Reflect(engine::TypeBuilder<Chests>& t) {
    t.Field("close", &Chests::close).Field("open", &Chests::open).Field("amountText", &Chests::amountText);
}

void ChestBoxController::OnEnable() {
    SetShown(FinalColse, false);
    Roll();
    // A new roll is a new set of chests: the ones opened last time shut again.
    ResetChests();
    // Clears every flag and matches the list to the current number of chests in one go.
    opened_.assign(m_Chests.size(), false);
    ShowHeldKeys();
    // The earlier tween is stopped first so that two never drive the scale at once. No start value
    // is given, so growth begins at the current scale, 0.95 after a close.
    grow_.Kill();
    grow_ = engine::Tweens::DoScale(gameObject(), 1.0f, 0.2f);
    // Routines ended when the panel was hidden; with no key left the way out must come back.
    controls_ = 0;
    if (KeysLeft() == 0) controls_ = StartRoutine(ShowControls());
}

void ChestBoxController::Roll() {
    CashPrice.clear();
    // Nine amounts are drawn however many chests there are, so a panel of six leaves the last
    // three unused.
    for (int j = 0; j < kRolledAmounts; ++j) CashPrice.push_back(engine::Random::Range(minAmount, maxAmount));
    if (m_Chests.size() > CashPrice.size())
        engine::Log::Warning("chest panel '" + transform().path() + "' has " + std::to_string(m_Chests.size()) +
                             " chests; only the first " + std::to_string(kRolledAmounts) + " get an amount");
    // Labels past the last amount are emptied, so that they do not keep old text for a chest that
    // cannot open.
    for (std::size_t j = 0; j < m_Chests.size(); ++j)
        if (engine::Text* text = m_Chests[j].amountText.get())
            text->text = j < CashPrice.size() ? "+" + std::to_string(CashPrice[j]) : "";
}

void ChestBoxController::GiveKeys(int /*keys*/) {
    // The countdown is stopped before the controls are hidden, or it would bring them back later.
    // Zeroing the id matters as much: ChestClick starts a new countdown only when it is 0.
    StopRoutine(controls_);
    controls_ = 0;
    SetShown(ClaimBtn, false);
    SetShown(CloseBtn, false);
    ResetKeys();
}

void ChestBoxController::ResetKeys() {
    GameData::SetKeys(static_cast<int>(AllKeys.size()));
    ShowHeldKeys();
}

void ChestBoxController::ShowHeldKeys() {
    const int held = GameData::Keys();
    // With two keys held and three icons, icons 0 and 1 show and icon 2 is hidden. Keys beyond the
    // number of icons are not visible.
    for (std::size_t i = 0; i < AllKeys.size(); ++i) SetShown(AllKeys[i], static_cast<int>(i) < held);
}

void ChestBoxController::ResetChests() {
    for (const Chests& chest : m_Chests) {
        SetShown(chest.open, false);
        SetShown(chest.close, true);
    }
}

void ChestBoxController::Claim_RewardSuccess() {
    // The keys are back: the controls wait for them to be spent again.
    StopRoutine(controls_);
    controls_ = 0;
    ResetKeys();
    SetShown(ClaimBtn, false);
    // ChestClick switches the fly-out on again before its next use.
    if (CoinsGenerator* generator = coinGen.get()) generator->gameObject().SetActive(false);
}

void ChestBoxController::ClaimClick() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        engine::Log::Warning("chest panel '" + transform().path() + "' has no ads manager to ask for its claim");
        return;
    }
    // The reward may arrive after the panel has gone; then there is nothing to refill.
    ads->ShowRewarded(
        [self = engine::Ref<ChestBoxController>(this)] {
            // The reference is tested when the reward arrives, not when the ad is asked for,
            // because the panel may be destroyed in between.
            if (ChestBoxController* panel = self.get()) panel->Claim_RewardSuccess();
        },
        ClaimPlacement);
}

void ChestBoxController::CloseClick() {
    // A grow tween still running would overwrite the scale set on the next line, so it is stopped
    // first.
    grow_.Kill();
    transform().SetLocalScale(glm::vec3(0.95f));
    SetShown(CloseBtn, false);
    gameObject().SetActive(false);
}

int ChestBoxController::KeysLeft() const {
    // Counts each icon's own active flag, not whether it is visible on screen, so hiding the whole
    // panel does not change the result.
    return static_cast<int>(std::count_if(AllKeys.begin(), AllKeys.end(),
                                          [](const auto& key) { return key && key->activeSelf(); }));
}

bool ChestBoxController::IsOpened(int i) const {
    return i >= 0 && i < static_cast<int>(opened_.size()) && opened_[static_cast<std::size_t>(i)];
}

void ChestBoxController::ChestClick(int i) {
    if (!isActiveAndEnabled()) return;
    // The index must fit both lists: it picks a chest and its amount, and there may be more chests
    // than amounts. With twelve chests, 9 to 11 are refused here.
    if (i < 0 || i >= static_cast<int>(m_Chests.size()) || i >= static_cast<int>(CashPrice.size())) {
        engine::Log::Warning("chest panel '" + transform().path() + "' has no chest " + std::to_string(i));
        return;
    }
    // Covers a chest list resized since the panel was shown; added chests count as shut.
    if (opened_.size() != m_Chests.size()) opened_.resize(m_Chests.size(), false);
    if (IsOpened(i)) return;
    // Both the saved count and the visible row must have a key, so a panel without icons opens
    // nothing even when keys are held.
    if (GameData::Keys() <= 0 || KeysLeft() == 0) return;
    // Marked at once, not when the lid animation ends, so a second quick tap on the same chest is
    // refused and costs no second key.
    opened_[static_cast<std::size_t>(i)] = true;

    // Coins before the key: a stop between the two writes favours the player.
    const long long total = static_cast<long long>(GameData::Coins()) + CashPrice[static_cast<std::size_t>(i)];
    // The sum is made in 64 bits and then capped: a balance 50 below the int limit plus a prize of
    // 500 stops at the limit instead of wrapping to a negative number.
    GameData::SetCoins(static_cast<int>(std::clamp(total, 0LL, static_cast<long long>(INT_MAX))));
    GameData::SetKeys(GameData::Keys() - 1);
    ShowHeldKeys();  // the row empties from its end

    StartRoutine(OpenChest(i));
    if (CoinsGenerator* generator = coinGen.get()) {
        generator->gameObject().SetActive(true);  // the claim hides it
        generator->Generate(nullptr, -1);
    }
    if (GifSound* sound = _GifSound.get()) sound->GifSoundPlay();

    // Only chests that have an amount are counted. With twelve chests the first nine decide,
    // otherwise the final close could never appear.
    if (std::all_of(opened_.begin(), opened_.begin() + std::min(opened_.size(), CashPrice.size()), [](bool o) { return o; }))
        SetShown(FinalColse, true);
    // The icons were refreshed above, so this sees the row after the key was spent. The id test
    // keeps a second countdown from starting beside one already running.
    if (KeysLeft() == 0 && controls_ == 0) controls_ = StartRoutine(ShowControls());
}

engine::Routine ChestBoxController::OpenChest(int i) {
    const Chests& chest = m_Chests[static_cast<std::size_t>(i)];
    SetShown(chest.open, true);
    // Copied before the wait, because the chest list could change while the routine is suspended
    // and leave the reference above dangling. The open image is already up at this point, so the
    // two overlap for 0.2 s and no gap shows.
    const engine::Ref<engine::GameObject> shut = chest.close;
    co_await engine::Wait(0.2f);
    SetShown(shut, false);
}

// The waits add up: the claim control shows at 1.5 s and the close control at 4.5 s. The id goes
// back to 0 only at the very end, so until then the countdown counts as running and can be stopped
// by a refill.
engine::Routine ChestBoxController::ShowControls() {
    co_await engine::Wait(1.5f);
    SetShown(ClaimBtn, true);
    co_await engine::Wait(3.0f);
    SetShown(CloseBtn, true);
    controls_ = 0;
}

void ChestBoxController::Reflect(engine::TypeBuilder<ChestBoxController>& t) {
    t.Field("CashPrice", &ChestBoxController::CashPrice)
        .Field("m_Chests", &ChestBoxController::m_Chests)
        .Field("AllKeys", &ChestBoxController::AllKeys)
        .Field("minAmount", &ChestBoxController::minAmount)
        .Field("maxAmount", &ChestBoxController::maxAmount)
        .Field("ClaimBtn", &ChestBoxController::ClaimBtn)
        .Field("CloseBtn", &ChestBoxController::CloseBtn)
        .Field("FinalColse", &ChestBoxController::FinalColse)
        .Field("coinGen", &ChestBoxController::coinGen)
        .Field("_GifSound", &ChestBoxController::_GifSound)
        .Field("ClaimPlacement", &ChestBoxController::ClaimPlacement)
        .Method("GiveKeys", &ChestBoxController::GiveKeys)
        .Method("ResetKeys", &ChestBoxController::ResetKeys)
        .Method("ResetChests", &ChestBoxController::ResetChests)
        .Method("Claim_RewardSuccess", &ChestBoxController::Claim_RewardSuccess)
        .Method("ClaimClick", &ChestBoxController::ClaimClick)
        .Method("CloseClick", &ChestBoxController::CloseClick)
        .Method("ChestClick", &ChestBoxController::ChestClick);
}

void GifSound::GifSoundPlay() {
    // The check comes before the wait, so a call on a hidden or disabled object is dropped, not
    // played late.
    if (isActiveAndEnabled()) StartRoutine(PlayLater());
}

engine::Routine GifSound::PlayLater() {
    co_await engine::Wait(0.7f);
    // The volume is read after the wait, so a change made during those 0.7 s still applies.
    engine::Audio::Get().PlayOneShot(GifOpen, static_cast<float>(GameData::SoundVolume()));
}

void GifSound::Reflect(engine::TypeBuilder<GifSound>& t) {
    t.Field("GifOpen", &GifSound::GifOpen).Method("GifSoundPlay", &GifSound::GifSoundPlay);
}

}  // namespace game
