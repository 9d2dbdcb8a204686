// One headless game world for many inputs.
#include "fuzz/GameWorld.h"

#include <string>
#include <vector>

#include "app/demo/DemoComponents.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/data/ObjectReader.h"
#include "engine/data/Project.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Scratch.h"
#include "game/GameTypes.h"

namespace fuzz {

// Inputs 1 to 1000 share one world, and input 1001 finds inputs_ at 1000 and gets a new one. That
// destroys the old world, so a reference from an earlier call must not be kept across calls.
GameWorld& GameWorld::ForInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<GameWorld> shared;
    if (!shared || shared->inputs_ >= kInputsPerWorld) {
        // Destroys the old world first; the next line alone would build the new one while the old
        // still lived.
        shared.reset();
        shared.reset(new GameWorld());
    }
    ++shared->inputs_;
    // The sources set in the constructor read input_ when they are called, so replacing the text
    // here is enough to switch inputs.
    shared->input_.assign(reinterpret_cast<const char*>(data), size);
    return *shared;
}

GameWorld::GameWorld() {
    // A static local runs its initialiser once per process, although this constructor runs again
    // for each new world.
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        demo::RegisterDemoTypes();
        return true;
    }();
    (void)registered;

    // Seeded per world, not per input.
    world_.random().Seed(1);
    engine::PlatformSetup setup;
    setup.assetsFolder = RealAssets();
    setup.headless = true;
    setup.overrides.deviceMemoryMb = 3072;  // not /proc/meminfo on every input
    setup.overrides.battery = engine::BatteryState{0.8f, false};
    engine::RegisterPlatformServices(world_, setup);
    engine::SetupAudio(world_, true);
    std::string error;
    // A failure here is the harness's fault, not the input's.
    if (!engine::LoadProject(world_, RealAssets(), error)) Broken("the real project loads");

    // The input is one more scene, opened by name, and one more resource.
    engine::SceneManager& scenes = world_.scenes();
    std::vector<std::string> developer = scenes.developerScenes();
    developer.push_back(kScene);
    scenes.SetDeveloperScenes(std::move(developer));
    // `files` takes the existing source before SetSource replaces it, so other scene names still
    // load from the real project.
    scenes.SetSource([this, files = scenes.source()](const std::string& name, std::string& err) {
        if (name == kScene) return engine::SceneFromText(world_, input_, std::string(kScene) + ".json", err);
        return files(name, err);
    });
    engine::Resources& resources = world_.Module<engine::Resources>();
    // Only this exact path yields the input; other resources are read from disk.
    resources.SetTextSource([this, file = resources.root() / (std::string(kResource) + ".json")](
                                const std::filesystem::path& asked, std::string& err) -> std::optional<std::string> {
        if (asked == file) return input_;
        return engine::ReadTextFile(asked.string(), err);
    });
}

void GameWorld::Step(int frames) {
    // A fixed step, so three frames are 0.05 s of game time however long an input takes.
    for (int i = 0; i < frames; ++i) world_.Step(1.0f / 60.0f);
}

void GameWorld::Clear() {
    // A scene the input asked for lands in this world, not in the next input's frames.
    for (int i = 0; i < 10 && world_.scenes().isLoading(); ++i) Step(1);
    for (engine::Scene* scene : {&world_.scenes().activeScene(), &world_.scenes().persistentScene()})
        for (engine::GameObject* root : scene->GetRootGameObjects()) world_.DestroyImmediate(*root);
    // Each input uses this same path, so its content must not outlive the input.
    world_.Module<engine::Resources>().Unload(kResource);
}

}  // namespace fuzz
