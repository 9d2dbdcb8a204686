// Platform module: owns the store and drains the dispatcher at the start of each frame.
#include "engine/platform/Platform.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/MemoryStore.h"

namespace engine {

Platform::Platform(World& world) : WorldModule(world), store_(std::make_unique<MemoryStore>()) {}

Platform::~Platform() = default;

KeyValueStore& Platform::Store() { return World::Current().Module<Platform>().store(); }

void Platform::SetStore(std::unique_ptr<KeyValueStore> store) {
    store_ = store ? std::move(store) : std::make_unique<MemoryStore>();
}

void Platform::FrameBegin() { dispatcher_.Drain(); }

}  // namespace engine
