// A busy level made in code for the benchmarks: a long lane of solid ground, a runner with a
// kinematic body that runs through hundreds of trigger items, decoration moving on looping tweens,
// mesh renderers on everything, a few particle effects, a camera that follows, and a HUD canvas.
// Engine parts only, so that the figures measure the engine under the game's kind of load.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace bench {

struct BusySize {
    int segments = 20;  ///< 20 m ground pieces
    int items = 300;    ///< trigger items along the lane
    int decor = 200;    ///< tweened decoration beside it
    int effects = 4;    ///< looping particle systems
    int hudTexts = 6;
};

/// Runs forward along +z and starts over at the lane's end; counts the items it passes through.
class BusyRunner : public engine::Component {
public:
    float speed = 9.0f;
    float laneLength = 400.0f;
    int touched = 0;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Builds the level into the world's active scene; returns the runner.
BusyRunner& BuildBusyLevel(engine::World& world, const BusySize& size = {});

}  // namespace bench
