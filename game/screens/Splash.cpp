/*
 * Takes the player from the first screen to the game scene, through a privacy gate and a timed
 * loading bar. FirstRun decides the stage from the stored acceptance: it either shows the privacy
 * panel and stops, or starts the ad networks and the bar. Accept stores the acceptance and runs
 * FirstRun again, so both routes into loading share one path. From then on Update drives the
 * progress and switches the scene once. The bar measures elapsed time, not real loading work.
 */
#include "game/screens/Splash.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/core/SceneHandler.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void OpenPrivacyPolicy() {
    if (AdsManager* ads = AdsManager::Instance()) engine::Platform::Get().browser().OpenUrl(ads->PrivacyPolicy);
}

void Splash::Start() { FirstRun(); }

void Splash::FirstRun() {
    // Reset each time FirstRun runs, before the acceptance is checked, so it happens on both
    // branches.
    engine::Platform::Store().SetInt("OneLevelPlayed", 0);
    if (GameData::PP() == 0) {
        SetShown(PP, true);
        SetShown(Loading, false);
        return;
    }
    SetShown(PP, false);
    SetShown(Loading, true);
    // Reached only once the stored acceptance is non-zero; until then the early return above keeps
    // the ad networks from starting.
    if (AdsManager* ads = AdsManager::Instance()) ads->Initialize_AdNetworks();
    // FirstRun can run more than once, as Accept calls it too. Without this check a repeated call
    // would set a running bar back to zero.
    if (!loading_) {
        loading_ = true;
        progress_ = 0.0f;
        ShowProgress();
    }
}

void Splash::Update() {
    if (!loading_ || switched_) return;
    // The switch waits for the frame after the bar is full, so the full bar is seen once.
    if (progress_ >= 1.0f) {
        // Set before the switch so that later frames of this screen return at the top and do not
        // ask for the scene again.
        switched_ = true;
        SceneHandler::SwitchScene(false);
        return;
    }
    // Scaled by frame time, so the duration does not depend on the frame rate: at 60 frames a
    // second each step adds 1/300, and the bar fills in about 300 frames.
    progress_ += engine::Time::deltaTime() / kLoadingSeconds;
    ShowProgress();
}

// The percentage is cut, not rounded: a progress of 0.427 reads "Loading..42%".
void Splash::ShowProgress() {
    if (engine::Image* bar = FillBar.get()) bar->SetFillAmount(progress_);
    if (engine::Text* text = LoadingTXT.get())
        text->text = "Loading.." + std::to_string(static_cast<int>(progress_ * 100.0f)) + "%";
}

void Splash::Accept() {
    // Must come before FirstRun, which reads this value and would otherwise show the privacy panel
    // again.
    GameData::SetPP(1);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::ButtonClick, 1.0f);
    FirstRun();
}

void Splash::PrivacyPolicy() { OpenPrivacyPolicy(); }

void Splash::Reflect(engine::TypeBuilder<Splash>& t) {
    t.Field("PP", &Splash::PP)
        .Field("Loading", &Splash::Loading)
        .Field("FillBar", &Splash::FillBar)
        .Field("LoadingTXT", &Splash::LoadingTXT)
        .Method("Accept", &Splash::Accept)
        .Method("PrivacyPolicy", &Splash::PrivacyPolicy);
}

}  // namespace game
