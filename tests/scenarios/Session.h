// A headless, seeded session of the shipped project with the bot at the controls: the scenes
// from assets/, the in-memory save store and analytics of a test world, and the bot configured
// with a policy. Tests open a scene, run until something happens, and then read the counters,
// coins, stored keys and analytics events the session left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/KeyValueStore.h"
#include "game/bot/AutoPlayer.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class Session {
public:
    explicit Session(BotPolicy policy, std::uint64_t seed = 1);
    explicit Session(const BotOptions& options, std::uint64_t seed = 1);

    engine::World& world() { return tw_.world(); }
    AutoPlayer& bot() { return world().Module<AutoPlayer>(); }
    engine::KeyValueStore& store();
    engine::MemoryAnalytics& analytics();

    /// Opens a scene by name or build index; the bot takes over from its first frame.
    void Open(const std::string& scene);
    /// Steps frames until `done` holds (checked every frame) or `maxSeconds` of game time pass.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    void RunSeconds(float seconds) { tw_.RunSeconds(seconds); }

    std::string sceneName();
    /// Runs until the open scene is no longer `scene` (or the time is up); the new scene's name.
    std::string RunUntilSceneLeaves(float maxSeconds);

    /// Progression event names in order ("LVL_0_0_Start", ...).
    std::vector<std::string> Progressions();
    /// Custom events of `kind`, each as its pieces joined by " ".
    std::vector<std::string> Customs(const std::string& kind);
    /// What the bot was doing, for failure messages.
    std::string Trace();

private:
    engine::testing::TestWorld tw_;
};

/// Counts the entries of `names` equal to `name`.
int CountOf(const std::vector<std::string>& names, const std::string& name);

}  // namespace game::testing
