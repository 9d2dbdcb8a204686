// The game's spawners, catalogues and track objects, by name.
#include "tools/LevelRules.h"

namespace tools {

// Fills one table with two kinds of rule: spawner rules tie a component's fields to rows of a
// scene catalogue, and marker rules tell the map which placed objects to draw and what decides
// their colour. ResolveLookups works through the spawner rules one at a time, and the track map
// receives the whole table. The structs are filled by position, so the order inside the braces
// must follow the field order in LevelRules.h. Type and field names are plain strings matched at
// run time, so the compiler does not notice a misspelt one.
LevelRules DefaultLevelRules() {
    LevelRules r;
    using L = CatalogueLookup;
    // Baby items, props and ramp rewards.
    r.spawners.push_back({"SpawnObj", "PickableData", "type",
                          {L{"Toy", "toyData", "pickableType", "item", "Template", "type", {}},
                           L{"Prop", "propData", "prop", "prop", "template", "", {}},
                           L{"RewardProp", "rewardData", "reward", "reward", "template", "", {}}},
                          MapKind::Item});
    // Choice-gate pairs: two doors either side of the pair's centre.
    const glm::vec3 left{-1.2f, 0.0f, 0.0f}, right{1.2f, 0.0f, 0.0f};
    // The selector's value is compared as text, so a JSON bool true becomes "true" and picks the
    // two decoreData rows, one per door. An empty template field skips the template check.
    r.spawners.push_back({"GatesHandler", "GatesData", "isForDecor",
                          {L{"false", "data", "leftGatePickable", "pickable", "", "type", left},
                           L{"false", "data", "RightGatePickable", "pickable", "", "type", right},
                           L{"true", "decoreData", "leftGateDecor", "pickable", "", "type", left},
                           L{"true", "decoreData", "RightGateDecor", "pickable", "", "type", right}},
                          MapKind::Door});
    // Dress and outfit groups: the spawner's type picks the group, its Index the entry.
    SpawnerRule bride{"PickableHandlerBride", "BrideMakeOverData", "type", {}, MapKind::Item};
    // The first pair is spelled out to fix the element type for the rest. Group and list can
    // differ: type "Hairs" reads the list "Hair".
    for (auto [group, list] : {std::pair{"Skirt", "Skirt"}, {"Hairs", "Hair"}, {"UpperBody", "UpperBody"},
                               {"Shoes", "Shoes"}, {"Crown", "Crown"}})
        bride.lookups.push_back(L{group, list, "Index", "", "pickable", "Itmetype", {}});
    r.spawners.push_back(bride);
    SpawnerRule baby{"BabyOutfitSpawner", "BabyMakeOverData", "type", {}, MapKind::Item};
    for (const char* group : {"Pyjamas", "Hairs", "TieBows", "Diapers", "Hats"})
        baby.lookups.push_back(L{group, group, "Index", "", "PickableObj", "Itmetype", {}});
    r.spawners.push_back(baby);
    // Snatch-run props and career items; careers are chosen at a gate, so they have no goodness.
    r.spawners.push_back({"NaughtySpawner", "SnatchData", "", {L{"", "Data", "type", "item", "Template", "", {}}}, MapKind::Item});
    // With no selector the lookup applies without a `when` test.
    r.spawners.push_back({"CareerSpawner", "CareerData", "", {L{"", "carrer", "type", "type", "Pickable", "", {}}}, MapKind::Item});
    r.spawners.push_back({"CarrerGateHandler", "CareerData", "",
                          {L{"", "carrer", "leftGatePickable", "type", "Pickable", "", left},
                           L{"", "carrer", "RightGatePickable", "type", "Pickable", "", right}},
                          MapKind::Door});

    using S = MarkerRule::Shape;
    // With onlyCollide true, itemType gives the goodness; otherwise `item` is looked up in
    // PickableData's toyData.
    MarkerRule pickable{"Pickable", S::Item, "", "onlyCollide", "itemType", "PickableData",
                        L{"", "toyData", "item", "item", "", "type", {}}};
    r.markers.push_back(pickable);
    r.markers.push_back({"Gate", S::Door, "", "", "type", "", {}});
    r.markers.push_back({"Booster", S::Booster, "boostType", "", "", "", {}});
    r.markers.push_back({"Hurdle", S::Hurdle, "type", "", "", "", {}});
    r.markers.push_back({"ChangeRampWidth", S::SideZone, "RampSide", "", "", "", {}});
    // The same name is the default of LevelRules::finishLine, so a rename has to change both.
    r.markers.push_back({"FinishLine", S::Finish, "", "", "", "", {}});
    return r;
}

}  // namespace tools
