// The game's own project under test: every engine and game type registered and assets/ loaded,
// for tests that open the shipped scenes (tw.OpenScene) and copy the shipped templates.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

/// Registers every engine and game type and loads assets/ into `world`; a failure fails the test.
void LoadShippedProject(engine::World& world);

/// The scenes of the shipped build list whose file holds a level controller, in build order.
/// Read from the files, so that test tables can be made before any world exists.
std::vector<std::string> ShippedLevelScenes();
/// How many levels the shipped scene lists in its controller (0 for a scene without one).
int ShippedLevelCount(const std::string& scene);

class ShippedProjectTest : public ::testing::Test {
protected:
    explicit ShippedProjectTest(float frameSeconds = 1.0f / 60.0f);

    engine::World& world() { return tw.world(); }
    engine::SceneManager& scenes() { return tw.world().scenes(); }

    engine::testing::LogCapture log;  // what loading and playing report, kept off the test output
    engine::testing::TestWorld tw;
};

}  // namespace game::testing
