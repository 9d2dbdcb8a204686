// The game program with the runner's types, so that scripts can drive the test track headless
// (`runner_track --headless --scene "Runner Track" --script FILE`) on this branch's program.
#include "engine/app/Application.h"
#include "game/runner/RunnerTypes.h"

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerTypes = [] { game::RegisterRunnerTypes(); };
    return engine::RunApplication(argc, argv, setup);
}
