// The gem line: joining, the follow step, losing the front gem and the gate effects.
#include "game/levels/stack/GemReference.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/levels/stack/StackScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {

// The critically damped spring of common engines, with no speed limit and no overshoot.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float u = omega * dt;
    const float k = 1.0f / (1.0f + u + 0.48f * u * u + 0.235f * u * u * u);
    const glm::vec3 c = current - target;
    const glm::vec3 temp = (velocity + omega * c) * dt;
    velocity = (velocity - omega * temp) * k;
    glm::vec3 result = target + (c + temp) * k;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

}  // namespace

GemProperties* GemReference::GemOf(engine::GameObject* object) const {
    return object ? object->GetComponent<GemProperties>() : nullptr;
}

void GemReference::IncreaseMold(engine::GameObject* NewRing) {
    GemProperties* gem = GemOf(NewRing);
    if (!gem) return;  // only gems make a line
    NewRing->SetTag("Player");
    // The body only lets the gem's trigger report the gates it is moved through.
    engine::Rigidbody* body = NewRing->GetComponent<engine::Rigidbody>();
    if (!body) body = NewRing->AddComponent<engine::Rigidbody>();
    body->constraints = engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY;
    if (Pickable_Gem* pickable = NewRing->GetComponent<Pickable_Gem>()) pickable->SetEnabled(false);
    if (engine::GameObject* container = Things.get()) NewRing->transform().SetParent(&container->transform(), true);
    AllObjsToFollow.emplace_back(gem);

    // The pulse starts at the new front gem and runs back along the line to the carried one.
    const engine::Curve& ease = stack::PulseCurve();
    const int length = static_cast<int>(AllObjsToFollow.size());
    const auto pulse = [&ease](GemProperties& item, float delay) {
        engine::Tweens::DoScale(item.gameObject(), item.initObjSize + glm::vec3(0.75f), 1.0f / 3.0f)
            .From(item.initObjSize)
            .SetDelay(delay)
            .SetEase(ease);
    };
    for (int i = length - 1; i >= 0; --i)
        if (GemProperties* item = AllObjsToFollow[i].get()) pulse(*item, static_cast<float>(length - 1 - i) * 0.1f);
    if (GemProperties* main = MainObj.get()) pulse(*main, static_cast<float>(length) * 0.1f);

    stack::VibrateBetween(25, 34);
    stack::PlaySound(SoundType::Pick1, 1.0f);

    std::vector<engine::Ref<GemProperties>> unique;
    for (const engine::Ref<GemProperties>& entry : AllObjsToFollow)
        if (std::find(unique.begin(), unique.end(), entry) == unique.end()) unique.push_back(entry);
    AllObjsToFollow = std::move(unique);
}

void GemReference::LerpMethod() {
    const GemProperties* main = MainObj.get();
    if (!main) return;
    const float dt = engine::Time::deltaTime();
    const float ramp = stack::RampWidth();
    const engine::Transform* followed = &main->transform();
    for (const engine::Ref<GemProperties>& entry : AllObjsToFollow) {
        GemProperties* item = entry.get();
        if (!item) continue;
        const glm::vec3 ahead = followed->position();
        const glm::vec3 at = item->transform().position();
        desirePos = glm::vec3(std::clamp(ahead.x, -ramp, ramp), at.y, ahead.z + kSpacing);
        float x = SmoothDamp(at, desirePos, velocity, 2.0f * dt, dt).x;
        if (maxDistance > 0.0f) x = std::clamp(x, ahead.x - maxDistance, ahead.x + maxDistance);
        item->transform().SetPosition({x, desirePos.y, desirePos.z});
        followed = &item->transform();
    }
    ObjtoFollow = followed == &main->transform() ? &main->gameObject() : &followed->gameObject();
}

bool GemReference::KillMold(engine::GameObject* NewRing, bool canKill) {
    // Gems destroyed by other means leave empty entries; the front is the last live one.
    while (!AllObjsToFollow.empty() && !AllObjsToFollow.back()) AllObjsToFollow.pop_back();
    if (AllObjsToFollow.empty()) return false;
    if (const GemProperties* main = MainObj.get(); main && NewRing == &main->gameObject()) return false;
    // Only gems of the line go under the container: her own body stays where it is.
    GemProperties* entering = GemOf(NewRing);
    const bool listed = entering && std::find(AllObjsToFollow.begin(), AllObjsToFollow.end(),
                                              engine::Ref<GemProperties>(entering)) != AllObjsToFollow.end();
    if (listed && Things) NewRing->transform().SetParent(&Things->transform(), true);
    engine::Ref<GemProperties> front = AllObjsToFollow.back();
    AllObjsToFollow.pop_back();
    if (canKill) StartRoutine(KillGem(front));
    return true;
}

engine::Routine GemReference::KillGem(engine::Ref<GemProperties> gem) {
    if (!gem) co_return;
    engine::Ref<engine::GameObject> object = &gem->gameObject();
    // A pulse still running would grow it back.
    engine::Tweens::KillTweensOf(*object);
    const glm::vec3 scale = object->transform().localScale();
    gem->activeBroken_Gem();
    stack::Vibrate(20);
    stack::PlaySound(SoundType::Curse1, 0.5f);
    float t = 0.0f;
    while (t < 1.0f) {
        t += 3.0f * engine::Time::deltaTime();
        if (!object) co_return;
        object->transform().SetLocalScale(scale * (1.0f - std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }
    if (!object) co_return;
    stack::Vibrate(30);
    object->SetActive(false);
}

bool GemReference::Crush(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return false;
    stack::VibrateBetween(40, 49);
    return gem->Crush();
}

void GemReference::Diamond_Shape(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->Diamond_Shape();
}

void GemReference::ChangeColor(engine::GameObject* RingObj, const glm::vec4& clr) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->changeColor(clr);
}

void GemReference::Shine(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->Shine();
}

void GemReference::RandomColor(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem || RandomColors.empty()) return;
    stack::VibrateBetween(25, 34);
    const int count = static_cast<int>(RandomColors.size());
    selectedColor = engine::Random::Range(0, count);
    if (selectedColor == lastColor) selectedColor = engine::Random::Range(0, count);
    gem->changeColor(RandomColors[selectedColor]);
    lastColor = selectedColor;
}

void GemReference::Setup() {
    if (engine::GameObject* container = Things.get()) container->SetActive(true);
}

bool GemReference::CollectItems() {
    ++collected;
    const int count = static_cast<int>(AllObjsToFollow.size());
    if (collected > count) {
        if (PlayerMovement* runner = stack::Runner()) runner->TempStop = true;
        return true;
    }
    if (GemProperties* item = AllObjsToFollow[count - collected].get())
        engine::Tweens::DoScale(item->gameObject(), glm::vec3(0.0f), 0.2f);
    return false;
}

void GemReference::Reflect(engine::TypeBuilder<GemReference>& t) {
    t.Field("MainObj", &GemReference::MainObj)
        .Field("maxDistance", &GemReference::maxDistance)
        .Field("Things", &GemReference::Things)
        .Field("RandomColors", &GemReference::RandomColors)
        .Field("AllObjsToFollow", &GemReference::AllObjsToFollow)
        .Field("velocity", &GemReference::velocity)
        .Field("lastColor", &GemReference::lastColor)
        .Field("selectedColor", &GemReference::selectedColor)
        .Field("collected", &GemReference::collected)
        .Field("ObjtoFollow", &GemReference::ObjtoFollow)
        .Field("desirePos", &GemReference::desirePos)
        .Method("Setup", &GemReference::Setup)
        .Method("CollectItems", &GemReference::CollectNext);
}

}  // namespace game
