// The world a fuzz target loads game data into: set up the way the program sets itself up for a
// headless run (every component type, platform services, null audio, the project folder), with
// an in-memory save so that inputs cannot reach each other through the store.
#pragma once

#include <filesystem>

#include "engine/core/World.h"

namespace fuzz {

class GameWorld {
public:
    /// `project` holds build.json, scenes/ and resources/.
    explicit GameWorld(const std::filesystem::path& project);

    engine::World& world() { return world_; }
    /// Runs `frames` headless frames.
    void Step(int frames);

private:
    engine::World world_;
};

}  // namespace fuzz
