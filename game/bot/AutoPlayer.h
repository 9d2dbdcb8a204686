// The bot: a player that never tires. It plays whatever scene is open through the same pointer
// input as a person: it accepts the splash's privacy panel, presses the steering area to start a
// run and drags to the side its policy picks from what lies ahead, taps through the fail screens
// (revive or restart), the ending's controls and spin, and walks the idle market with the
// joystick, buying what the coins cover, out through the exit gate; it opens the chest room's
// chests with its keys (and, when asked to, buys an upgrade). It reads the world (positions, shown screens, component fields) but
// never calls game code or writes a field.
//
//   StartAutoPlayer(world, options)   make the world's bot; it acts from the next frame on
//   AutoPlayer::stats()               what it has done so far, for tests and reports
//
// The bot looks at the world after each frame (FrameEnd) and queues its touches for the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"
#include "game/bot/BotPolicy.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game {

class GameManager;

namespace bot {
class Finger;
class MarketPanels;
class MarketWalk;
class RunSteering;
class TrackReader;
}  // namespace bot

/// What the bot has done, counted as it did it.
struct BotStats {
    int runsStarted = 0;      ///< presses that started a run from the menu
    int revives = 0;          ///< taps on a revive control
    int restarts = 0;         ///< taps on a restart control (during the run or at the ending)
    int endingTaps = 0;       ///< taps on the ending's controls, the spin included
    int levelsLeft = 0;       ///< game scenes left for the idle market
    int marketsLeft = 0;      ///< idle markets left for a game scene
    int stallsBought = 0;     ///< stalls it stood on until they opened
    int adsClosed = 0;        ///< ad overlays closed with their close control
    int chestsOpened = 0;     ///< chests of the chest room tapped open
    int upgradesBought = 0;   ///< upgrades bought with coins
};

class AutoPlayer final : public engine::WorldModule {
public:
    explicit AutoPlayer(engine::World& world);
    ~AutoPlayer() override;

    /// Sets the policy and starts afresh (counts kept).
    void Configure(const BotOptions& options);
    const BotOptions& options() const { return options_; }
    const BotStats& stats() const { return stats_; }
    /// A line on what the bot is doing now, for failure messages.
    const std::string& doing() const { return doing_; }

    void FrameEnd() override;

private:
    void OnSceneChanged(const std::string& from, const std::string& to);
    bool HandleAdOverlay();
    bool AcceptPrivacy();
    void PlayLevel(GameManager& manager);
    void PlayEnding(GameManager& manager);
    bool TapButtonCalling(const engine::GameObject& screen, std::initializer_list<const char*> methods);
    bool TapAnyButton(const engine::GameObject& screen, bool seededPick);
    bool TapOnce(engine::Button& button);
    engine::GameObject* SteeringArea();

    BotOptions options_;
    BotStats stats_;
    std::string doing_;
    std::unique_ptr<Chooser> chooser_;
    std::unique_ptr<bot::Finger> finger_;
    std::unique_ptr<bot::TrackReader> reader_;
    std::unique_ptr<bot::RunSteering> steering_;
    std::unique_ptr<bot::MarketWalk> market_;
    std::unique_ptr<bot::MarketPanels> panels_;

    std::string scene_;
    int sceneId_ = -1;
    double loadedSince_ = -1.0;
    engine::Ref<engine::GameObject> area_;
    engine::Ref<engine::GameObject> marketObject_;
    double marketLookedAt_ = -1e9;
    bool runStarted_ = false;
    // The last control tapped and when: a control waits for its effect before a second tap.
    engine::Ref<engine::GameObject> lastTapped_;
    double lastTapAt_ = -1e9;
    double failSince_ = -1.0;
    double spinShownAt_ = -1.0;
    double promptTapAt_ = -1e9;
    float spinWait_ = 0.0f;
    int failCount_ = 0;
    bool failTapped_ = false;
    bool spun_ = false;
    bool endingTapped_ = false;
    bool actionTapped_ = false;
};

/// Makes (or re-configures) the world's bot.
AutoPlayer& StartAutoPlayer(engine::World& world, const BotOptions& options);

/// The program's --autoplay: a bot with `options` whose own seed is drawn from the world's
/// generator, so that --seed decides the bot's choices too.
std::function<void(engine::World&)> AutoplayHook(BotOptions options = {});

}  // namespace game
