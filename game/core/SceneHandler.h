// Scene changes of the game: the idle scene after a completed level, the next game scene of the
// cycle, the side run whose turn it is, or the open scene again. Each change fades out first
// when a fader exists.
//
// Side runs are the four kinds the cycle does not hold. The market's side gate opens them in
// turn; each keeps its own pair of sub-level counters (slot = its build index - 1, as the cycle's
// scenes have slots 0 to 4), and completing one moves neither LevelNo nor the cycle's counters.
#pragma once

#include <array>
#include <string_view>

namespace game {

/// One side run: its scene and the word its sign shows in the market.
struct SideRun {
    const char* scene;
    const char* title;
};

class SceneHandler {
public:
    SceneHandler() = delete;

    /// Build indices of the five game scenes are 1 to 5; the idle scene goes by this name.
    static constexpr const char* kIdleScene = "Idle Part";
    static constexpr int kGameSceneCount = 5;
    /// The side runs in the order the market offers them.
    static constexpr std::array<SideRun, 4> kSideRuns = {{{"Wedding Run", "Wedding"},
                                                          {"Career Run", "Career"},
                                                          {"Baby Makeover", "Baby Makeover"},
                                                          {"Crown Run", "Crown"}}};

    /// Which of kSideRuns the scene named `scene` is, or -1.
    static int SideRunIndex(std::string_view scene);
    /// The side run whose turn it is: kSideRuns[GameData::SideRunNo() mod 4].
    static const SideRun& NextSideRun();
    /// Opens NextSideRun's scene.
    static void OpenSideRun();

    /// true: opens the idle scene. false: opens the game scene at build index LevelNo + 1,
    /// storing LevelNo 0 first when it has run past the last game scene.
    static void SwitchScene(bool OpenIdle);
    /// Opens the scene that is open now again.
    static void ReloadScene();
};

}  // namespace game
