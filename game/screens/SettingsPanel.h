// The settings panel of the game's menu: sound and vibration switches and the privacy policy
// link. The component sits on the panel object, which the menu's settings button shows.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Image;
}  // namespace engine

namespace game {

/// A switch button that shows one of two sprites.
struct BttonsOnOff {
    engine::Ref<engine::Image> btn;
    /// Sprite names for the setting on and off.
    std::string OnState;
    std::string OffState;

    /// Shows OnState when `value` is 1, else OffState.
    void Show(int value) const;

    static void Reflect(engine::TypeBuilder<BttonsOnOff>& t);
};

class SettingsPanel : public engine::Component {
public:
    BttonsOnOff _Vibration;
    BttonsOnOff Music;

    void OnEnable() override;
    void Start() override;

    /// Shows the panel.
    void showSettings();
    /// Flips GameData::Vibration between 1 and 0.
    void VibBtn();
    /// Flips GameData::SoundVolume between 1 and 0; the music follows at once.
    void SoundBtn();
    /// Hides the panel.
    void close();
    /// Opens the privacy policy in the browser.
    void PrivacyPolicyLink();

    static void Reflect(engine::TypeBuilder<SettingsPanel>& t);

private:
    void Refresh();
};

}  // namespace game
