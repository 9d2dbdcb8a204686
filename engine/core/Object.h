// Base of everything a Ref can point to (objects and components), and the registry that turns
// handles into live pointers. A handle is an index plus a generation in one world's slot table,
// and names that world: once the object is deleted, or its world is gone, every old handle reads
// as null, and a handle of one world never finds an object of another.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is the null handle.
    std::uint32_t world = 0;       ///< the id of the world the object lives in; 0 with the null handle

    bool IsNull() const { return generation == 0; }
    friend bool operator==(Handle, Handle) = default;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Null until the object joins its world (GameObjects when made, components when added).
    Handle handle() const { return handle_; }
    /// Grows with every object that joins this world: creation order, used for deterministic sorting.
    std::uint64_t instanceId() const { return instanceId_; }

protected:
    Object() = default;

private:
    friend class ObjectRegistry;
    Handle handle_;
    std::uint64_t instanceId_ = 0;
};

/// One world's slot table. Main thread only.
class ObjectRegistry {
public:
    /// Takes a world id that no live registry holds.
    ObjectRegistry();
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    /// The object behind `handle`, or nullptr once it (or its world) has been deleted.
    static Object* Resolve(Handle handle);

    std::uint32_t worldId() const { return worldId_; }
    /// Number of live objects, for leak checks in tests and benchmarks.
    std::size_t LiveCount() const { return live_; }

    /// Gives `object` its handle and instance id in this world.
    void Register(Object& object);

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    void Unregister(Handle handle);

    std::uint32_t worldId_ = 0;
    std::vector<Slot> slots_{Slot{}};  // slot 0 stays empty so that index 0 never resolves
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::uint64_t nextInstanceId_ = 1;
};

}  // namespace engine
