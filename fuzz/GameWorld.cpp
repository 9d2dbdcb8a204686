// One headless game world per input.
#include "fuzz/GameWorld.h"

#include <cstdlib>
#include <string>

#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/data/Project.h"
#include "engine/platform/PlatformServices.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Scratch.h"
#include "game/GameTypes.h"

namespace fuzz {

GameWorld::GameWorld(const std::filesystem::path& project) {
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
        return true;
    }();
    (void)registered;

    world_.random().Seed(1);
    engine::PlatformSetup setup;
    setup.assetsFolder = RealAssets();
    setup.headless = true;
    setup.overrides.deviceMemoryMb = 3072;  // not /proc/meminfo on every input
    setup.overrides.battery = engine::BatteryState{0.8f, false};
    engine::RegisterPlatformServices(world_, setup);
    engine::SetupAudio(world_, true);
    std::string error;
    // The scratch project's build list is the real one plus the target's own scene; a failure
    // here is the harness's fault, not the input's.
    if (!engine::LoadProject(world_, project, error)) Broken("the scratch project loads");
}

void GameWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step(1.0f / 60.0f);
}

}  // namespace fuzz
