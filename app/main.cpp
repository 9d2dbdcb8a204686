// The game program: the engine's main loop with the game's component types.
#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/bot/AutoPlayer.h"

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerTypes = [] {
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
    };
    // --autoplay: the good policy, its choices seeded from the run's own seed.
    setup.autoplay = [](engine::World& world) {
        game::BotOptions options;
        options.seed = world.random().NextUInt();
        game::StartAutoPlayer(world, options);
    };
    return engine::RunApplication(argc, argv, setup);
}
