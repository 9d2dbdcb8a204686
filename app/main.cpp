// The game program: the engine's main loop with the game's component types.
#include "app/demo/DemoComponents.h"
#include "bench/LevelBench.h"
#include "engine/app/Application.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "tools/ToolModes.h"

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerTypes = [] {
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
    };
    tools::AddToolModes(setup);
    bench::AddBenchMode(setup);
    setup.autoplay = game::AutoplayHook();  // the good policy
    return engine::RunApplication(argc, argv, setup);
}
