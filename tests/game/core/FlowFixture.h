// A temporary project with the game's scene list (a splash, five game scenes, "Idle Part"), stand-in
// parts for the runner, meter, coins and endings that record what the level controller asks of
// them, and a save store that records every write in order.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Data.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "tests/support/GameCues.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

/// Everything the stand-ins were asked, in order ("Player.Reset", "Stairs.OnPlayerStartMove", ...).
std::vector<std::string>& Calls();

struct FakeCostume : CoustumeControllerBase {
    static void Reflect(engine::TypeBuilder<FakeCostume>& t);
};

struct FakePlayer : PlayerMovementBase {
    void Reset() override;
    void OnStartMove() override;
    void ResetAgain() override;
    void StopPlayer() override;
    static void Reflect(engine::TypeBuilder<FakePlayer>& t);
};

struct FakeBar : BarHandlerBase {
    float fill = 0.5f;
    float FillAmount() const override { return fill; }
    void Updatebar(float val) override;
    static void Reflect(engine::TypeBuilder<FakeBar>& t);
};

struct FakeFollow : CamFollowBase {};

struct FakeCoins : CoinsGeneratorBase {
    void Generate(engine::Ref<engine::GameObject> temp, int Coins) override;
};

struct FakeDress : DressHolderBase {
    void SetPrevious() override;
};

struct FakeBride : BrideMakeOverDataBase {
    static void Reflect(engine::TypeBuilder<FakeBride>& t);
};

struct FakePrince : PrinceEndingBase {
    void OnStartMove() override;
};
struct FakeStairs : StairsEndingBase {
    void OnPlayerStartMove() override;
};
struct FakeDecor : RoomDecorEndingBase {
    void InitEnding() override;
};
struct FakeGem : GemEndingBase {
    void StartEnding() override;
};

/// A store that keeps every SetInt as "key=value", in order.
class RecordingStore final : public engine::KeyValueStore {
public:
    std::vector<std::string> writes;

    int GetInt(std::string_view key, int d = 0) const override { return inner_.GetInt(key, d); }
    float GetFloat(std::string_view key, float d = 0.0f) const override { return inner_.GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d = {}) const override { return inner_.GetString(key, d); }
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }

private:
    engine::MemoryStore inner_;
};

/// Canvas positions (1080 x 1920, origin bottom-left) of the generated scene's buttons.
inline constexpr glm::vec2 kReviveButton{540.0f, 1100.0f};
inline constexpr glm::vec2 kRestartButton{540.0f, 800.0f};
/// A point on the steering area clear of every button.
inline constexpr glm::vec2 kSteeringPoint{540.0f, 300.0f};

/// A fader object as the splash scene holds it: a top canvas with a full-screen image.
inline constexpr const char* kFaderObject = R"({"name": "Fader",
    "components": [{"type": "Canvas", "sortOrder": 100}, {"type": "SceneFader", "fadeImage": "Fader/Cover"}],
    "children": [{"name": "Cover", "components": [
        {"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false}]}]})";

/// What a generated game scene holds.
struct GameSceneSpec {
    std::string levelType = "BabyRaise";
    /// One level per path, in play order.
    std::vector<std::string> paths = {"Tracks/A", "Tracks/B", "Tracks/C"};
    int rewardedCash = 100;
    bool canTest = false;
    int levelId = 1;
    bool fader = false;
    float barFill = 0.5f;
    int costumeIndex = 2;
};

/// Scene file text for a game scene: a controller wired to the stand-ins, its screens and levels.
/// Level i is object "Levels/Level <i+1>"; its RewardedCash is rewardedCash + i.
std::string GameSceneJson(const GameSceneSpec& spec);

/// Tracks/A, Tracks/B and Tracks/C exist, with pieces "Piece A" and so on.
class FlowTest : public ::testing::Test {
protected:
    FlowTest();

    engine::World& world() { return tw.world(); }
    engine::SceneManager& scenes() { return tw.world().scenes(); }
    /// Writes `text` to the temporary assets folder at `relative`.
    void WriteFile(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    /// A track template under resources/ with one child named `piece`.
    void WriteTrack(const std::string& path, const std::string& piece);
    /// Writes the scene and opens it (at the end of this frame, like the program's first scene).
    void OpenScene(const std::string& name, const std::string& json);
    /// Opens an already written scene by name or build index and steps until it is active.
    void Open(const std::string& nameOrIndex);
    /// Pointer input as a player gives it, one frame each; positions in canvas units.
    void Tap(glm::vec2 canvasPoint);
    void Press(glm::vec2 canvasPoint);
    void Release(glm::vec2 canvasPoint);
    /// Steps frames until a scene load completes; false when none does within `maxFrames`.
    bool StepUntilSceneChange(int maxFrames = 600);

    GameManager& manager();
    /// What the game reported, and the ads it showed.
    engine::MemoryAnalytics& analytics();
    engine::HeadlessAdPresenter& adScreen();
    /// "cue@volume" for every one-shot played, in order.
    std::vector<std::string> Sounds() { return OneShotSounds(); }
    engine::GameObject* FindPath(const std::string& path);
    bool Shown(const std::string& path);

    engine::testing::TempFolder root;
    engine::testing::TestWorld tw;
    RecordingStore* store = nullptr;
};

}  // namespace game::testing
