// Shared pieces of the physics tests: a world stepped one physics step per frame, shape makers
// and a component that writes the trigger hooks it receives into a journal.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

/// Seconds of one physics step, and of one test frame.
constexpr float kStep = 0.02f;

/// Writes "<object> enter <other object>" and "<object> exit <other object>".
class TriggerLog : public Component {
public:
    Journal* journal = nullptr;
    std::string label;  // defaults to the object's name
    bool throwOnEnter = false;
    std::function<void(Collider&)> onEnter;  // runs after the note

    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
        if (throwOnEnter) throw std::runtime_error("enter hook failed");
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider& other) {
        if (journal) journal->push_back((label.empty() ? gameObject().name() : label) + " " + what + " " + other.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Journal journal;          // outlives the world, whose teardown may still write to it
    TestWorld tw{1, kStep};   // one fixed step per frame

    PhysicsWorld& physics() { return tw.world().Module<PhysicsWorld>(); }

    GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        GameObject* o = tw.Create(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }
    GameObject* Sphere(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
        GameObject* o = tw.Create(name);
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return o;
    }
    static Rigidbody* Body(GameObject* o, bool kinematic) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    TriggerLog* Listen(GameObject* o) {
        auto* log = o->AddComponent<TriggerLog>();
        log->journal = &journal;
        return log;
    }
    /// Steps until `done` or `maxSteps`; true when done.
    template <class Pred>
    bool StepUntil(Pred done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            tw.Step();
        }
        return done();
    }
};

}  // namespace engine::testing
