// The program run with --device-memory: 2048 MB is a small device for every service and for
// the level controller; 2900 MB is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/Vibration.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

// Starts the whole program twice in one process, each time with a different memory size on its
// command line, and collects findings from two sides. A script run by the program checks the
// scenery in the scene, while a subscriber to the scene change tries an effect and a vibration and
// stores the outcome here. The starting values matter: a run in which the subscriber never fires
// leaves ram at -1 and fails.
struct Seen {
    float ram = -1.0f;
    bool effectShown = false;
    bool vibrated = false;
};

// The memory size and what it must lead to. 2900 has to read as 2.9, where a plain division by
// 1024 would give about 2.83.
struct FlagCase {
    const char* megabytes;
    float ram;
    bool decorated;
};

TEST(DeviceMemoryFlagTest, TheFlagDecidesForEffectsVibrationAndDecoration) {
    const engine::testing::TempFolder folder;
    for (const FlagCase& c : {FlagCase{"2048", 2.0f, false}, FlagCase{"2900", 2.9f, true}}) {
        SCOPED_TRACE(::testing::Message() << "--device-memory " << c.megabytes);
        const auto script = folder / "check.txt";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before the program opens it.
        std::ofstream(script) << "wait 5 frames\nexpect \"Clouds\" activeSelf == " << (c.decorated ? "true" : "false")
                              << "\nexpect \"Water\" activeSelf == " << (c.decorated ? "true" : "false") << "\n";
        const std::vector<std::string> args = {"game", "--headless", "--data-dir", (folder / "data").string(),
                                               "--device-memory", c.megabytes, "--scene", "Game 1",
                                               "--script", script.string()};
        std::vector<const char*> argv;
        // These pointers lead into the strings of args, which must stay unchanged until the run is
        // over.
        for (const std::string& a : args) argv.push_back(a.c_str());

        Seen seen;
        engine::AppSetup setup;
        setup.registerTypes = [] { RegisterGameTypes(); };
        setup.onStart = [&seen](engine::World& world) {
            // The probe waits for a scene change because the scene and its managers do not exist
            // yet when onStart runs.
            world.scenes().activeSceneChanged.Subscribe([&seen, &world](engine::Scene&, engine::Scene&) {
                seen.ram = AdsManager::Ram();
                // Without a manager effectShown stays false, which the 2900 case reports as a
                // failure.
                if (ParticleManager* fx = ParticleManager::Instance.get())
                    seen.effectShown = fx->spawnParticles(ParticleType::Poof, glm::vec3(0, 1, 0)) != nullptr;
                Vibration::Vibrate(50);
                seen.vibrated = !world.Module<engine::Platform>().vibrator().pulses().empty();
            });
        };
        ::testing::internal::CaptureStderr();
        const int code = engine::RunApplication(static_cast<int>(argv.size()), argv.data(), setup);
        // The captured error output goes into the message, so a failed script line can be read
        // from the test report.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << errors;
        EXPECT_FLOAT_EQ(seen.ram, c.ram);
        EXPECT_EQ(seen.effectShown, c.decorated);
        EXPECT_EQ(seen.vibrated, c.decorated);
    }
}

}  // namespace
}  // namespace game::testing
