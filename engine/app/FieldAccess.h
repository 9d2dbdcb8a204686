// Reading and writing object state by name, for automation scripts, tools and the bot:
// "Canvas/Menu/Start" finds an object, "Image.fillAmount" or "Transform.position.y" a value on it.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/Reflection.h"

namespace engine {

class World;

/// An object by its path from a root ("Root/Child/Grandchild") in the loaded scenes, inactive
/// objects included; the first root of that name wins. nullptr when nothing matches.
GameObject* FindObjectByPath(World& world, std::string_view path);

/// A property of an object as JSON. `property` is "Component.field" with optional ".x/.y/.z/.w" or
/// ".N" to pick one element, or one of the object's own: "active" (in hierarchy), "activeSelf",
/// "name", "tag", "layer", and "Transform.position|localPosition|eulerAngles|localEulerAngles|
/// localScale". Returns false and sets `error` when the component or field does not exist.
bool ReadProperty(const GameObject& object, std::string_view property, Json& out, std::string& error);

/// Writes a property in the form ReadProperty reads, through the same codecs that load scene
/// files (so clamps and enum names apply). "active" and "activeSelf" call SetActive.
bool WriteProperty(GameObject& object, std::string_view property, const Json& value, std::string& error);

}  // namespace engine
