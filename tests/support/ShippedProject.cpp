// The shipped project's test world.
#include "tests/support/ShippedProject.h"

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/data/Project.h"
#include "game/GameTypes.h"

namespace game::testing {
namespace {

bool Opened(engine::testing::TestWorld& tw, const std::shared_ptr<engine::AsyncOperation>& op, int frames,
            const std::string& scene) {
    tw.Step(frames);
    EXPECT_TRUE(op->isDone() && !op->failed()) << scene << ": " << op->error();
    return op->isDone() && !op->failed();
}

}  // namespace

void LoadShippedProject(engine::World& world) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    std::string error;
    EXPECT_TRUE(engine::LoadProject(world, engine::DefaultAssetsRoot(), error)) << error;
}

ShippedProjectTest::ShippedProjectTest(float frameSeconds) : tw(1, frameSeconds) { LoadShippedProject(world()); }

bool ShippedProjectTest::OpenScene(std::string_view name, int frames) {
    return Opened(tw, scenes().LoadScene(name), frames, std::string(name));
}

bool ShippedProjectTest::OpenScene(int buildIndex, int frames) {
    return Opened(tw, scenes().LoadScene(buildIndex), frames, "build index " + std::to_string(buildIndex));
}

}  // namespace game::testing
