// A level of the test track for the track objects, rides and ramp rewards: the project's layers,
// tags and templates, the run's services (sound, particles, ads on the simulated service with
// short ads), a flat lane, the running mother with her rides (the baby's car and wings, her own
// wings, the bag, the trail), the alignment bar and a level controller with its fail screens.
// Objects are placed from the real templates under Track/ and run into as the player would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdPresenter.h"
#include "engine/platform/Platform.h"
#include "game/meter/BarHandler.h"
#include "game/runner/CrowdBase.h"
#include "game/services/ParticleManager.h"
#include "tests/game/runner/RunnerFixture.h"
#include "tests/support/GameCues.h"

namespace game::testing {

using Strings = std::vector<std::string>;

/// Ads that load in 0.1 s and run for 0.5 s: a rewarded ad is granted about 0.6 s after it is asked for.
constexpr float kAdSeconds = 0.5f;

/// Counts the crowd's notices.
struct FakeCrowd : CrowdBase {
    int finished = 0;
    int stopped = 0;
    void Awake() override {
        OnLvlFinish.Subscribe([this] { ++finished; });
        OnPlayerStop.Subscribe([this] { ++stopped; });
    }
};

class TrackTest : public RunnerTest {
protected:
    TrackTest();
    ~TrackTest() override;

    /// The level of `type` with the player standing at `start` (z 0 by default), not yet running.
    void Open(LevelType type, glm::vec3 start = glm::vec3(0.0f));
    /// Starts the run, as the first press does.
    void Run();
    /// A copy of the template at `path` (under assets/resources) placed at `at`.
    engine::GameObject* Place(const std::string& path, glm::vec3 at);
    /// Steps until the player is past `z`; false after `maxSeconds`.
    bool RunPast(float z, float maxSeconds = 10.0f);
    /// Puts the player at `at` (keeping her run going).
    void Teleport(glm::vec3 at);

    float Fill() const { return bar->FillAmount(); }
    /// Analytics custom events of kind "Extras" and "Ads", as "kind: pieces (params)".
    Strings AdEvents();
    /// Rewarded ads asked for, by placement.
    Strings RewardedPlacements() { return game::testing::RewardedPlacements(platform()); }
    engine::Platform& platform() { return world().Module<engine::Platform>(); }
    /// Short ads that fill with chance `fill`; `reachable` false takes the connection away.
    void ConfigureAds(float fill, bool reachable = true);
    /// From now on every ad is closed as soon as it shows: a rewarded ad is declined.
    void CloseAdsAtOnce();
    /// The effects the particle manager showed, with their positions.
    struct Effect {
        ParticleType type;
        glm::vec3 position;
    };
    std::vector<Effect> Effects() const;

    GameManager* manager = nullptr;
    BarHandler* bar = nullptr;
    engine::GameObject* failScreen = nullptr;
    engine::GameObject* playScreen = nullptr;
    engine::GameObject* babyCar = nullptr;
    engine::GameObject* babyWings = nullptr;
    engine::GameObject* motherWings = nullptr;
    engine::GameObject* bag = nullptr;
    engine::GameObject* trail = nullptr;
    int reclaims = 0;

private:
    std::unique_ptr<engine::HeadlessAdPresenter> quitter_;
};

}  // namespace game::testing
