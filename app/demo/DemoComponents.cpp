// Sample-scene components.
#include "app/demo/DemoComponents.h"

#include "engine/core/Core.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"

namespace demo {

void Heartbeat::Reflect(engine::TypeBuilder<Heartbeat>& t) {
    t.Field("interval", &Heartbeat::interval).Field("message", &Heartbeat::message);
}

void Heartbeat::Start() {
    auto& store = engine::Platform::Store();
    const int runs = store.GetInt("DemoRuns", 0) + 1;
    store.SetInt("DemoRuns", runs);
    engine::Log::Info(engine::Concat("'", gameObject().name(), "' started in scene '",
                                     gameObject().scene()->name(), "' (run ", runs, ")"));
    nextBeat_ = engine::Time::time() + interval;
}

void Heartbeat::Update() {
    if (interval <= 0.0f || engine::Time::time() < nextBeat_) return;
    nextBeat_ += interval;
    engine::Log::Info(engine::Concat(message, " at ", engine::Time::time(), " s, frame ", engine::Time::frameCount()));
}

void RegisterDemoTypes() {
    engine::RegisterComponent<Heartbeat>("Heartbeat");
}

}  // namespace demo
