// What the level tools know of the game's content, by registered type and field name, so that a
// kind of track object added later needs a table row here rather than new code: the spawners and
// the scene catalogues they name, the finish line, and the track objects the map draws.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tools {

/// How the map shows what a spawner (or a placed object) stands for.
enum class MapKind { None, Item, Door };

/// One catalogue lookup a spawner makes.
struct CatalogueLookup {
    /// The spawner's selector value this lookup belongs to; empty: it always applies.
    std::string when;
    /// Catalogue field holding the rows.
    std::string list;
    /// Spawner field holding the key (or the index).
    std::string key;
    /// Row field the key must equal; empty: the key is an index into the list.
    std::string rowKey;
    /// Row field that must name a template; empty: not checked.
    std::string rowTemplate;
    /// Row field saying "Good" or "Bad", for the map; empty: neither.
    std::string rowGoodness;
    /// Where the copy appears relative to the spawner (a door of a pair sits to one side).
    glm::vec3 offset{0.0f};
};

/// A component in track content that names an entry of a scene catalogue.
struct SpawnerRule {
    std::string spawner;
    std::string catalogue;
    /// Spawner field choosing among the lookups by their `when`; empty: every lookup applies.
    std::string selector;
    std::vector<CatalogueLookup> lookups;
    MapKind mapKind = MapKind::Item;
};

/// A placed track object the map draws, coloured by one of its fields.
struct MarkerRule {
    enum class Shape { Item, Door, Booster, Hurdle, SideZone, Finish };
    std::string type;
    Shape shape = Shape::Item;
    /// Field whose value picks the colour ("boostType" -> "fast"); empty: one colour.
    std::string field;
    /// For items: when this bool field is true, `goodnessField` says the goodness directly...
    std::string directFlag;
    std::string goodnessField;
    /// ...otherwise the goodness comes from this spawner-like lookup of the object's own key.
    std::string catalogue;
    CatalogueLookup lookup;
};

struct LevelRules {
    /// Component every finished level needs in its track, ahead of the start.
    std::string finishLine = "FinishLine";
    /// Layer of the lane's ground pieces.
    std::string groundLayer = "Ground";
    std::vector<SpawnerRule> spawners;
    std::vector<MarkerRule> markers;
};

/// The game's own rules.
LevelRules DefaultLevelRules();

}  // namespace tools
