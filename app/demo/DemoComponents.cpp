// Sample-scene components.
#include "app/demo/DemoComponents.h"

#include "engine/core/Core.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace demo {

// These strings are the field names that reflection knows, so each can differ from its C++ member
// and renaming one does not rename the other.
void Heartbeat::Reflect(engine::TypeBuilder<Heartbeat>& t) {
    t.Field("interval", &Heartbeat::interval).Field("message", &Heartbeat::message);
}

// The run counter goes up once per Start call, so two Heartbeats in one scene add two. A store
// without the key reads as 0, which makes the first logged run number 1.
void Heartbeat::Start() {
    auto& store = engine::Platform::Store();
    const int runs = store.GetInt("DemoRuns", 0) + 1;
    store.SetInt("DemoRuns", runs);
    engine::Log::Info(engine::Concat("'", gameObject().name(), "' started in scene '",
                                     gameObject().scene()->name(), "' (run ", runs, ")"));
    // The first beat is due one full interval after the start, not in the first frame.
    nextBeat_ = engine::Time::time() + interval;
}

void Heartbeat::Update() {
    // An interval of zero or less switches the beats off; without this test the due time would
    // stop advancing and a line would be logged every frame.
    if (interval <= 0.0f || engine::Time::time() < nextBeat_) return;
    // Counting on from the due time, not from now, keeps late frames from adding up: with interval
    // 1, a beat due at 1.5 but seen at 1.51 is followed by one at 2.5. After a long stall the
    // missed beats come out one per frame.
    nextBeat_ += interval;
    engine::Log::Info(engine::Concat(message, " at ", engine::Time::time(), " s, frame ", engine::Time::frameCount()));
}

void TriggerReporter::Reflect(engine::TypeBuilder<TriggerReporter>& t) {
    t.Field("reactTo", &TriggerReporter::reactTo).Field("onEnter", &TriggerReporter::onEnter);
}

void TriggerReporter::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info(engine::Concat("trigger '", gameObject().name(), "' entered by '", other.gameObject().name(),
                                     "' at ", engine::Time::time(), " s"));
    // Both log lines are written for whatever collider comes or goes; the tag decides only whether
    // the event runs.
    if (other.gameObject().tag() == reactTo) onEnter.Invoke();
}

void TriggerReporter::OnTriggerExit(engine::Collider& other) {
    engine::Log::Info(engine::Concat("trigger '", gameObject().name(), "' left by '", other.gameObject().name(), "' at ",
                                     engine::Time::time(), " s"));
}

void TweenedDoor::Reflect(engine::TypeBuilder<TweenedDoor>& t) {
    t.Field("height", &TweenedDoor::height)
        .Field("duration", &TweenedDoor::duration)
        .Field("ease", &TweenedDoor::ease)
        .Method("Open", &TweenedDoor::Open);
}

void TweenedDoor::Open() {
    if (opened_) return;
    // Nothing clears this flag, so a repeated trigger cannot start a second tween that would lift
    // the door by another height.
    opened_ = true;
    // The tween gets an absolute local y, taken from where the door stands now: from y 1 with
    // height 3 it ends at 4.
    const float top = transform().localPosition().y + height;
    engine::Log::Info(engine::Concat("door '", gameObject().name(), "' opening at ", engine::Time::time(), " s"));
    // The callback runs after this method has returned, so it holds its own copy of the name and
    // does not touch the component.
    engine::Tweens::DoLocalMoveY(gameObject(), top, duration).SetEase(ease).OnComplete([name = gameObject().name()] {
        engine::Log::Info(engine::Concat("door '", name, "' open at ", engine::Time::time(), " s"));
    });
}

void KeepForwardSpeed::Reflect(engine::TypeBuilder<KeepForwardSpeed>& t) { t.Field("speed", &KeepForwardSpeed::speed); }

void KeepForwardSpeed::FixedUpdate() {
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return;
    glm::vec3 v = body->velocity();
    // Only z is overwritten. The x and y just read go back unchanged, so falling and sideways
    // motion carry on from step to step.
    v.z = speed;
    body->SetVelocity(v);
}

void RegisterDemoTypes() {
    engine::RegisterComponent<Heartbeat>("Heartbeat");
    engine::RegisterComponent<TriggerReporter>("TriggerReporter");
    engine::RegisterComponent<TweenedDoor>("TweenedDoor");
    engine::RegisterComponent<KeepForwardSpeed>("KeepForwardSpeed");
}

}  // namespace demo
