// Keys outside the chest panel: the on-screen key bar, and the key pickup on the track, which
// only disappears when the runner takes it (track keys are not counted towards the chest room).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class KeyBar : public engine::Component {
public:
    /// The key icons; all hidden when the bar first runs.
    std::vector<engine::Ref<engine::GameObject>> keys;

    /// Hides the bar after `delay` seconds (at once for 0 or less).
    void HideWithDelay(float delay);

    void Start() override;

    static void Reflect(engine::TypeBuilder<KeyBar>& t);

private:
    engine::Routine HideLater(float delay);
};

/// A key on the track: the runner (a collider tagged "Player") entering its trigger hides it.
class Key : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
