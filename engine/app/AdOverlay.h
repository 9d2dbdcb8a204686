// The full-screen ad as a player sees it on the desktop: a dimmed screen with the simulated ad,
// a countdown and a close control. Rewarded ads may be closed early, which forfeits the reward;
// other ads offer the close control once their countdown ends. A banner strip shows along the
// bottom while a network's banner is up, and a card where the medium rectangle was made while
// it is up. As on a phone, where the ad takes the screen from the
// game, the game's time stands still while a full-screen ad is up. Headless runs keep the
// service's own presenter.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/AdPresenter.h"

namespace engine {

class GameObject;
class Text;
class World;

class AdOverlay final : public AdPresenter {
public:
    /// Installs itself as the ad service's presenter of `world`.
    explicit AdOverlay(World& world);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Show(AdKind kind, float seconds, Finished onFinished) override;
    void Update() override;

    bool showing() const { return static_cast<bool>(finished_); }
    /// The close control, as the player taps it: watched only once the countdown has ended.
    void Close();

private:
    void Finish(bool watched);
    GameObject* Build(AdKind kind);
    void UpdateBanner();
    void UpdateMediumRectangle();
    double Now() const;

    World& world_;
    Finished finished_;
    AdKind kind_ = AdKind::Interstitial;
    double endsAt_ = 0;
    std::optional<float> heldTimeScale_;  // the game's, while the ad holds its time at 0
    Ref<GameObject> overlay_;
    Ref<GameObject> closeControl_;
    Ref<Text> countdown_;
    Ref<GameObject> banner_;
    Ref<GameObject> mrec_;
};

}  // namespace engine
