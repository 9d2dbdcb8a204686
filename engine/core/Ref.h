// Ref<T>: a weak handle to an object or component. It reads as null once its target is deleted,
// so components may keep Refs to each other across frames; raw pointers live for one call only.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::derived_from<U, T>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    /// The target, or nullptr once it has been deleted. Valid until the next destroy.
    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    /// A Ref of a derived type when the target is one, else null.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(ObjectRegistry::Resolve(handle_))));
    }

    /// Same target, alive or not; agrees with the hash below, so Refs to deleted objects stay
    /// apart in sets and maps.
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    Handle handle_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        const engine::Handle h = r.handle();
        return std::hash<std::uint64_t>{}(((std::uint64_t(h.index) << 32) | h.generation) ^ (std::uint64_t(h.world) << 48));
    }
};
