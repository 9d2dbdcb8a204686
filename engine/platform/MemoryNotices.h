// The system's low-memory notice and the game's request to free unused memory. The notice is
// raised on the main loop, at the start of a frame, when automation asks for it or the process
// receives SIGUSR1 (the signal handler only sets a flag).
#pragma once

#include <atomic>

#include "engine/core/Event.h"

namespace engine {

class MemoryNotices {
public:
    /// Makes SIGUSR1 request a low-memory notice. Idempotent; the program calls it once.
    static void InstallSignalHandler();

    /// Asks for a low-memory notice at the next Poll. Safe from any thread. Several requests
    /// before one Poll make one notice.
    void RequestLowMemory() { requested_.store(true, std::memory_order_relaxed); }
    /// Main loop: raises `lowMemory` once when it was requested here or by the signal.
    void Poll();

    /// Asks whoever holds caches (the resource layer) to drop what nothing uses; raised at once.
    void ReclaimMemory() { reclaimRequested.Invoke(); }

    Event<> lowMemory;
    Event<> reclaimRequested;

private:
    std::atomic<bool> requested_{false};
};

}  // namespace engine
