// Targets for the game's data files: scenes, templates and level tracks, and the build list.
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Project.h"
#include "engine/data/Resources.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/GameWorld.h"
#include "fuzz/Scratch.h"

namespace fuzz {

// Opened as the program opens its first scene, then run for a few frames: Awake, Start and the
// first updates see whatever the file set.
int SceneFile(const std::uint8_t* data, std::size_t size) {
    GameWorld& game = GameWorld::ForInput(data, size);
    game.world().scenes().LoadScene(GameWorld::kScene);
    game.Step(3);
    game.Clear();
    return 0;
}

// Loaded by path and copied under a level object, as a level's track content is when the level
// is chosen; templates load the same way.
int ResourceFile(const std::uint8_t* data, std::size_t size) {
    GameWorld& game = GameWorld::ForInput(data, size);
    engine::GameObject* level = game.world().CreateObject("Level");
    if (engine::GameObject* content = game.world().Module<engine::Resources>().Load(GameWorld::kResource)) {
        engine::Instantiate(*content, &level->transform());
    }
    game.Step(3);
    game.Clear();
    return 0;
}

int BuildList(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path root = ScratchFolder() / "build-list";
    WriteFile(root / "build.json", data, size);
    engine::World world;
    std::string error;
    if (!engine::LoadProject(world, root, error)) {
        if (error.find("build.json") == std::string::npos) Broken("the error names build.json");
        return 0;
    }
    // Every scene in the list is found by its index and by its name.
    const auto& list = world.scenes().buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty()) Broken("scene names are not empty");
        if (world.scenes().ResolveName(std::to_string(i)) != list[i]) Broken("a build index finds its scene");
        if (world.scenes().BuildIndexOf(list[i]) < 0) Broken("a scene name finds its index");
    }
    return 0;
}

}  // namespace fuzz
