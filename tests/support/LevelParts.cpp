// The shared level parts.
#include "tests/support/LevelParts.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/AdsManager.h"

namespace game::testing {

// Builds the pieces of a small runner level in code: some builders create objects in the test's
// world, while others attach a child or an animator to an object the caller already has. The
// builders set layers by number, 8 for the ground and 9 for the body, and NameRunnerLayers gives
// those numbers their names, so a test whose code looks layers up by name must call it too.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, bool active) {
    engine::GameObject* o = parent->world().CreateObject(name, parent->scene());
    o->transform().SetParent(&parent->transform(), false);
    o->SetActive(active);
    return o;
}

RunServices MakeRunServices(engine::testing::TestWorld& tw, std::vector<SoundClass> sounds,
                            const std::vector<EffectTemplate>& effects) {
    engine::World& world = tw.world();
    engine::GameObject* services = tw.Create("Services");
    // Kept inactive while it is built, so that no manager wakes before its table is filled.
    services->SetActive(false);
    RunServices made;
    made.sound = services->AddComponent<SoundManager>();
    made.sound->soundData = std::move(sounds);
    made.effects = services->AddComponent<ParticleManager>();
    for (const EffectTemplate& effect : effects) {
        // The original goes into the template scene, apart from the level's own objects, and the
        // manager's entry points to it.
        engine::GameObject* original = world.CreateObject(effect.name, &world.scenes().templateScene());
        original->AddComponent<engine::ParticleSystem>();
        made.effects->particleData.push_back({effect.type, original, nullptr});
    }
    services->AddComponent<AdsManager>();
    services->SetActive(true);
    return made;
}

void NameRunnerLayers(engine::World& world) {
    world.layers().SetName(8, "Ground");
    world.layers().SetName(9, "Player");
}

engine::GameObject* MakeRunnerGround(engine::testing::TestWorld& tw, float top) {
    engine::GameObject* o = tw.Create("Ground");
    o->SetLayer(8);
    // The box is 1 high and centred on its object, so the centre sits half a unit below `top`.
    // Along z it spans -50 to 350, which leaves ground behind a runner starting at 0.
    o->transform().SetPosition({0.0f, top - 0.5f, 150.0f});
    o->AddComponent<engine::BoxCollider>()->SetSize({8.0f, 1.0f, 400.0f});
    return o;
}

engine::GameObject* MakeRunnerBody(engine::testing::TestWorld& tw, glm::vec3 at) {
    engine::GameObject* body = tw.Create("Player");
    body->SetLayer(9);
    body->SetTag("Player");
    body->transform().SetPosition(at);
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    // Half of the 1.7 height, which puts the capsule's bottom at the body's origin: placed at y 0,
    // she stands on a ground whose top is 0.
    capsule->SetCenter({0.0f, 0.85f, 0.0f});
    capsule->SetHeight(1.7f);
    capsule->SetRadius(0.3f);
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return body;
}

engine::Animator* MakeRunnerAnimator(engine::GameObject* on, std::initializer_list<const char*> moreTriggers) {
    using engine::AnimParameterKind;
    auto* a = on->AddComponent<engine::Animator>();
    for (const char* trigger : {"Idle", "Walk", "Run", "Falling", "Stumble", "Crawl"})
        a->parameters.push_back({trigger, AnimParameterKind::Trigger});
    for (const char* trigger : moreTriggers) a->parameters.push_back({trigger, AnimParameterKind::Trigger});
    a->parameters.push_back({"val", AnimParameterKind::Float});
    // Just two states exist. The other triggers are declared so that code can set them, but no
    // transition answers them.
    a->states = {{"Idle", 1.0f, true}, {"Falling", 1.0f, false}};
    a->transitions.push_back({"", "Falling", {{"Falling", engine::AnimConditionMode::If}}});
    a->transitions.push_back({"Falling", "Idle", {}, 1.0f});
    return a;
}

}  // namespace game::testing
