// Scene changes of the game: the idle scene after a completed level, the next game scene of the
// cycle, or the open scene again. Each change fades out first when a fader exists.
#pragma once

namespace game {

class SceneHandler {
public:
    SceneHandler() = delete;

    /// Build indices of the five game scenes are 1 to 5; the idle scene goes by this name.
    static constexpr const char* kIdleScene = "Idle Part";
    static constexpr int kGameSceneCount = 5;

    /// true: opens the idle scene. false: opens the game scene at build index LevelNo + 1,
    /// storing LevelNo 0 first when it has run past the last game scene.
    static void SwitchScene(bool OpenIdle);
    /// Opens the scene that is open now again.
    static void ReloadScene();
};

}  // namespace game
