// Haptic pulses. A desktop has no motor, so each pulse is recorded and raised as a nudge that
// the camera turns into a small shake, giving the same feedback on screen.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Vibrator {
public:
    using Clock = std::function<double()>;

    struct Pulse {
        int milliseconds;
        double time;  ///< clock reading at the start, seconds
    };

    explicit Vibrator(Clock clock = {}) : clock_(std::move(clock)) {}

    /// One pulse of `milliseconds` (ignored when 0 or less, or while unavailable).
    void Vibrate(int milliseconds);
    /// Ends a running pulse.
    void Cancel();
    /// A pulse is running now.
    bool vibrating() const;

    /// A device without a vibrator: calls do nothing.
    void SetAvailable(bool available) { available_ = available; }
    bool available() const { return available_; }

    const std::vector<Pulse>& pulses() const { return pulses_; }
    void ClearPulses() { pulses_.clear(); }

    /// Raised per pulse with a strength 0..1 that grows with its length (100 ms and more is 1).
    Event<float> nudge;

private:
    double Now() const { return clock_ ? clock_() : 0.0; }

    Clock clock_;
    std::vector<Pulse> pulses_;
    double endsAt_ = 0;
    bool available_ = true;
};

}  // namespace engine
