// The benchmarks' busy level.
#include "bench/BusyLevel.h"

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"

namespace bench {
namespace {

// Keeps the camera behind the runner, as the follow camera does.
class Follow : public engine::Component {
public:
    // Tested on each late update, so a null reference leaves the camera where it last stood.
    engine::Ref<engine::GameObject> target;
    // The offset is in world axes, not the runner's own: with the runner at (0, 1, 20) the camera
    // goes to (0, 6.5, 13). Rotation is not written here, so the pitch given in BuildBusyLevel
    // stays.
    void LateUpdate() override {
        if (engine::GameObject* t = target.get())
            transform().SetPosition(t->transform().position() + glm::vec3(0.0f, 5.5f, -7.0f));
    }
};

// Returns the new renderer so that a caller can go on setting it up, as the items do with their
// radius.
engine::MeshRenderer& Mesh(engine::GameObject& o, engine::PrimitiveType type, glm::vec4 colour) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->mesh = type;
    r->SetColor("_Color", colour);
    return *r;
}

}  // namespace

// The body is kinematic, so the position is written straight to the transform. Past the end, z
// becomes exactly 0 and the overshoot is dropped; a lane of 400 at speed 9 takes about 44 s a lap.
void BusyRunner::FixedUpdate() {
    glm::vec3 p = transform().position();
    p.z += speed * engine::Time::fixedDeltaTime();
    if (p.z > laneLength) p.z = 0.0f;
    transform().SetPosition(p);
}

// The count is not reset when the lane starts over, so items add to it again on later laps; a
// benchmark takes the difference between two readings.
void BusyRunner::OnTriggerEnter(engine::Collider&) { ++touched; }

BusyRunner& BuildBusyLevel(engine::World& world, const BusySize& size) {
    // The 20 here must agree with the ground pieces' spacing and z scale below: 20 segments give a
    // lane of 400.
    const float length = 20.0f * static_cast<float>(size.segments);
    // A fixed seed places the decoration identically on every build of the same size, which keeps
    // runs comparable.
    engine::RandomGenerator random;
    random.Seed(7);

    for (int i = 0; i < size.segments; ++i) {
        engine::GameObject* piece = world.CreateObject("Segment " + std::to_string(i));
        // Piece i is centred in its stretch, so for a unit box it covers z from 20i to 20i + 20,
        // with its top at y = 0.
        piece->transform().SetPosition({0.0f, -0.25f, 10.0f + 20.0f * static_cast<float>(i)});
        piece->transform().SetLocalScale({6.0f, 0.5f, 20.0f});
        piece->AddComponent<engine::BoxCollider>();
        Mesh(*piece, engine::PrimitiveType::Box, {0.8f, 0.82f, 0.86f, 1.0f});
    }

    engine::GameObject* runner = world.CreateObject("Runner");
    runner->transform().SetPosition({0.0f, 1.0f, 0.0f});
    runner->AddComponent<engine::CapsuleCollider>();
    runner->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Mesh(*runner, engine::PrimitiveType::Capsule, {0.95f, 0.5f, 0.6f, 1.0f});
    BusyRunner* run = runner->AddComponent<BusyRunner>();
    // Replaces the default of 400, so that the runner turns back where this level's ground ends.
    run->laneLength = length;

    for (int i = 0; i < size.items; ++i) {
        engine::GameObject* item = world.CreateObject("Item " + std::to_string(i));
        // Remainders 0, 1 and 2 give the lanes x = -1.5, 0 and 1.5.
        const float x = -1.5f + 1.5f * static_cast<float>(i % 3);
        // Each item sits in the middle of an equal slice of the lane: 300 items on 400 stand at
        // about 0.67, 2.0 and so on up to 399.33.
        item->transform().SetPosition({x, 1.0f, length * (static_cast<float>(i) + 0.5f) / static_cast<float>(size.items)});
        auto* trigger = item->AddComponent<engine::BoxCollider>();
        trigger->SetTrigger(true);
        Mesh(*item, engine::PrimitiveType::Sphere, i % 2 ? glm::vec4(0.9f, 0.3f, 0.25f, 1) : glm::vec4(0.25f, 0.8f, 0.35f, 1))
            .radius = 0.4f;
        // Items bob and turn, as pickables on a track do.
        engine::Tweens::DoLocalMoveY(*item, 1.4f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
    }

    for (int i = 0; i < size.decor; ++i) {
        engine::GameObject* d = world.CreateObject("Decor " + std::to_string(i));
        const float side = i % 2 ? 1.0f : -1.0f;
        // At least 4 from the centre line keeps the pivot off the ground, which reaches 3 to
        // either side.
        d->transform().SetPosition({side * random.Range(4.0f, 12.0f), random.Range(0.0f, 3.0f), random.Range(0.0f, length)});
        Mesh(*d, i % 3 ? engine::PrimitiveType::Cone : engine::PrimitiveType::Cylinder, {0.3f, 0.6f, 0.3f, 1.0f});
        engine::Tweens::DoRotate(*d, {0.0f, 360.0f, 0.0f}, 4.0f, engine::RotateMode::FastBeyond360).SetLoops(-1);
        engine::Tweens::DoScale(*d, 1.3f, 1.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }

    for (int i = 0; i < size.effects; ++i) {
        engine::GameObject* fx = world.CreateObject("Effect " + std::to_string(i));
        // Parented to the runner, so the effects travel with it and stay near the camera.
        fx->transform().SetParent(&runner->transform(), false);
        auto* particles = fx->AddComponent<engine::ParticleSystem>();
        particles->preset = i % 2 ? engine::ParticlePreset::Hearts : engine::ParticlePreset::Confetti;
        particles->loop = true;
        particles->Play();
    }

    engine::GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Follow>()->target = engine::Ref<engine::GameObject>(runner);
    engine::GameObject* light = world.CreateObject("Light");
    light->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    light->AddComponent<engine::Light>();

    engine::GameObject* canvas = world.CreateObject("HUD");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < size.hudTexts; ++i) {
        engine::GameObject* panel = world.CreateObject("Panel " + std::to_string(i));
        panel->transform().SetParent(&canvas->transform(), false);
        auto* rect = panel->AddComponent<engine::RectNode>();
        // Panels step down by 150 and are 120 high, which leaves gaps of 30.
        rect->anchoredPosition = {0.0f, 800.0f - 150.0f * static_cast<float>(i)};
        rect->sizeDelta = {600.0f, 120.0f};
        panel->AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.15f, 0.5f};
        engine::GameObject* label = world.CreateObject("Label");
        label->transform().SetParent(&panel->transform(), false);
        label->AddComponent<engine::RectNode>()->sizeDelta = {600.0f, 120.0f};
        label->AddComponent<engine::Text>()->text = "Coins " + std::to_string(1200 + i);
    }
    // The component belongs to the world, so the reference must not be used after the world is
    // gone.
    return *run;
}

}  // namespace bench
