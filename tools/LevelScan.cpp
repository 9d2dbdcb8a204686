// Level reading for the tools.
#include "tools/LevelScan.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"

namespace tools {
namespace {

// Reads scenes through the type registry instead of C++ types, so that rules written as strings
// can be applied to objects. Type names lead to components, FieldValue turns one field into JSON,
// and ResolveLookup compares that JSON with the rows of a catalogue component; ResolveLookups
// decides which lookups apply and runs it for each. Failed lookups come back as text in
// Lookup::problem, so a caller can list them and go on. The component pointers handed out are not
// owned by the caller and are valid only while their world keeps the objects.
void Collect(const engine::GameObject& object, std::string_view typeName, std::vector<const engine::Component*>& out) {
    for (const auto& c : object.components())
        if (TypeName(*c) == typeName) out.push_back(c.get());
    for (const engine::Transform* child : object.transform().children()) Collect(child->gameObject(), typeName, out);
}

}  // namespace

bool TypeExists(std::string_view typeName) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeName);
    // A registered name is not enough, because the registry can describe types that are not
    // components.
    return info && info->isComponent();
}

std::string TypeName(const engine::Component& component) { return engine::TypeNameOf(component); }

const engine::Component* ComponentNamed(const engine::GameObject& object, std::string_view typeName) {
    for (const auto& c : object.components())
        if (TypeName(*c) == typeName) return c.get();
    return nullptr;
}

std::vector<const engine::Component*> ComponentsNamed(const engine::GameObject& root, std::string_view typeName) {
    std::vector<const engine::Component*> out;
    Collect(root, typeName, out);
    return out;
}

std::vector<const engine::Component*> SceneComponentsNamed(engine::World& world, std::string_view typeName) {
    std::vector<const engine::Component*> out;
    for (const engine::GameObject* root : world.scenes().activeScene().GetRootGameObjects()) Collect(*root, typeName, out);
    return out;
}

std::optional<engine::Json> FieldValue(const engine::Component& component, std::string_view field) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().TypeOf(component);
    // An unregistered type and an unknown field both give nullopt, so callers cannot tell them
    // apart.
    if (!info) return std::nullopt;
    const engine::FieldInfo* f = info->FindField(field);
    if (!f) return std::nullopt;
    engine::WriteContext ctx;
    // The cast is there because fromComponent wants a non-const pointer; the accessed field goes
    // straight to write, which returns it as JSON.
    return f->write(f->access(info->fromComponent(const_cast<engine::Component*>(&component))), ctx);
}

glm::mat4 PlacedUnder(const engine::Transform& parent, const engine::Transform& templateNode) {
    // A template root has no parent, so its own matrix is the whole chain inside the template.
    return parent.localToWorldMatrix() * templateNode.localToWorldMatrix();
}

// Without a dot, find returns npos and substr keeps the whole path.
std::string TrackPath(const game::LevelProperty& level) { return level.Path.substr(0, level.Path.find('.')); }

std::filesystem::path TrackFile(const std::filesystem::path& assets, const std::string& trackPath) {
    return assets / "resources" / (trackPath + ".json");
}

std::string ShownPath(const std::filesystem::path& assets, const std::filesystem::path& file) {
    std::filesystem::path root = assets.lexically_normal();
    // A path given as "assets/" normalises with a trailing separator and so has an empty filename;
    // stepping to the parent restores "assets" for the prefix below.
    if (root.has_filename() == false) root = root.parent_path();
    const std::filesystem::path rel = file.lexically_normal().lexically_relative(root);
    // An empty result or a leading ".." means the file is not under the assets folder, so it is
    // shown as given.
    if (rel.empty() || *rel.begin() == "..") return file.string();
    return (root.filename() / rel).string();
}

std::string ValueText(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Checks run from the spawner's key to the catalogue, its list, the row and last the row's
// template, and the first failure ends the lookup with its message.
Lookup ResolveLookup(const CatalogueLookup& rule, const std::string& catalogueName, const engine::Component& spawner,
                     const engine::Component* catalogue) {
    Lookup out;
    // A pointer to the caller's rule, not a copy, so the rules must outlive the result.
    out.rule = &rule;
    const std::string spawnerType = TypeName(spawner);
    std::optional<engine::Json> key = FieldValue(spawner, rule.key);
    if (!key) {
        out.problem = "the level tools expect a field '" + rule.key + "' on " + spawnerType + ", and it has none";
        return out;
    }
    // Stored before the catalogue is examined, so a lookup that fails further on still carries its
    // key.
    out.key = *key;
    if (!catalogue) {
        out.problem = spawnerType + " needs a " + catalogueName + " in the scene, and the scene has none";
        return out;
    }
    std::optional<engine::Json> rows = FieldValue(*catalogue, rule.list);
    const std::string listName = catalogueName + "." + rule.list;
    if (!rows || !rows->is_array()) {
        out.problem = "the level tools expect a list '" + rule.list + "' on " + catalogueName + ", and it has none";
        return out;
    }
    const std::string named = spawnerType + "." + rule.key + " is " + ValueText(*key);
    if (rule.rowKey.empty()) {
        // Here the key is a position. The type test has to come before the numeric reads; with 5
        // entries, 4 is accepted, while 5, -1 and a string are reported.
        if (!key->is_number_integer() || key->get<long long>() < 0 ||
            key->get<long long>() >= static_cast<long long>(rows->size())) {
            out.problem = named + ", and " + listName + " has " + std::to_string(rows->size()) + " entries";
            return out;
        }
        out.row = (*rows)[key->get<std::size_t>()];
    } else {
        // The first match wins and later duplicates are ignored. The comparison is between JSON
        // values, so the string "1" does not match the number 1.
        for (const engine::Json& row : *rows)
            if (row.is_object() && row.contains(rule.rowKey) && row[rule.rowKey] == *key) {
                out.row = row;
                break;
            }
        if (!out.row) {
            out.problem = named + ", and no row of " + listName + " has " + rule.rowKey + " " + ValueText(*key);
            return out;
        }
    }
    if (!rule.rowTemplate.empty()) {
        // A missing field and a null one are treated alike. One branch is a temporary, so the
        // conditional yields a copy, which the const reference keeps alive.
        const engine::Json& t = out.row->contains(rule.rowTemplate) ? (*out.row)[rule.rowTemplate] : engine::Json();
        // The row stays set beside this problem, so a filled row alone does not mean the lookup
        // succeeded.
        if (t.is_null()) out.problem = named + ", and its row of " + listName + " names no " + rule.rowTemplate;
    }
    return out;
}

// The result has at least one entry: if nothing applies, a single Lookup holds the reason. Such an
// entry has a null `rule`, which callers must test before following it.
std::vector<Lookup> ResolveLookups(const SpawnerRule& rule, const engine::Component& spawner, const engine::Component* catalogue) {
    std::vector<Lookup> out;
    std::string chosen;
    if (!rule.selector.empty()) {
        std::optional<engine::Json> selector = FieldValue(spawner, rule.selector);
        if (!selector) {
            Lookup l;
            l.problem = "the level tools expect a field '" + rule.selector + "' on " + rule.spawner + ", and it has none";
            out.push_back(std::move(l));
            return out;
        }
        chosen = ValueText(*selector);
    }
    // Several lookups may share one `when`: a GatesHandler whose selector reads "false" gives two
    // results, left door and right door.
    for (const CatalogueLookup& lookup : rule.lookups)
        if (rule.selector.empty() || lookup.when == chosen) out.push_back(ResolveLookup(lookup, rule.catalogue, spawner, catalogue));
    if (out.empty()) {
        Lookup l;
        l.problem = rule.spawner + "." + rule.selector + " is " + chosen + ", which names no list of " + rule.catalogue;
        out.push_back(std::move(l));
    }
    return out;
}

// Order follows the scene's root objects, and it matters because RunTrackMapMode takes the front
// entry.
std::vector<game::GameManager*> Controllers(engine::World& world) {
    std::vector<game::GameManager*> out;
    for (const engine::GameObject* root : world.scenes().activeScene().GetRootGameObjects())
        for (game::GameManager* m : root->GetComponentsInChildren<game::GameManager>(true)) out.push_back(m);
    return out;
}

}  // namespace tools
