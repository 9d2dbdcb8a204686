// The game program with every game type, so that scripts can drive the test track headless
// (`runner_track --headless --scene "Runner Track" --script FILE`) on this branch's program.
#include "engine/app/Application.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerTypes = [] { game::RegisterGameTypes(); };
    return engine::RunApplication(argc, argv, setup);
}
