// The simulated connection check.
#include "engine/platform/Connection.h"

#include <cctype>
#include <string>
#include <utility>

#include "engine/platform/Dispatcher.h"

namespace engine {

std::string_view ConnectionQualityName(ConnectionQuality quality) {
    switch (quality) {
        case ConnectionQuality::Good: return "Good";
        case ConnectionQuality::Poor: return "Poor";
        case ConnectionQuality::None: return "None";
    }
    return "None";
}

std::optional<ConnectionQuality> ParseConnectionQuality(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "good") return ConnectionQuality::Good;
    if (lower == "poor") return ConnectionQuality::Poor;
    if (lower == "none") return ConnectionQuality::None;
    return std::nullopt;
}

void Connection::Check(std::function<void(ConnectionQuality)> answer) {
    if (!answer) return;
    // The quality is read when the answer runs, as a real ping reports what it found on arrival.
    dispatcher_.Post([this, answer = std::move(answer)] { answer(quality_); });
}

}  // namespace engine
