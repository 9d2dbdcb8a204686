// The shipped project's test world.
#include "tests/support/ShippedProject.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/data/Project.h"
#include "game/GameTypes.h"

namespace game::testing {

// Fills a test world from the shipped assets. Types are registered before the load, and a failed
// load is a non-fatal expectation, so the test body still runs.
void LoadShippedProject(engine::World& world) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    std::string error;
    EXPECT_TRUE(engine::LoadProject(world, engine::DefaultAssetsRoot(), error)) << error;
}

// The header declares log ahead of tw, so the capture is already collecting during this load.
ShippedProjectTest::ShippedProjectTest(float frameSeconds) : tw(1, frameSeconds) { LoadShippedProject(world()); }

}  // namespace game::testing
