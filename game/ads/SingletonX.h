// Singletons that live in scenes: the instance is found in the loaded scenes on first use, and
// the persistent ones (ads, sound, particles) keep their first copy for the whole run while any
// copy a later scene brings destroys itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

namespace game {

/// Creation of a singleton that survives scene loads. The first copy becomes `instance` and its
/// root moves to the persistent scene; a later copy destroys its object (at the end of the
/// frame) and gets false, so that it does nothing more.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        if (!self.gameObject().isPendingDestroy()) engine::Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    engine::DontDestroyOnLoad(&self.transform().root()->gameObject());
    return true;
}

/// Base of scene singletons reached as `T::Instance()`.
template <class T>
class SingletonX : public engine::Component {
public:
    /// The stored instance; when none is stored, the first active T in the loaded scenes, which
    /// is stored from then on. Null when there is none.
    static T* Instance() {
        if (!engine::World::HasCurrent()) return nullptr;
        if (T* stored = instance_.get()) return stored;
        for (engine::GameObject* object : engine::World::Current().objects()) {
            if (!object->activeInHierarchy() || object->isPendingDestroy()) continue;
            if (T* found = object->GetComponent<T>()) {
                instance_ = found;
                return found;
            }
        }
        return nullptr;
    }

protected:
    /// Keeps this copy for the run, or destroys it when another one is the instance already.
    bool ClaimInstance() { return ClaimPersistentInstance(instance_.value(), static_cast<T&>(*this)); }
    /// Forgets this copy if it is the stored instance.
    void ReleaseInstance() {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    inline static engine::WorldLocal<engine::Ref<T>> instance_;
};

}  // namespace game
