// The shipped project's test world.
#include "tests/support/ShippedProject.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/data/Project.h"
#include "game/GameTypes.h"

namespace game::testing {

// Loads the shipped project into a test's world and, separately, reads level facts straight from
// the project's JSON files. The fixture's constructor does the loading, so its tests begin with
// the project in place. The two query functions need no world: both pass a scene file through
// ReadAsset and LevelCount.
void LoadShippedProject(engine::World& world) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    std::string error;
    EXPECT_TRUE(engine::LoadProject(world, engine::DefaultAssetsRoot(), error)) << error;
}

namespace {

nlohmann::json ReadAsset(const std::string& relative) {
    std::ifstream in(engine::DefaultAssetsRoot() / relative);
    // Parsing with exceptions off yields a discarded value for a missing or malformed file, which
    // LevelCount then reports as -1.
    return nlohmann::json::parse(in, nullptr, false);
}

// How many levels the scene file's level controller lists; -1 when the file has no controller.
int LevelCount(const nlohmann::json& scene) {
    if (!scene.is_object() || !scene.contains("objects")) return -1;
    for (const nlohmann::json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        // The first controller found decides the count; one without a "Levels" list gives 0, not
        // -1.
        for (const nlohmann::json& c : object["components"])
            if (c.value("type", "") == "GameManager") return c.contains("Levels") ? static_cast<int>(c["Levels"].size()) : 0;
    }
    return -1;
}

}  // namespace

std::vector<std::string> ShippedLevelScenes() {
    std::vector<std::string> scenes;
    const nlohmann::json build = ReadAsset("build.json");
    for (const nlohmann::json& name : build.value("scenes", nlohmann::json::array()))
        if (LevelCount(ReadAsset("scenes/" + name.get<std::string>() + ".json")) >= 0) scenes.push_back(name.get<std::string>());
    return scenes;
}

int ShippedLevelCount(const std::string& scene) {
    return std::max(LevelCount(ReadAsset("scenes/" + scene + ".json")), 0);
}

// `log` is declared before `tw`, so it is already capturing when the world is built and loaded.
ShippedProjectTest::ShippedProjectTest(float frameSeconds) : tw(1, frameSeconds) { LoadShippedProject(world()); }

}  // namespace game::testing
