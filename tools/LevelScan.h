// Reading a level the way the tools need it: components by registered type name with their
// fields as data, the game scene's levels, a level's track template, and where each piece of
// that template lands once the level copies it under its own object.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Reflection.h"
#include "tools/LevelRules.h"

namespace engine {
class World;
}
namespace game {
class GameManager;
class LevelProperty;
}

namespace tools {

/// True when a component type of that name is registered in this build.
bool TypeExists(std::string_view typeName);
/// The first component of that registered type on the object, or null.
const engine::Component* ComponentNamed(const engine::GameObject& object, std::string_view typeName);
/// Every component of that type in the tree under `root`, inactive ones included, depth first.
std::vector<const engine::Component*> ComponentsNamed(const engine::GameObject& root, std::string_view typeName);
/// The same over the root objects of the active scene.
std::vector<const engine::Component*> SceneComponentsNamed(engine::World& world, std::string_view typeName);
/// A registered field as data: enum names, references as object paths (null for none).
/// nullopt when the component's type has no field of that name.
std::optional<engine::Json> FieldValue(const engine::Component& component, std::string_view field);
/// Registered type name of a component, for messages.
std::string TypeName(const engine::Component& component);

/// World pose a template node gets when its template is copied under `parent`.
glm::mat4 PlacedUnder(const engine::Transform& parent, const engine::Transform& templateNode);

/// The track path a level loads: its Path up to the first ".".
std::string TrackPath(const game::LevelProperty& level);
/// Where that track's file lives.
std::filesystem::path TrackFile(const std::filesystem::path& assets, const std::string& trackPath);
/// A file named relative to the assets folder's parent ("assets/scenes/Game 1.json").
std::string ShownPath(const std::filesystem::path& assets, const std::filesystem::path& file);

/// A value as plain text: strings bare, everything else as JSON.
std::string ValueText(const engine::Json& value);

/// One catalogue lookup of a spawner, resolved.
struct Lookup {
    const CatalogueLookup* rule = nullptr;
    engine::Json key;
    /// The first matching row, when one matches.
    std::optional<engine::Json> row;
    /// Why the spawner names nothing, or why the check cannot be made; empty when it resolved.
    std::string problem;
};

/// The lookups a spawner makes. `catalogue` is the scene's catalogue component, null when the
/// scene has none (every lookup then has that as its problem).
std::vector<Lookup> ResolveLookups(const SpawnerRule& rule, const engine::Component& spawner,
                                   const engine::Component* catalogue);
/// One lookup of an object's own key in a catalogue (the marker rules' goodness).
Lookup ResolveLookup(const CatalogueLookup& lookup, const std::string& catalogueName, const engine::Component& spawner,
                     const engine::Component* catalogue);

/// The game scene's level controllers, in the active scene.
std::vector<game::GameManager*> Controllers(engine::World& world);

}  // namespace tools
