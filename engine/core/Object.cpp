// Slot table behind Ref handles.
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Maps handles to live objects through a table of reusable slots. An Object takes a slot when
// constructed and returns it when destroyed, which advances the slot's generation and so cuts off
// old handles. Instance ids come from a separate counter and are not recycled.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that index 0 never resolves
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::uint64_t nextInstanceId = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : handle_(ObjectRegistry::Register(this)), instanceId_(TheRegistry().nextInstanceId++) {}

// Runs after the derived destructor, so the handle still resolves during ~GameObject.
Object::~Object() { ObjectRegistry::Unregister(handle_); }

Handle ObjectRegistry::Register(Object* object) {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.free.empty()) {
        // The slot freed last is reused first, with the generation Unregister left in it.
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = object;
    ++r.live;
    return Handle{index, r.slots[index].generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[handle.index];
    slot.object = nullptr;
    // Skip 0 on wrap-around so that a recycled slot never hands out the null generation.
    if (++slot.generation == 0) slot.generation = 1;
    r.free.push_back(handle.index);
    --r.live;
}

Object* ObjectRegistry::Resolve(Handle handle) {
    const Registry& r = TheRegistry();
    if (handle.index == 0 || handle.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[handle.index];
    // If slot 5 is freed at generation 1, its next object gets {5, 2}, and the old {5, 1} reads as
    // null.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() { return TheRegistry().live; }

}  // namespace engine
