// Build settings and the scene source over assets/scenes.
#include "engine/data/Project.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/data/ObjectReader.h"
#include "engine/data/Resources.h"

#ifndef GAME_SOURCE_ASSETS_DIR
// Fallback for builds that don't define the macro; being relative, it resolves against the
// process's working directory.
#define GAME_SOURCE_ASSETS_DIR "assets"
#endif

namespace engine {

// An empty GAME_ASSETS counts as unset, so the compiled-in folder is used. The folder isn't
// checked for existence here; a wrong one shows up when LoadProject reads build.json.
std::filesystem::path DefaultAssetsRoot() {
    if (const char* env = std::getenv("GAME_ASSETS"); env && *env) return env;
    return GAME_SOURCE_ASSETS_DIR;
}

namespace {

// Only "scenes" is required. The two scene lists are collected in locals and handed to the world
// at the end, once every section has been read, while layer names are set as they are met.
bool ReadBuildSettings(World& world, const Json& build, const std::string& file, std::string& error) {
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
        error = file + ": needs a \"scenes\" array of scene names";
        return false;
    }
    std::vector<std::string> scenes;
    for (const Json& s : build["scenes"]) {
        if (!s.is_string() || s.get<std::string>().empty()) {
            error = file + ": field 'scenes': every entry must be a scene name";
            return false;
        }
        scenes.push_back(s.get<std::string>());
    }
    if (build.contains("layers")) {
        const Json& layers = build["layers"];
        if (!layers.is_object()) {
            error = file + ": field 'layers': expected an object of \"index\": \"name\"";
            return false;
        }
        for (const auto& [key, name] : layers.items()) {
            int index = -1;
            // stoi throws on text without a leading number and on overflow; index then stays -1
            // and is refused by the range test below.
            try {
                index = std::stoi(key);
            } catch (...) {
            }
            // Converting the index back to text demands the plain spelling: "8" passes, while "08"
            // and "8x" both parse as 8 but differ from "8" and are refused.
            if (index < 0 || index > 31 || std::to_string(index) != key || !name.is_string()) {
                error = file + ": field 'layers." + key + "': layers are numbered 0..31 and named by strings";
                return false;
            }
            world.layers().SetName(index, name.get<std::string>());
        }
    }
    if (build.contains("tags")) {
        std::vector<std::string> tags;
        for (const Json& t : build["tags"]) {
            if (!t.is_string()) {
                error = file + ": field 'tags': every tag must be a string";
                return false;
            }
            tags.push_back(t.get<std::string>());
        }
        world.layers().SetTags(std::move(tags));
    }
    std::vector<std::string> developer;
    if (build.contains("developerScenes")) {
        const Json& list = build["developerScenes"];
        // The array test must come first, since the lambda only makes sense over entries. An empty
        // array passes.
        const bool names = list.is_array() && std::all_of(list.begin(), list.end(), [](const Json& s) {
            return s.is_string() && !s.get<std::string>().empty();
        });
        if (!names) {
            error = file + ": field 'developerScenes': expected an array of scene names";
            return false;
        }
        developer = list.get<std::vector<std::string>>();
    }
    world.scenes().SetBuildList(std::move(scenes));
    // Runs even when build.json has no "developerScenes", which hands over an empty list.
    world.scenes().SetDeveloperScenes(std::move(developer));
    return true;
}

}  // namespace

bool LoadProject(World& world, const std::filesystem::path& assetsRoot, std::string& error) {
    const std::string file = (assetsRoot / "build.json").string();
    std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) return false;
    std::optional<Json> build = ParseJson(*text, file, error);
    // ParseJson or ReadBuildSettings has already filled error here, so nothing is added. The roots
    // and the scene source below are set only after the settings were accepted.
    if (!build || !ReadBuildSettings(world, *build, file, error)) return false;

    world.Module<Resources>().SetRoot(assetsRoot / "resources");
    world.Module<Resources>().SetPartsRoot(assetsRoot / "parts");
    const std::filesystem::path scenes = assetsRoot / "scenes";
    World* w = &world;
    // The closure holds the world by pointer, so the world must outlive it, but owns its copy of
    // the scenes path. Each call reads the file anew: "Level 1" becomes scenes/Level 1.json.
    world.scenes().SetSource([w, scenes](const std::string& name, std::string& err) -> std::optional<SceneBuilder> {
        const std::string path = (scenes / (name + ".json")).string();
        std::optional<std::string> content = ReadTextFile(path, err);
        if (!content) return std::nullopt;
        return SceneFromText(*w, *content, path, err);
    });
    return true;
}

std::optional<SceneBuilder> SceneFromText(World& world, const std::string& text, const std::string& path, std::string& error) {
    std::optional<Json> json = ParseJson(text, path, error);
    if (!json) return std::nullopt;
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        error = path + ": a scene file holds an \"objects\" array";
        return std::nullopt;
    }
    // Only the "objects" array is kept. Sharing it lets copies of the builder use one parsed tree,
    // and Build takes it as const, so running the builder leaves it unchanged.
    auto data = std::make_shared<Json>(std::move((*json)["objects"]));
    World* w = &world;
    return SceneBuilder([w, path, data](Scene& scene, std::string& buildError) {
        // A new reader for each run keeps errors of one build out of the next.
        ObjectReader reader(*w, path);
        reader.Build(*data, scene);
        // Success is judged by the error list and not by the returned roots, because an empty
        // "objects" array gives no roots without being an error.
        if (!reader.errors().empty()) {
            buildError = reader.ErrorText();
            return false;
        }
        return true;
    });
}

}  // namespace engine
