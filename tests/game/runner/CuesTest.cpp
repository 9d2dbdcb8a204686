// Without the presentation services the runner's cues reach the engine's vibrator and audio,
// under the player's vibration and sound switches.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "game/runner/RunnerCues.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

struct SwitchCase {
    const char* what;
    int vibration, sound;
    std::size_t pulses;
    float volume;
};

class EngineCuesTest : public RunnerTest {
protected:
    EngineCuesTest() {
        RunnerCues::UseEngineDefaults();
        MakeGround();
        MakePlayer();
    }
};

TEST_F(EngineCuesTest, AKnockBackVibratesAndCursesUnderThePlayersSwitches) {
    const SwitchCase cases[] = {
        {"both on", 1, 1, 1, 1.0f},
        {"vibration off", 0, 1, 0, 1.0f},
        {"sound off", 1, 0, 1, 0.0f},
    };
    auto& audio = dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend());
    engine::Vibrator& vibrator = engine::Platform::Get().vibrator();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::SetVibration(c.vibration);
        GameData::SetSoundVolume(c.sound);
        audio.Clear();
        vibrator.ClearPulses();
        player->Hurdle(&player->gameObject());
        EXPECT_EQ(vibrator.pulses().size(), c.pulses);
        ASSERT_EQ(audio.OneShotCount("Curse2"), 1u);
        EXPECT_EQ(audio.events().back().volume, c.volume);
    }
}

}  // namespace
}  // namespace game::testing
