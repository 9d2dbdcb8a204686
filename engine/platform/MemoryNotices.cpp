// Low-memory notices from automation and SIGUSR1.
#include "engine/platform/MemoryNotices.h"

#include <signal.h>

namespace engine {
namespace {

// Process-wide: a signal has no world. Lock-free, so the handler may set it.
std::atomic<bool> g_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnLowMemorySignal(int) { g_signalled.store(true, std::memory_order_relaxed); }

}  // namespace

void MemoryNotices::InstallSignalHandler() {
    struct sigaction action {};
    action.sa_handler = OnLowMemorySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

void MemoryNotices::Poll() {
    const bool byRequest = requested_.exchange(false, std::memory_order_relaxed);
    const bool bySignal = g_signalled.exchange(false, std::memory_order_relaxed);
    if (byRequest || bySignal) lowMemory.Invoke();
}

}  // namespace engine
