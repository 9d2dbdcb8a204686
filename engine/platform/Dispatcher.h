// Hands work from other threads (ad callbacks, loaders) to the main loop, which runs it at the
// start of a frame, so that game state is only ever touched on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Threads that post must be stopped before the dispatcher is destroyed; jobs still queued then
/// are dropped without running.
class Dispatcher {
public:
    using Job = std::function<void()>;

    /// Queues `job` to run on the thread that calls Drain(). Safe from any thread; jobs posted
    /// from one thread run in the order they were posted. An empty job is ignored.
    void Post(Job job);

    /// Runs every job queued before this call began, in order, and returns how many ran. Jobs
    /// they post run at the next Drain. A job that throws is logged and the rest still run.
    /// Call from the main loop only; a Drain from inside a job does nothing and returns 0.
    std::size_t Drain();

    /// Jobs waiting for the next Drain. Only a hint while other threads are posting.
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Job> queue_;   // guarded by mutex_
    std::vector<Job> running_; // the batch of the current Drain; main thread only
    bool draining_ = false;    // main thread only
};

}  // namespace engine
