// Base of everything a Ref can point to (objects and components), and the registry that turns
// handles into live pointers. A handle is an index plus a generation: once the object is deleted,
// its slot's generation moves on and every old handle reads as null.
#pragma once

#include <cstdint>

namespace engine {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is the null handle.

    bool IsNull() const { return generation == 0; }
    friend bool operator==(Handle, Handle) = default;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    /// Grows with every object made in this process: creation order, used for deterministic sorting.
    std::uint64_t instanceId() const { return instanceId_; }

protected:
    Object();

private:
    Handle handle_;
    std::uint64_t instanceId_;
};

/// Resolves handles to live objects. Main thread only.
class ObjectRegistry {
public:
    /// The object behind `handle`, or nullptr once it has been deleted.
    static Object* Resolve(Handle handle);
    /// Number of live objects, for leak checks in tests and benchmarks.
    static std::size_t LiveCount();

private:
    friend class Object;
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
};

}  // namespace engine
