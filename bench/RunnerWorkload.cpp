// The runner workload's objects and their per-frame work.
#include "bench/RunnerWorkload.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Maths.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace bench {
namespace {

constexpr int kGroundLayer = 8;
constexpr float kRunnerSpeed = 10.0f;  // m/s along z
constexpr float kSway = 1.5f;          // m, x = kSway * sin(t)
// Boxes are built with twice this as their edge, 0.5 m, and rest with their centre this far above
// the ground.
constexpr float kHalfBox = 0.25f;      // the runner's and the followers' half edge
constexpr float kSpacing = 1.25f;      // a follower's lead along z
constexpr float kFollowTime = 0.1f;    // s, sideways smoothing of a follower
constexpr float kTriggerGap = 2.5f;
constexpr float kGroundPiece = 20.0f;

// Weaves forward on the physics clock and keeps its feet on the ground it finds below.
class WorkloadRunner : public engine::Component {
public:
    RunnerWorkloadCounts* counts = nullptr;

    // The ray starts 1 m above the runner's centre and its mask, 1 << 8, lets only ground pieces
    // answer, so triggers, followers and the runner's own box cannot be hit. The ground's top is
    // at y = 0, which puts the centre at 0.25. On a miss the height stays as it was.
    void FixedUpdate() override {
        engine::Transform& t = transform();
        glm::vec3 p = t.position();
        p.z += kRunnerSpeed * engine::Time::fixedDeltaTime();
        // Taken from the clock rather than added up, so x stays within 1.5 m of the centre however
        // long the run.
        p.x = kSway * std::sin(engine::Time::fixedTime());
        engine::RaycastHit hit;
        ++counts->rays;
        if (engine::Physics::Raycast(p + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f},
                                     std::numeric_limits<float>::infinity(), 1u << kGroundLayer, hit))
            p.y = hit.point.y + kHalfBox;
        else
            ++counts->rayMisses;
        t.SetPosition(p);
    }
};

// Moves the line every frame: each box a step ahead of the one before, lagging sideways.
class FollowerLine : public engine::Component {
public:
    engine::Ref<engine::GameObject> runner;
    std::vector<engine::Ref<engine::GameObject>> boxes;

    // Goes front to back in one pass: each box reads the position its leader was given just
    // before, so box i ends at the runner's z + 1.25 * (i + 1). A box that is gone is skipped and
    // the next one follows the last live leader, closing the gap.
    void Update() override {
        const float dt = engine::Time::deltaTime();
        const engine::GameObject* lead = runner.get();
        for (std::size_t i = 0; i < boxes.size() && lead; ++i) {
            engine::GameObject* box = boxes[i].get();
            if (!box) continue;
            const glm::vec3 ahead = lead->transform().position();
            glm::vec3 p = box->transform().position();
            p.x = engine::SmoothDamp(p.x, ahead.x, velocities[i], kFollowTime, dt);
            p.y = ahead.y;
            p.z = ahead.z + kSpacing;
            box->transform().SetPosition(p);
            lead = box;
        }
    }

    // SmoothDamp's speed for each box, carried from frame to frame. Runs parallel to boxes and
    // must be as long.
    std::vector<float> velocities;
};

// Counts what enters and gives the trigger's child a short pop.
class PopTrigger : public engine::Component {
public:
    RunnerWorkloadCounts* counts = nullptr;
    engine::Ref<engine::GameObject> pop;

    // Followers are 1.25 m apart at 10 m/s, so they can arrive 0.125 s apart, while an earlier 0.3
    // s pop still runs. Starting from 1 keeps the scale from building up over repeated entries.
    void OnTriggerEnter(engine::Collider&) override {
        ++counts->entries;
        if (engine::GameObject* child = pop.get())
            engine::Tweens::DoScale(*child, 1.5f, 0.3f).From(1.0f).SetEase(engine::Ease::OutQuad);
    }
    void OnTriggerExit(engine::Collider&) override { ++counts->exits; }
};

engine::GameObject& Box(engine::World& world, std::string name, glm::vec3 position, glm::vec3 size) {
    engine::GameObject* o = world.CreateObject(std::move(name));
    o->transform().SetPosition(position);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return *o;
}

}  // namespace

void BuildRunnerWorkload(engine::World& world, const RunnerWorkloadSize& size, RunnerWorkloadCounts& counts) {
    world.layers().SetName(kGroundLayer, "Ground");
    // The ground must outlast both the triggers and the foremost follower. With the default sizes
    // lane is 10 + 2.5 * 400 = 1010 and reach is 1000 + 1.25 * 50 = 1062.5, so length is 1102.5
    // with the margin.
    const float lane = 10.0f + kTriggerGap * static_cast<float>(size.triggers);
    const float reach = kRunnerSpeed * kRunnerWorkloadFrames / 60.0f + kSpacing * static_cast<float>(size.followers);
    const float length = std::max(lane, reach) + 2.0f * kGroundPiece;
    for (float z = -kGroundPiece; z < length; z += kGroundPiece) {
        engine::GameObject& piece =
            Box(world, "Ground", {0.0f, -0.25f, z + 0.5f * kGroundPiece}, {6.0f, 0.5f, kGroundPiece});
        piece.SetLayer(kGroundLayer);
    }

    for (int i = 0; i < size.triggers; ++i) {
        // A trigger is 2 m wide, so the left ones span x from -2.2 to -0.2 and the right ones 0.2
        // to 2.2. A box swaying across the lane therefore enters some and passes others by.
        const float x = i % 2 ? 1.2f : -1.2f;
        engine::GameObject& trigger =
            Box(world, "Trigger " + std::to_string(i), {x, 1.0f, 10.0f + kTriggerGap * static_cast<float>(i)}, {2.0f, 2.0f, 0.5f});
        trigger.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        engine::GameObject* pop = world.CreateObject("Pop");
        pop->transform().SetParent(&trigger.transform(), false);
        auto* counter = trigger.AddComponent<PopTrigger>();
        counter->counts = &counts;
        counter->pop = engine::Ref<engine::GameObject>(pop);
    }

    engine::GameObject& runner = Box(world, "Runner", {0.0f, kHalfBox, 0.0f}, glm::vec3(2.0f * kHalfBox));
    runner.AddComponent<engine::Rigidbody>()->isKinematic = true;
    runner.AddComponent<WorkloadRunner>()->counts = &counts;

    auto* line = world.CreateObject("Followers")->AddComponent<FollowerLine>();
    line->runner = engine::Ref<engine::GameObject>(&runner);
    for (int i = 0; i < size.followers; ++i) {
        // The same spacing FollowerLine keeps, so the line starts in formation and does not jump
        // on its first update.
        const glm::vec3 at{0.0f, kHalfBox, kSpacing * static_cast<float>(i + 1)};
        engine::GameObject& box = Box(world, "Follower " + std::to_string(i), at, glm::vec3(2.0f * kHalfBox));
        box.AddComponent<engine::Rigidbody>()->isKinematic = true;
        line->boxes.emplace_back(&box);
        line->velocities.push_back(0.0f);
    }
}

}  // namespace bench
