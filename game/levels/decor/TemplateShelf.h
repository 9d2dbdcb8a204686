// Copies of the templates a decor component makes things from during the run. The runtime drops
// its cached templates when it reclaims memory (at the start of the run and at the finish line),
// and a reference to a dropped template reads null; a copy kept on a hidden shelf under the
// component lives as long as its scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game::decor {

/// Points `original` at a copy of its object kept on `owner`'s shelf; nothing when it is null.
void Keep(engine::Component& owner, engine::Ref<engine::GameObject>& original);

/// The same for a reference to a component of a template: the copy's matching component.
template <class T>
void Keep(engine::Component& owner, engine::Ref<T>& original) {
    T* component = original.get();
    if (!component) return;
    engine::Ref<engine::GameObject> object = &component->gameObject();
    Keep(owner, object);
    original = object ? object->GetComponent<T>() : nullptr;
}

}  // namespace game::decor
