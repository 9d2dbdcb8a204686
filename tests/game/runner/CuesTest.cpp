// The runner's cues reach the game's vibration and sound services, so the player's switches,
// the sound table and small devices apply to them as to every other cue.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "game/runner/RunnerCues.h"
#include "game/runner/RunnerTypes.h"
#include "game/ads/AdsManager.h"
#include "game/services/SoundManager.h"
#include "tests/game/runner/RunnerFixture.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

struct SwitchCase {
    const char* what;
    int vibration, sound, deviceMb;
    std::size_t pulses, curses;
};

class ServiceCuesTest : public RunnerTest {
protected:
    ServiceCuesTest() {
        RegisterRunnerTypes();  // the cues find sound types by name
        RunnerCues::UseServices();
        AddWoken<SoundManager>(tw, "Sound", [](SoundManager& m) { m.soundData = {{SoundType::Curse2, "Curse2"}}; });
        MakeGround();
        MakePlayer();
    }
};

TEST_F(ServiceCuesTest, AKnockBackVibratesAndCursesUnderThePlayersSwitchesAndTheDevice) {
    const SwitchCase cases[] = {
        {"both on", 1, 1, 4096, 1, 1},
        {"vibration off", 0, 1, 4096, 0, 1},
        {"a small device never vibrates", 1, 1, 2048, 0, 1},
    };
    auto& audio = dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend());
    engine::Vibrator& vibrator = engine::Platform::Get().vibrator();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.deviceMb);
        tw.world().Module<RamCache>().RamSize = -1.0f;  // another device
        GameData::SetVibration(c.vibration);
        GameData::SetSoundVolume(c.sound);
        audio.Clear();
        vibrator.ClearPulses();
        player->Hurdle(&player->gameObject());
        EXPECT_EQ(vibrator.pulses().size(), c.pulses);
        EXPECT_EQ(audio.OneShotCount("Curse2"), c.curses);
        tw.RunSeconds(0.2f);  // past the sound table's re-trigger guard
    }
}

}  // namespace
}  // namespace game::testing
