// The project's data on disk: assets/build.json (scene list, developer scenes, layer names,
// tags), the scene files in assets/scenes/, the scene parts in assets/parts/ and the resources in
// assets/resources/.
//
//   {"scenes": ["Splash", "Level 1", "Idle Part"],
//    "developerScenes": ["Physics Demo"],           // optional: open by name only
//    "layers": {"8": "Ground", "9": "Player"},
//    "tags": ["Player", "Princess"]}
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/SceneManager.h"

namespace engine {

class World;

/// The assets folder: $GAME_ASSETS when set, else the source tree's assets/ folder.
std::filesystem::path DefaultAssetsRoot();

/// Reads build.json into the world (build list, layers, tags) and points scene loading and the
/// resource cache at the folder. False, with `error` naming the file and problem, when unusable.
bool LoadProject(World& world, const std::filesystem::path& assetsRoot, std::string& error);

/// The builder of a scene from the text of its file, as LoadProject's scene source makes it;
/// `path` names the file in errors. Nullopt, with `error` set, for text that is no scene.
std::optional<SceneBuilder> SceneFromText(World& world, const std::string& text, const std::string& path, std::string& error);

}  // namespace engine
