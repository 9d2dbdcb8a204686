// The workings the gem line and the crown line share, written once over the item type: joining
// with the pulse wave, the follow step, losing the front item with its shrink, the palette draw
// and the shrink from the front. `Item` is the item component (GemProperties, CrownProperties)
// with an `initObjSize`.
#pragma once

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Maths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/StackScene.h"

namespace game::stack {

/// Gap along the track between an item and the one it follows, in world units.
inline constexpr float kSpacing = 1.25f;

/// Shrinks `object` from `scale` to nothing over 1/3 s, one step a frame starting now, then
/// hides it with a short buzz.
engine::Routine ShrinkAndHide(engine::Ref<engine::GameObject> object, glm::vec3 scale);
/// A palette index in 0..count-1, drawn once more when it repeats `last`.
int DrawColor(int count, int last);
/// Detaches the debris, shows it and lets it go after `minSeconds`..`maxSeconds`; entries
/// destroyed earlier are skipped.
void ReleaseDebris(const std::vector<engine::Ref<engine::GameObject>>& debris, float minSeconds, float maxSeconds);
/// Shows one of `backdrops`, drawn uniformly, and hides the others.
void ShowOneOf(const std::vector<engine::Ref<engine::GameObject>>& backdrops);
/// One full turn about the vertical axis over 1 s.
void Spin(engine::GameObject& object);
/// Swells from `rest` by `size` and back, eased by the runner's curve, over 0.5 s.
void Pulse(engine::GameObject& object, const glm::vec3& rest, float size);

/// Seconds an obstacle stays off after it cost an item.
inline constexpr float kHurdleRest = 1.0f;
/// Switches `trigger` off and, from `owner`, on again after kHurdleRest: one loss a second.
void RestTrigger(engine::Component& owner, const engine::Ref<engine::Collider>& trigger);
/// A used gate goes: its first child when `childOnly` and it has one, else the whole object.
void HideUsed(engine::GameObject& gate, bool childOnly);

/// `node` joins `list` at the front: the "Player" tag, a frozen rigid body so its trigger reports
/// the gates it is moved through, its own `Pickable` off, under `things`; then the pulse from it
/// back to `main`, the buzz and the pick sound.
template <class Pickable, class Item>
void Join(engine::GameObject& node, Item& item, std::vector<engine::Ref<Item>>& list, Item* main,
          engine::GameObject* things) {
    node.SetTag("Player");
    engine::Rigidbody* body = node.GetComponent<engine::Rigidbody>();
    if (!body) body = node.AddComponent<engine::Rigidbody>();
    body->constraints = engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY;
    if (Pickable* pickable = node.GetComponent<Pickable>()) pickable->SetEnabled(false);
    if (things) node.transform().SetParent(&things->transform(), true);
    list.emplace_back(&item);

    // The pulse starts at the new front item and runs back along the line to the carried one.
    const engine::Curve& ease = PulseCurve();
    const int length = static_cast<int>(list.size());
    const auto pulse = [&ease](Item& entry, float delay) {
        engine::Tweens::DoScale(entry.gameObject(), entry.initObjSize + glm::vec3(0.75f), 1.0f / 3.0f)
            .From(entry.initObjSize)
            .SetDelay(delay)
            .SetEase(ease);
    };
    for (int i = length - 1; i >= 0; --i)
        if (Item* entry = list[i].get()) pulse(*entry, static_cast<float>(length - 1 - i) * 0.1f);
    if (main) pulse(*main, static_cast<float>(length) * 0.1f);

    VibrateBetween(25, 34);
    PlaySound(SoundType::Pick1, 1.0f);

    std::vector<engine::Ref<Item>> unique;
    for (const engine::Ref<Item>& entry : list)
        if (std::find(unique.begin(), unique.end(), entry) == unique.end()) unique.push_back(entry);
    list = std::move(unique);
}

/// The follow step: each item snaps 1.25 ahead of the one before it (the first ahead of `main`),
/// lagging only sideways, with x kept on the track. Returns the last node followed.
template <class Item>
engine::GameObject* Follow(const Item& main, const std::vector<engine::Ref<Item>>& list, glm::vec3& velocity,
                           glm::vec3& desirePos, float maxDistance, float dt) {
    const float ramp = RampWidth();
    const engine::Transform* followed = &main.transform();
    for (const engine::Ref<Item>& entry : list) {
        Item* item = entry.get();
        if (!item) continue;
        const glm::vec3 ahead = followed->position();
        const glm::vec3 at = item->transform().position();
        desirePos = glm::vec3(std::clamp(ahead.x, -ramp, ramp), at.y, ahead.z + kSpacing);
        float x = engine::SmoothDamp(at, desirePos, velocity, 2.0f * dt, dt).x;
        if (maxDistance > 0.0f) x = std::clamp(x, ahead.x - maxDistance, ahead.x + maxDistance);
        item->transform().SetPosition({x, desirePos.y, desirePos.z});
        followed = &item->transform();
    }
    return &followed->gameObject();
}

/// Takes the front item off `list` because `node` hit something: none for an empty line or for
/// the carried item. A listed item that entered goes under `things`; her own body stays put.
template <class Item>
engine::Ref<Item> TakeFront(std::vector<engine::Ref<Item>>& list, const Item* main, engine::GameObject* things,
                            engine::GameObject* node) {
    // Items destroyed by other means leave empty entries; the front is the last live one.
    while (!list.empty() && !list.back()) list.pop_back();
    if (list.empty()) return {};
    if (main && node == &main->gameObject()) return {};
    Item* entering = node ? node->GetComponent<Item>() : nullptr;
    const bool listed = entering && std::find(list.begin(), list.end(), engine::Ref<Item>(entering)) != list.end();
    if (listed && things) node->transform().SetParent(&things->transform(), true);
    engine::Ref<Item> front = list.back();
    list.pop_back();
    return front;
}

/// One more shrink from the front: true, holding the runner, once every item has gone.
template <class Item>
bool CollectNext(const std::vector<engine::Ref<Item>>& list, int& collected) {
    ++collected;
    const int count = static_cast<int>(list.size());
    if (collected > count) {
        HoldRunner();
        return true;
    }
    if (Item* item = list[count - collected].get()) engine::Tweens::DoScale(item->gameObject(), glm::vec3(0.0f), 0.2f);
    return false;
}

}  // namespace game::stack
