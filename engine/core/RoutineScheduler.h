// Keeps the started routines of a world and resumes them when their waits end.
// Internal to the engine: game code starts routines through Component::StartRoutine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

enum class WaitKind { None, NextFrame, Time, Realtime, Until, EndOfFrame };

struct RoutineState {
    RoutineId id = 0;
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost suspended routine
    Handle owner;                     // the owning component; null for world routines
    bool hasOwner = false;
    WaitKind wait = WaitKind::None;
    double until = 0.0;               // game or real time at which a timed wait ends
    std::uint64_t sinceFrame = 0;     // frame in which the wait began
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` until its first wait. `owner` null means it belongs to the world.
    RoutineId Start(Routine routine, const Object* owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const Object& owner);
    void StopAll();

    /// Frame step 5: resumes routines whose frame, time, real-time or condition wait has ended.
    void ResumeWaiting();
    /// Frame step 9: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t count() const;
    /// The routine being resumed right now (for awaiters), or nullptr.
    RoutineState* running() const { return running_; }

private:
    void Resume(RoutineState& state);
    void Sweep();
    static void Destroy(RoutineState& state);

    std::vector<std::unique_ptr<RoutineState>> states_;
    RoutineState* running_ = nullptr;
    RoutineId nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
