// Main-loop job queue.
#include "engine/platform/Dispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void Dispatcher::Post(Job job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
}

std::size_t Dispatcher::Drain() {
    if (draining_) return 0;
    draining_ = true;
    {
        // Take the whole batch at once: what is posted from here on lands in the empty queue and
        // waits for the next frame, and posting threads never wait on a running job.
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    for (Job& job : running_) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(Concat("dispatcher: a posted job threw: ", e.what()));
        } catch (...) {
            Log::Error("dispatcher: a posted job threw a non-standard exception");
        }
    }
    const std::size_t ran = running_.size();
    // Destroy the jobs (and what they captured) here, on the main thread, and keep the capacity.
    running_.clear();
    draining_ = false;
    return ran;
}

std::size_t Dispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
