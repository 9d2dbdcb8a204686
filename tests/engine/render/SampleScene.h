// A small scene that shows what the renderer does: a lane with kerbs, a figure built from
// primitives, trees, a gate pair, a sky ramp, fog, confetti and hearts, and 3D text. The
// demonstration test renders it to a PNG.
#pragma once

namespace engine {
class World;
}

namespace engine::testing {

void BuildSampleScene(World& world);
/// Adds a top bar (level, progress fill, coins) and a button, when the UI module is built.
void BuildSampleUi(World& world);

}  // namespace engine::testing
