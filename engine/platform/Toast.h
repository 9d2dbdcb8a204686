// Short notices over the game ("Sorry, No Video Available!"). Every toast is logged and kept;
// the UI subscribes to `shown` to draw it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Toast {
public:
    using Clock = std::function<double()>;

    struct Message {
        std::string text;
        float seconds;  ///< how long it stays up
        double time;    ///< clock reading when shown
    };

    explicit Toast(Clock clock = {}) : clock_(std::move(clock)) {}

    /// Shows `text` for `seconds` (at least 0.5).
    void Show(std::string_view text, float seconds = 2.0f);
    const std::vector<Message>& history() const { return history_; }

    /// Raised on every Show with the text and its seconds.
    Event<const std::string&, float> shown;

private:
    Clock clock_;
    std::vector<Message> history_;
};

}  // namespace engine
