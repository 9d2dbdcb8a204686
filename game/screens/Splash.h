// The first scene's screen: asks once for acceptance of the privacy policy, then starts the ad
// networks and fills a loading bar for five seconds before it opens the game scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Splash : public engine::Component {
public:
    /// Seconds the loading bar takes to fill.
    static constexpr float kLoadingSeconds = 5.0f;

    /// The privacy panel, shown until the policy is accepted.
    engine::Ref<engine::GameObject> PP;
    /// The loading panel.
    engine::Ref<engine::GameObject> Loading;
    /// The loading bar; its fill amount is the progress.
    engine::Ref<engine::Image> FillBar;
    /// "Loading..NN%".
    engine::Ref<engine::Text> LoadingTXT;

    void Start() override;
    void Update() override;

    /// The privacy panel's accept button: stores the acceptance and goes on to loading.
    void Accept();
    /// The privacy panel's link: opens the ad manager's privacy policy address.
    void PrivacyPolicy();

    /// The loading progress, 0 until loading starts.
    float progress() const { return progress_; }
    bool loading() const { return loading_; }

    static void Reflect(engine::TypeBuilder<Splash>& t);

private:
    void FirstRun();
    void ShowProgress();

    float progress_ = 0.0f;
    bool loading_ = false;
    bool switched_ = false;
};

/// Opens AdsManager::PrivacyPolicy in the platform's browser; nothing without an ad manager.
void OpenPrivacyPolicy();

}  // namespace game
