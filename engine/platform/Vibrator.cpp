// Recorded vibration pulses.
#include "engine/platform/Vibrator.h"

#include <algorithm>

namespace engine {

// Records pulses and tracks one shared end time that the clock is compared with.
void Vibrator::Vibrate(int milliseconds) {
    if (!available_ || milliseconds <= 0) return;
    const double now = Now();
    pulses_.push_back({milliseconds, now});
    // A shorter pulse never cuts a longer one: 500 ms at 1.0, then 100 ms at 1.2, still ends at
    // 1.5.
    endsAt_ = std::max(endsAt_, now + milliseconds / 1000.0);
    nudge.Invoke(std::clamp(milliseconds / 100.0f, 0.1f, 1.0f));
}

void Vibrator::Cancel() { endsAt_ = Now(); }

bool Vibrator::vibrating() const { return Now() < endsAt_; }

}  // namespace engine
