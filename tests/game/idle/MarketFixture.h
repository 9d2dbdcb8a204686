// A small idle market built from scene data in a temporary project: a character that walks with
// the joystick, the market controller, stalls, reward pads and an exit gate. Tests open it as the
// game does (by scene name), step it, and move the character onto pads by hand or by stick.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Data.h"
#include "engine/platform/Platform.h"
#include "tests/support/GameCues.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using nlohmann::json;

struct StallSpec {
    /// The stall's root object; its wares are "<name> Wares", which keys the stored values.
    std::string name;
    int price = 500;
    glm::vec3 position{0.0f};
};

struct MarketSpec {
    std::vector<StallSpec> stalls = {{"Fruit", 500, {0, 0, 6}}, {"Bread", 800, {6, 0, 6}}, {"Toys", 1200, {-6, 0, 6}}};
    /// A cash pad ("Cash Pad", reward "CashPile") and an item pad ("Fountain Pad", item
    /// "Fountain" with three looks) after the stalls.
    bool rewards = true;
    int cashAmount = 250;
    /// The exit gate "Exit" at (0, 0, -8).
    bool exitGate = true;
    /// The app's screen fader, as the splash scene brings it: scene changes then take a 1 s fade.
    bool fader = false;
    /// The app's managers (ads, sound, particles), as every scene brings them.
    bool services = true;
    /// More root objects, as scene data.
    json extra = json::array();
};

/// Scene text of a market.
std::string MarketJson(const MarketSpec& spec);

class MarketTest : public ::testing::Test {
protected:
    MarketTest();

    engine::World& world() { return tw.world(); }
    engine::SceneManager& scenes() { return tw.world().scenes(); }
    engine::KeyValueStore& store() { return engine::Platform::Store(); }

    /// Writes the market as "Idle Part" and opens it; it has run its first frame on return.
    void OpenMarket(const MarketSpec& spec = {});
    /// Opens "Idle Part" again, as the next visit does.
    void Reopen();
    /// Frames until the active scene is another one; -1 when none comes within `maxFrames`.
    int FramesUntilSceneChange(int maxFrames = 300);

    engine::GameObject* Find(const std::string& path);
    bool Shown(const std::string& path);
    engine::GameObject& player();
    /// Puts the character on the pad (trigger) of that object, and far away from everything.
    void StandOn(const std::string& path);
    void StepOff();

    /// Pointer input in canvas units (1080 x 1920, origin bottom-left), one frame each.
    void Press(glm::vec2 canvas);
    void Drag(glm::vec2 canvas);
    void Release(glm::vec2 canvas);

    engine::MemoryAnalytics& analytics();
    engine::HeadlessAdPresenter& adScreen();
    /// Every ad shown so far, by kind.
    int AdsShown(engine::AdKind kind);
    /// Placements of the ads shown so far, in order ("interstitial Idle_End").
    std::vector<std::string> AdPlacements();
    /// Custom events of kind Extras whose first piece is "Idle".
    std::vector<std::vector<std::string>> IdleExtras();
    /// Steps until every ad asked for has been on screen and gone (at most `seconds`).
    void RunAds(float seconds = 30.0f);
    /// "clip@volume" of every one-shot played.
    std::vector<std::string> Sounds() { return OneShotSounds(); }

    engine::testing::TempFolder root;
    engine::testing::TestWorld tw;
};

}  // namespace game::testing
