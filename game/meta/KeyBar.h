// Keys outside the chest panel: the on-screen key bar, which shows the keys held (one icon per
// key, up to GameData::kMaxKeys), and the key pickup on the track, which adds one to them.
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
    /// The key icons, in the order they fill; all hidden when the bar first runs, then the first
    /// GameData::Keys() of them are shown, and kept so as keys are taken and spent.
    std::vector<engine::Ref<engine::GameObject>> keys;

    /// Hides the bar after `delay` seconds (at once for 0 or less).
    void HideWithDelay(float delay);

    /// Icons shown now.
    int Shown() const { return shown_; }

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<KeyBar>& t);

private:
    engine::Routine HideLater(float delay);
    void Show(int held);

    int shown_ = 0;
};

/// A key on the track: the runner (a collider tagged "Player") entering its trigger takes it: one
/// key more is held (none beyond the bar's last slot), a chime plays and the key hides. It is
/// taken once.
class Key : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool taken_ = false;
};

}  // namespace game
