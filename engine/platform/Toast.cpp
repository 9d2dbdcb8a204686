// Toast notices.
#include "engine/platform/Toast.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Records and logs the notice before raising the event, so subscribers find it already in the
// history.
void Toast::Show(std::string_view text, float seconds) {
    seconds = std::max(seconds, 0.5f);
    history_.push_back({std::string(text), seconds, clock_ ? clock_() : 0.0});
    Log::Info(Concat("toast: ", text));
    shown.Invoke(history_.back().text, seconds);
}

}  // namespace engine
