// Reading a stored int into the range its reader can use.
#include "engine/platform/KeyValueStore.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace engine {

// Clamps the stored int and writes it back only if that changed it: 12 with bounds 0 to 9 returns
// and stores 9.
int ReadIntInRange(KeyValueStore& store, std::string_view key, int defaultValue, int lo, int hi) {
    const int stored = store.GetInt(key, defaultValue);
    // Must precede std::clamp, whose behaviour is undefined when lo exceeds hi.
    if (lo > hi) return stored;
    const int value = std::clamp(stored, lo, hi);
    // Also true for an absent key whose default is out of range, so the clamped default gets
    // stored.
    if (value != stored) {
        const std::string range = hi == INT_MAX ? Concat("below its least value ", lo) : Concat("outside ", lo, " to ", hi);
        Log::Warning(Concat("save: '", key, "' held ", stored, ", ", range, "; it is ", value, " from now on"));
        store.SetInt(key, value);
    }
    return value;
}

}  // namespace engine
