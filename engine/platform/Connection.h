// The connection-quality check the ad code runs before it picks a network. There is no real
// network here: the quality is a value the program sets (from flags or ads.json) and automation
// may change; the ad service treats "None" as every network unreachable.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

class Dispatcher;

enum class ConnectionQuality { Good, Poor, None };

std::string_view ConnectionQualityName(ConnectionQuality quality);
/// "Good", "Poor" or "None" (any letter case); nullopt for anything else.
std::optional<ConnectionQuality> ParseConnectionQuality(std::string_view text);

class Connection {
public:
    /// Answers of Check() are handed to the main loop through `dispatcher`.
    explicit Connection(Dispatcher& dispatcher, ConnectionQuality quality = ConnectionQuality::Good)
        : dispatcher_(dispatcher), quality_(quality) {}

    ConnectionQuality quality() const { return quality_; }
    void SetQuality(ConnectionQuality quality) { quality_ = quality; }
    /// Any connection at all.
    bool reachable() const { return quality_ != ConnectionQuality::None; }

    /// Measures the connection as a ping would: `answer` runs at the next dispatcher drain with
    /// the quality at that moment.
    void Check(std::function<void(ConnectionQuality)> answer);

private:
    Dispatcher& dispatcher_;
    ConnectionQuality quality_;
};

}  // namespace engine
