// The game program: the engine's main loop with the game's component types.
#include "app/demo/DemoComponents.h"
#include "bench/FrameRateBench.h"
#include "bench/LevelBench.h"
#include "engine/app/Application.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/LevelPlay.h"
#include "tools/ToolModes.h"

namespace {

// The level checker's bot: every level of the game scenes must be completed with the good
// policy. Test tracks outside the cycle have no ending to reach.
std::string PlayToTheEnd(const tools::LevelToPlay& level) {
    game::LevelPlayRequest request;
    request.assets = level.assets;
    request.scene = level.scene;
    request.index = level.index;
    const game::LevelPlayResult result = game::PlayLevelWithBot(request);
    return result.completed || !result.gameScene ? std::string() : result.failure;
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerTypes = [] {
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
    };
    tools::AddToolModes(setup, PlayToTheEnd);
    bench::AddBenchMode(setup);
    bench::AddFrameRateMode(setup);
    setup.autoplay = game::AutoplayHook();  // the good policy
    return engine::RunApplication(argc, argv, setup);
}
