// WorldLocal<T>: a static of the game whose value lives in the current world, the way Time's do.
// The static object is only a key: each world starts from the initial value, and nothing one
// world wrote is seen by the next (tests build many worlds in one process, one after the other).
//
//   static engine::WorldLocal<bool> Pressed;          // declared in a class
//   engine::WorldLocal<bool> Foo::Pressed{false};     // defined with its initial value
//   if (Foo::Pressed) ...; Foo::Pressed = true;       // reads and writes the current world's value
//
// WorldLocal<Ref<T>> reads like the Ref it holds (get, ->, reset, bool). Needs a current world.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class WorldLocal {
public:
    constexpr WorldLocal() = default;
    constexpr explicit WorldLocal(T initial) : initial_(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    /// The current world's value, made from the initial one on its first use in that world.
    T& value() const {
        World& world = World::Current();
        if (cachedWorld_ != world.id()) {
            cached_ = &world.Local<T>(this, initial_);
            cachedWorld_ = world.id();
        }
        return *cached_;
    }
    operator T&() const { return value(); }
    WorldLocal& operator=(T v) {
        value() = std::move(v);
        return *this;
    }
    friend bool operator==(const WorldLocal& a, const T& b) { return a.value() == b; }

private:
    T initial_{};
    // The last world's slot; world ids are never reused, so a stale id never matches.
    mutable std::uint32_t cachedWorld_ = 0;
    mutable T* cached_ = nullptr;
};

template <class T>
class WorldLocal<Ref<T>> {
public:
    constexpr WorldLocal() = default;
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    Ref<T>& value() const { return slot_.value(); }
    operator Ref<T>&() const { return value(); }
    T* get() const { return value().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { value().reset(); }
    WorldLocal& operator=(Ref<T> r) {
        value() = r;
        return *this;
    }
    WorldLocal& operator=(T* target) { return *this = Ref<T>(target); }
    friend bool operator==(const WorldLocal& a, const T* b) { return a.get() == b; }
    friend bool operator==(const WorldLocal& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    struct Slot {
        Ref<T>& value() const {
            World& world = World::Current();
            if (cachedWorld_ != world.id()) {
                cached_ = &world.Local<Ref<T>>(this, Ref<T>{});
                cachedWorld_ = world.id();
            }
            return *cached_;
        }
        mutable std::uint32_t cachedWorld_ = 0;
        mutable Ref<T>* cached_ = nullptr;
    };
    Slot slot_;
};

}  // namespace engine
