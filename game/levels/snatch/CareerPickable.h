// A career item on the track and the marker that places it. Once a career is chosen, the items
// of that career are marked good (green outline, positive icon) and every other career's bad
// (red outline, negative icon); picking one moves the meter by +0.1 or -0.1. An item picked
// before the choice, or enabled less than 1 s before it, counts as bad.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/levels/snatch/CareerData.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class IconHolder;

class CareerPickable : public engine::Component {
public:
    /// The meter's change for a pick: up when the item is of the chosen career, else down.
    static constexpr float kPickValue = 0.1f;
    /// Seconds after enabling before the item listens for the choice.
    static constexpr float kListenDelay = 1.0f;

    CareerType type = CareerType::Football;
    /// The outline material, shared: every item that uses it shows the same outline.
    engine::MaterialRef mat;
    /// Outline width in world units once the item is marked. 0.027 by default.
    float outlineVal = 0.027f;
    /// The good or bad icon above the item; hidden until the item is marked.
    engine::Ref<IconHolder> iconHolder;
    engine::Ref<engine::GameObject> GoodVisual;
    engine::Ref<engine::GameObject> BadVisual;
    /// True while the item belongs to the chosen career.
    bool isSelected = false;

    void OnSelected();
    void OnUnSelected();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<CareerPickable>& t);

private:
    void ChangeOutline(const glm::vec4& c);
    void PickMe();
    void AssignDelegate();
    void DismissDelegate();
    void Delay(float t, std::function<void()> action);

    // The CareerData whose entries it listens to, and per entry index its two tokens.
    engine::Ref<CareerData> careers_;
    struct Listening {
        std::size_t entry;
        engine::Event<>::Token select;
        engine::Event<>::Token unselect;
    };
    std::vector<Listening> listening_;
};

class CareerSpawner : public engine::Component {
public:
    /// The career whose item it places.
    CareerType type = CareerType::Football;

    /// Removes the copy made before, at once, then copies the item of every entry of `type`.
    void Spawn();
    /// Removes the copy made last, at once.
    void Destroy();
    engine::GameObject* spawned() const { return spawned_.get(); }

    void Start() override;

    static void Reflect(engine::TypeBuilder<CareerSpawner>& t);

private:
    engine::Ref<engine::GameObject> spawned_;
};

}  // namespace game
