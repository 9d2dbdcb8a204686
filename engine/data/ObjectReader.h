// Reads object trees from data into a scene: names, ids, tags, layers, transforms, components
// with their fields, children, and objects that start as a copy of a template.
//
//   {"name": "Door", "id": "door", "tag": "Untagged", "layer": "Default", "active": true,
//    "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "template": "Props/Door",                     // optional: start from a copy
//    "include": "Level HUD",                       // optional: lay this over a part (ScenePart.h)
//    "components": [{"type": "Rigidbody", "isKinematic": true}],
//    "children": [ ... ]}
//
// A component whose type has a field called "type" is named under "component" instead:
// {"component": "SpawnObj", "type": "Prop"}.
//
// References in fields are "#id", "@resource/path" or a path of names from one of the file's
// root objects ("Level/Door"). Every problem is reported with the file, object path and field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace engine {

class Scene;

/// How deeply arrays and objects may nest in data: far more than any file needs.
inline constexpr int kMaxJsonDepth = 200;
/// Offset of the bracket at which `text` nests deeper than `limit` arrays and objects (strings
/// skipped), or npos. Not a validator: it only bounds the depth before parsing.
std::size_t JsonTooDeepAt(std::string_view text, int limit);

/// Parses JSON text; on failure (malformed, or nested deeper than kMaxJsonDepth) returns nullopt
/// and sets `error` with the file and position.
std::optional<Json> ParseJson(const std::string& text, const std::string& file, std::string& error);
/// Reads a file into text; on failure returns nullopt and sets `error`.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

class ObjectReader {
public:
    ObjectReader(World& world, std::string file);
    ~ObjectReader();

    /// Builds the objects of `specs` (one object or an array of objects) into `scene`, all
    /// inside one construction, then resolves references and wakes the objects. Returns the
    /// roots; on any error returns nothing, deletes what it made (no hooks have run) and
    /// errors() says why.
    std::vector<GameObject*> Build(const Json& specs, Scene& scene);

    const std::vector<std::string>& errors() const;
    /// Every error on its own line.
    std::string ErrorText() const;

private:
    class Context;
    GameObject* ReadObject(const Json& spec, Scene& scene, Transform* parent, const std::string& parentPath);
    void ReadComponents(GameObject& object, const Json& list);
    void AddPlaceholderLook(GameObject& object);

    World& world_;
    std::unique_ptr<Context> ctx_;
};

}  // namespace engine
