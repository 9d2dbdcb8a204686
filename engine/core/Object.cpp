// Slot tables behind Ref handles, one per world, found by the world id a handle carries.
#include "engine/core/Object.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

// Live registries by world id modulo the table size; a world id is chosen so that its place is
// free, so a lookup is one index and one check.
constexpr std::uint32_t kWorldSlots = 64;
std::array<ObjectRegistry*, kWorldSlots> g_registries{};
std::uint32_t g_lastWorldId = 0;

ObjectRegistry* RegistryOf(std::uint32_t worldId) {
    ObjectRegistry* r = g_registries[worldId % kWorldSlots];
    return r && r->worldId() == worldId ? r : nullptr;
}

}  // namespace

Object::~Object() {
    if (handle_.IsNull()) return;
    if (ObjectRegistry* r = RegistryOf(handle_.world)) r->Unregister(handle_);
}

ObjectRegistry::ObjectRegistry() {
    for (std::uint32_t tries = 0; tries < kWorldSlots; ++tries) {
        std::uint32_t id = ++g_lastWorldId;
        if (id == 0) id = ++g_lastWorldId;  // 0 names no world
        if (!g_registries[id % kWorldSlots]) {
            worldId_ = id;
            g_registries[id % kWorldSlots] = this;
            return;
        }
    }
    throw std::length_error("more than 64 worlds alive at once");
}

ObjectRegistry::~ObjectRegistry() {
    // Objects that outlive their world keep handles that no longer resolve.
    for (Slot& slot : slots_)
        if (slot.object) slot.object->handle_ = {};
    g_registries[worldId_ % kWorldSlots] = nullptr;
}

void ObjectRegistry::Register(Object& object) {
    if (!object.handle_.IsNull()) return;
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = &object;
    ++live_;
    object.handle_ = Handle{index, slots_[index].generation, worldId_};
    object.instanceId_ = nextInstanceId_++;
}

void ObjectRegistry::Unregister(Handle handle) {
    Slot& slot = slots_[handle.index];
    slot.object = nullptr;
    // Skip 0 on wrap-around so that a recycled slot never hands out the null generation.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
    --live_;
}

Object* ObjectRegistry::Resolve(Handle handle) {
    const ObjectRegistry* r = RegistryOf(handle.world);
    if (!r || handle.index == 0 || handle.index >= r->slots_.size()) return nullptr;
    const Slot& slot = r->slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace engine
