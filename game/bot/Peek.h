// Reading other modules' components by their registered type name, so that the bot knows a kind of
// track object, ending or market piece from data alone and needs no header of the module that
// owns it. A type that is not registered (its module is not built in) simply finds nothing.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace engine {
class World;
}

namespace game::bot {

/// The first component of the registered type `typeName` on `object` (derived types included),
/// or nullptr. Valid until the next destroy.
engine::Component* ComponentNamed(const engine::GameObject& object, std::string_view typeName);

/// In a loaded scene and not on its way out (templates wait in a scene of their own).
bool InPlay(const engine::GameObject& object);

/// Live objects of the loaded scenes carrying a component of `typeName`, active or not, in
/// creation order. Valid until the next destroy.
std::vector<engine::GameObject*> ObjectsWith(engine::World& world, std::string_view typeName);

/// A field of a component as data writes it (enums by name, vectors as arrays). Null when the
/// field does not exist. References come out as indices into `refs` when it is given, else as
/// object paths.
engine::Json FieldOf(const engine::Component& component, std::string_view field,
                     std::vector<engine::GameObject*>* refs = nullptr);

/// Typed reads with a fallback for a missing field or another type.
float FloatOf(const engine::Component& component, std::string_view field, float fallback = 0.0f);
int IntOf(const engine::Component& component, std::string_view field, int fallback = 0);
bool BoolOf(const engine::Component& component, std::string_view field, bool fallback = false);
/// An enum field's value name ("Good"), or "" when absent.
std::string NameOf(const engine::Component& component, std::string_view field);
/// The object a reference field points to (its component's object for component references).
engine::GameObject* ObjectOf(const engine::Component& component, std::string_view field);
/// Every object a list of references points to, nulls skipped.
std::vector<engine::GameObject*> ObjectsOf(const engine::Component& component, std::string_view field);

/// Half the width along world x that the object's trigger or solid colliders (and its children's)
/// cover around its own x; 0 when it has none.
float HalfWidthX(const engine::GameObject& object);

}  // namespace game::bot
