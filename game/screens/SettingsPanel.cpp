/*
 * Keeps two stored settings, vibration and sound, in step with their button sprites and the
 * background music. Each switch handler writes the flipped value to GameData, plays the click and
 * calls Refresh, which reads both values back and applies them. GameData is thus the one source of
 * the state, and the panel holds no copy of its own. Showing the panel also clicks, through
 * OnEnable.
 */
#include "game/screens/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/screens/Splash.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibration.h"

namespace game {
namespace {

void Click() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::ButtonClick, 1.0f);
}

// Only 1 counts as on, so 0 and any other stored number become 1: 1 gives 0, 0 gives 1, and 5
// gives 1. Show uses the same test.
int Flipped(int value) { return value == 1 ? 0 : 1; }

}  // namespace

void BttonsOnOff::Show(int value) const {
    if (engine::Image* image = btn.get()) image->sprite = value == 1 ? OnState : OffState;
}

// The click for opening comes from here, which is why showSettings plays none itself.
void SettingsPanel::OnEnable() { Click(); }

void SettingsPanel::Start() { Refresh(); }

void SettingsPanel::Refresh() {
    _Vibration.Show(GameData::Vibration());
    Music.Show(GameData::SoundVolume());
    // Music is either full or mute: a stored 1 becomes 1.0, and everything else becomes 0.0.
    if (SoundManager* sound = SoundManager::Instance.get()) sound->BgSound.SetVolume(GameData::SoundVolume() == 1 ? 1.0f : 0.0f);
    // A short pulse lets the player feel the switch; it is silent when vibration is off.
    Vibration::Cancel();
    Vibration::Vibrate(50);
}

void SettingsPanel::showSettings() { gameObject().SetActive(true); }

void SettingsPanel::VibBtn() {
    // The new value must be stored before Refresh runs, because Refresh takes the sprite from
    // GameData and would otherwise show the old state.
    GameData::SetVibration(Flipped(GameData::Vibration()));
    Click();
    Refresh();
}

void SettingsPanel::SoundBtn() {
    GameData::SetSoundVolume(Flipped(GameData::SoundVolume()));
    Click();
    Refresh();
}

void SettingsPanel::close() {
    gameObject().SetActive(false);
    Click();
}

void SettingsPanel::PrivacyPolicyLink() {
    OpenPrivacyPolicy();
    Click();
}

void BttonsOnOff::Reflect(engine::TypeBuilder<BttonsOnOff>& t) {
    t.Field("btn", &BttonsOnOff::btn).Field("OnState", &BttonsOnOff::OnState).Field("OffState", &BttonsOnOff::OffState);
}

void SettingsPanel::Reflect(engine::TypeBuilder<SettingsPanel>& t) {
    t.Field("_Vibration", &SettingsPanel::_Vibration)
        .Field("Music", &SettingsPanel::Music)
        .Method("showSettings", &SettingsPanel::showSettings)
        .Method("VibBtn", &SettingsPanel::VibBtn)
        .Method("SoundBtn", &SettingsPanel::SoundBtn)
        .Method("close", &SettingsPanel::close)
        .Method("PrivacyPolicyLink", &SettingsPanel::PrivacyPolicyLink);
}

}  // namespace game
