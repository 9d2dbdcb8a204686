// The platform services of a world: the save store and the main-loop dispatcher. Game code
// reaches them through World::Current().Module<Platform>(), or Platform::Store() for short.
#pragma once

#include <memory>

#include "engine/core/WorldModule.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

class Platform final : public WorldModule {
public:
    /// Starts with an empty MemoryStore; the program swaps in the save file with SetStore.
    explicit Platform(World& world);
    ~Platform() override;

    /// The current world's store: World::Current().Module<Platform>().store(). Needs a current
    /// world. Valid until that world's next SetStore.
    static KeyValueStore& Store();

    /// This world's store. The reference dies at the next SetStore.
    KeyValueStore& store() { return *store_; }
    /// Replaces the store; null puts back an empty MemoryStore.
    void SetStore(std::unique_ptr<KeyValueStore> store);

    /// Work posted here from any thread runs at the start of the next frame.
    Dispatcher& dispatcher() { return dispatcher_; }

    /// Runs the work other threads posted since the last frame.
    void FrameBegin() override;

private:
    // Declared first so that it outlives the dispatcher: jobs still queued when the world ends
    // are destroyed unrun, and what they captured may refer to the store.
    std::unique_ptr<KeyValueStore> store_;
    Dispatcher dispatcher_;
};

}  // namespace engine
