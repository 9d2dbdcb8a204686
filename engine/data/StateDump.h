// State dumps: any object tree as JSON (names, activity, transforms, components with their
// registered fields), and a hash of that dump so that two seeded runs compare frame by frame.
#pragma once

#include <cstdint>

#include "engine/data/Reflection.h"

namespace engine {

class Scene;
class World;

Json DumpObject(const GameObject& object);
/// The root objects of a scene, in creation order.
Json DumpScene(const Scene& scene);
/// The active scene and the persistent one.
Json DumpWorld(World& world);
/// 64-bit FNV-1a of the dump's compact text.
std::uint64_t HashState(const Json& dump);
std::uint64_t WorldStateHash(World& world);

}  // namespace engine
