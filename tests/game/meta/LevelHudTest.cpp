// The level HUD: the progress bar between the level's start and the finish line, and the level
// number text.
#include <gtest/gtest.h>

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/meta/LevelHud.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

// The runner as the level controller knows her; only her position matters here.
struct StandInPlayer : PlayerMovementBase {
    void Reset() override {}
    void OnStartMove() override {}
    void ResetAgain() override {}
    void StopPlayer() override {}
};

class ProgressBarTest : public MetaTest {
protected:
    // gtest constructs a new fixture for each test, while component registration is process-wide.
    // The function-local static runs the lambda on the first construction and skips it on later
    // ones.
    ProgressBarTest() {
        static const bool registered = [] {
            engine::RegisterComponent<StandInPlayer>("StandInPlayer");
            return true;
        }();
        (void)registered;
    }
    /// A level from z = 10 to a finish line at z = 110, the runner at `playerZ`.
    void Setup(float playerZ, bool withFinish = true) {
        // The start's z of 10 and the finish's z of 110 give the 100 units the tests expect as
        // totalDistance. Without `withFinish` just the manager's FinishLine key is left out: the
        // Finish object is still built, so a test can assign it later.
        Build(R"([
            {"name": "Level", "components": [{"type": "LevelProperty", "StartingPosition": "Level/Start"}],
             "children": [{"name": "Start", "position": [0, 0.25, 10]}]},
            {"name": "Finish", "position": [0, 0.25, 110]},
            {"name": "Player", "position": [0, 0.25, )" + std::to_string(playerZ) + R"(], "components": [{"type": "StandInPlayer"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "Levels": ["Level"], "Player": "Player")" +
              (withFinish ? R"(, "FinishLine": "Finish")" : "") + R"(}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Bar", "components": [{"type": "RectNode"}, {"type": "Image", "fillAmount": 1},
                    {"type": "levelProgressBar", "progressBar": "Canvas/Bar"}]}]}])");
        // Runs exactly one frame, so the callers' first fill check sees a single easing step from
        // empty.
        tw.Step();
    }
    levelProgressBar& bar() { return *Path("Canvas/Bar")->GetComponent<levelProgressBar>(); }
    float fill() { return bar().progressBar->fillAmount(); }

    engine::testing::LogCapture log;  // the level has no track content to load
};

TEST_F(ProgressBarTest, TheBarTrailsTheRunnersShareOfTheTrack) {
    struct Case {
        const char* name;
        float playerZ;
        float progress;
    };
    // Progress is the runner's distance from the start over the track length, held to 0..1. At z =
    // 60 that is (60 - 10) / 100 = 0.5; at z = -30 it would be -0.4 and reads 0; at z = 190 it
    // would be 1.8 and reads 1.
    const Case cases[] = {
        {"behind the start", -30.0f, 0.0f},
        {"at the start", 10.0f, 0.0f},
        {"halfway", 60.0f, 0.5f},
        {"at the finish", 110.0f, 1.0f},
        {"just past the finish", 111.0f, 1.0f},
        {"far past the finish", 190.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup(c.playerZ);
        EXPECT_NEAR(bar().totalDistance, 100.0f, 1e-3f);
        EXPECT_NEAR(bar().progress, c.progress, 1e-4f);
        // Setup's JSON gives the image a fillAmount of 1, so this also shows that the bar resets
        // it to empty. For the halfway case one frame of 1/60 s gives 0.5 * 2 / 60, about 0.0167.
        EXPECT_NEAR(fill(), c.progress * 2.0f / 60.0f, 1e-4f) << "the bar starts empty and moves 2·dt of the way a frame";
        // Each frame leaves 29/30 of the gap, so after some 360 frames about five millionths of it
        // remain, well inside the tolerance of 1e-3.
        tw.RunSeconds(6.0f);
        EXPECT_NEAR(fill(), c.progress, 1e-3f);
        EXPECT_GE(fill(), 0.0f);
        EXPECT_LE(fill(), 1.0f);
        // Path looks objects up by name from the roots, and the next Setup builds the same names
        // again. The old roots have to go first, or a lookup could return an object of the
        // previous case.
        for (const char* root : {"Level", "Finish", "Player", "GameManager", "Canvas"}) engine::DestroyImmediate(Path(root));
        tw.Step();
    }
}

TEST_F(ProgressBarTest, TheBarFollowsTheRunnerAsSheRuns) {
    Setup(10.0f);
    engine::GameObject* player = Path("Player");
    float previous = fill();
    for (int frame = 1; frame <= 600; ++frame) {
        // Moves the runner 1/6 of a unit a frame, from z = 10 to exactly the finish at z = 110 on
        // frame 600.
        player->transform().SetPosition({0.0f, 0.25f, 10.0f + frame * (100.0f / 600.0f)});
        tw.Step();
        EXPECT_GE(fill(), previous) << "frame " << frame;
        // One step covers 1/30 of the gap, and the gap is at most 1, so a smooth bar gains no more
        // than about 0.033 in a frame. A fill that snapped to the progress after a delay would
        // exceed 0.04.
        EXPECT_LT(fill() - previous, 0.04f) << "no jump at frame " << frame;
        previous = fill();
    }
    // The bar does not reach 1 here: behind a target that gains 1/600 a frame, easing by 1/30 of
    // the gap settles about 0.05 behind, so the fill ends near 0.95.
    EXPECT_GT(fill(), 0.9f);
}

TEST_F(ProgressBarTest, AFinishLineThatArrivesWithTheTrackIsMeasuredThen) {
    // The runner already stands halfway, so a fill of 0 after ten frames comes from the absent
    // finish line and not from her position.
    Setup(60.0f, false);
    tw.Step(10);
    EXPECT_FLOAT_EQ(fill(), 0.0f) << "nothing to measure against yet";
    // Assigned after the bar has run several frames, so the distance cannot be something it takes
    // once on its first frame. One more frame must be enough to measure it.
    GameManager::Instance->FinishLine = Path("Finish");
    tw.Step();
    EXPECT_NEAR(bar().totalDistance, 100.0f, 1e-3f);
    EXPECT_NEAR(bar().progress, 0.5f, 1e-4f);
}

class LevelNumberTest : public MetaTest {
protected:
    // `fields` is pasted straight after the "txt" value, so it is either empty or starts with a
    // comma. The returned reference dies with the "Number" object.
    LevelId_Text& Number(const std::string& fields) {
        Build(R"({"name": "Number", "components": [{"type": "Text"},
            {"type": "LevelId_Text", "txt": "Number")" + fields + "}]}");
        return *Path("Number")->GetComponent<LevelId_Text>();
    }
};

TEST_F(LevelNumberTest, TheLevelNumberHasALeadingZeroBelowTen) {
    struct Case {
        int visibleLevelId;
        std::string fields;
        std::string text;
    };
    // The number shown is the stored id plus one plus the offset, padded to two digits, with
    // PreString in front. Id 8 gives "09", id 9 gives "10", and id 3 with offset 10 gives 3 + 1 +
    // 10 = 14.
    const Case cases[] = {
        {0, "", "01"},
        {8, "", "09"},
        {9, "", "10"},
        {41, "", "42"},
        {0, R"(, "PreString": "Level ")", "Level 01"},
        {3, R"(, "offset": 10)", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The id must be stored before the object is built, because the text is written as the
        // object becomes active and is read below without a frame being run.
        GameData::SetVisibleLevelId(c.visibleLevelId);
        LevelId_Text& number = Number(c.fields);
        EXPECT_EQ(number.txt->text, c.text);
        // Clears the name for the next case, whose lookup of "Number" would otherwise have two
        // candidates.
        engine::DestroyImmediate(Path("Number"));
    }
}

TEST_F(LevelNumberTest, TheNumberIsWrittenWhenShownAndStaysWhileShown) {
    GameData::SetVisibleLevelId(0);
    LevelId_Text& number = Number("");
    GameData::SetVisibleLevelId(1);
    tw.Step(3);
    EXPECT_EQ(number.txt->text, "01");
    // Hiding and showing the object is what makes it write the text again. The id changed to 1
    // while it was shown, and three frames left the old "01" in place.
    number.gameObject().SetActive(false);
    number.gameObject().SetActive(true);
    EXPECT_EQ(number.txt->text, "02");
}

}  // namespace
}  // namespace game::testing
