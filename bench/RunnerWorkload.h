// The runner workload: the shape of every level of the game, in engine parts only. A kinematic
// runner box weaves through a lane of standing trigger boxes over a ground of boxes, casting a
// ground ray every physics step; a line of follower boxes trails it sideways a step ahead; every
// trigger entry plays a short scale tween on a child of the trigger. Frame costs should grow with
// what moves (the runner, the followers, overlaps that begin or end), not with what stands still.
#pragma once

#include <cstdint>

#include "engine/core/World.h"

namespace bench {

struct RunnerWorkloadSize {
    int triggers = 400;  ///< 2 x 2 x 0.5 m boxes, alternating at x = -1.2 and +1.2, 2.5 m apart from z = 10
    int followers = 50;  ///< 0.5 m boxes, each 1.25 m ahead of the one it follows
};

struct RunnerWorkloadCounts {
    std::int64_t entries = 0;    ///< trigger enter callbacks on the triggers' side
    std::int64_t exits = 0;
    std::int64_t rays = 0;       ///< ground rays cast
    std::int64_t rayMisses = 0;  ///< ground rays that found no ground under the runner
};

/// Builds the workload into the world's active scene. The counts are written while frames run
/// and must outlive the world's frames.
void BuildRunnerWorkload(engine::World& world, const RunnerWorkloadSize& size, RunnerWorkloadCounts& counts);

/// Frames of one run: 100 s of game time at the fixed 1/60 s frame.
inline constexpr int kRunnerWorkloadFrames = 6000;

}  // namespace bench
