// World set-up for the tools.
#include "tools/ToolWorld.h"

#include <charconv>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/data/Project.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"
#include "tools/LevelScan.h"

namespace tools {

// Builds headless worlds for the tools and finds levels in them. OpenScene adds a scene and one
// frame to the bare project world of MakeToolWorld, and FindLevel opens scenes through it until a
// level matches. Failures come back as null or nullopt with a message in the error string.
// LogCollector replaces the log sink for as long as it lives.
std::unique_ptr<engine::World> MakeToolWorld(const std::filesystem::path& assets, std::uint64_t seed, std::string& error) {
    auto world = std::make_unique<engine::World>();
    world->random().Seed(seed);
    engine::PlatformSetup platform;
    platform.assetsFolder = assets;
    platform.headless = true;
    platform.seed = seed;
    engine::RegisterPlatformServices(*world, platform);
    engine::SetupAudio(*world, true);
    if (!engine::LoadProject(*world, assets, error)) return nullptr;
    return world;
}

std::unique_ptr<engine::World> OpenScene(const std::filesystem::path& assets, const std::string& name, std::uint64_t seed,
                                         std::string& error) {
    std::unique_ptr<engine::World> world = MakeToolWorld(assets, seed, error);
    if (!world) return nullptr;
    // Checked before loading so that an unknown name gets a message pointing at the build list.
    if (world->scenes().ResolveName(name).empty()) {
        error = "scene '" + name + "' is not in the build list of " + (assets / "build.json").string();
        return nullptr;
    }
    world->scenes().LoadScene(name);
    world->Step(1.0f / 60.0f);
    if (world->fatalError()) {
        error = *world->fatalError();
        return nullptr;
    }
    return world;
}

std::optional<LevelAddress> FindLevel(const std::filesystem::path& assets, const std::string& text, std::string& error) {
    // Keeps errors logged by the scenes tried below out of the tool's output.
    LogCollector quiet(engine::LogLevel::Error);
    // The last colon splits, so "A:B:2" means level 2 of scene "A:B". Text with a colon is not
    // tried as a track path.
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        const std::string number = text.substr(colon + 1);
        int n = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "2x", an empty number, 0 and an overflowing number are all refused.
        if (ec != std::errc() || end != number.data() + number.size() || n < 1) {
            error = "'" + text + "': the level number after ':' counts from 1";
            return std::nullopt;
        }
        std::unique_ptr<engine::World> world = OpenScene(assets, text.substr(0, colon), 1, error);
        if (!world) return std::nullopt;
        const std::string scene = world->scenes().activeScene().name();
        for (const engine::GameObject* root : world->scenes().activeScene().GetRootGameObjects())
            for (const game::GameManager* manager : root->GetComponentsInChildren<game::GameManager>(true)) {
                // The first GameManager decides either way. With 3 levels, 3 gives index 2 and 4
                // is an error.
                if (n <= static_cast<int>(manager->Levels.size())) return LevelAddress{scene, n - 1};
                error = "scene '" + scene + "' has " + std::to_string(manager->Levels.size()) + " levels, not " + number;
                return std::nullopt;
            }
        error = "scene '" + scene + "' has no GameManager, so no levels";
        return std::nullopt;
    }
    std::unique_ptr<engine::World> project = MakeToolWorld(assets, 1, error);
    if (!project) return std::nullopt;
    std::vector<std::string> scenes = project->scenes().buildList();
    const std::vector<std::string>& developer = project->scenes().developerScenes();
    scenes.insert(scenes.end(), developer.begin(), developer.end());
    project.reset();
    // Cut at the first dot as TrackPath does, so "Tracks/Game1/Level2.json" also matches.
    const std::string wanted = text.substr(0, text.find('.'));
    for (const std::string& name : scenes) {
        std::string ignored;
        std::unique_ptr<engine::World> world = OpenScene(assets, name, 1, ignored);
        // A scene that does not open is passed over, and its message is dropped in favour of the
        // final one.
        if (!world) continue;
        for (const engine::GameObject* root : world->scenes().activeScene().GetRootGameObjects())
            for (const game::GameManager* manager : root->GetComponentsInChildren<game::GameManager>(true))
                for (std::size_t i = 0; i < manager->Levels.size(); ++i)
                    if (const game::LevelProperty* level = manager->Levels[i].get(); level && TrackPath(*level) == wanted)
                        return LevelAddress{name, static_cast<int>(i)};
    }
    error = "no level of the build list plays the track '" + text + "' (give SCENE:N or a level's track path)";
    return std::nullopt;
}

LogCollector::LogCollector(engine::LogLevel minimum) : minimum_(minimum) {
    // The sink captures this, hence no copying, and nested collectors must end in reverse order to
    // restore the right sink.
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        if (static_cast<int>(level) >= static_cast<int>(minimum_)) lines_.push_back({level, std::string(text)});
    });
}

LogCollector::~LogCollector() { engine::Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCollector::TakeErrors() {
    std::vector<std::string> out;
    // taken_ also moves past lines that are no errors. Nothing is removed, so lines() still shows
    // everything kept.
    for (; taken_ < lines_.size(); ++taken_)
        if (lines_[taken_].level == engine::LogLevel::Error) out.push_back(lines_[taken_].text);
    return out;
}

}  // namespace tools
