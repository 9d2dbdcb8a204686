// Where the game reports what players do: custom events (a kind with string pieces, an optional
// value and parameters) and level progression. The program writes them to analytics.jsonl in the
// data folder; tests read them back from a MemoryAnalytics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct CustomEvent {
    std::string name;                 ///< the event's kind, such as "GameData" or "Extras"
    std::vector<std::string> pieces;  ///< ordered parts, such as {"LVL_3_1", "_Start"}
    std::optional<float> value;
    std::vector<std::pair<std::string, std::string>> params;  ///< key/value pairs, in order
};

enum class ProgressionStatus { Start, Complete, Fail };

constexpr std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Start";
}

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> levels;  ///< one to three names, outermost first
};

/// Main thread only. Reporting never fails towards the game: a sink that cannot deliver says so
/// in the log and carries on.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Report(const CustomEvent& event) = 0;
    virtual void Report(const ProgressionEvent& event) = 0;

    /// Short forms for the common calls.
    void Custom(std::string name, std::vector<std::string> pieces = {}) { Report(CustomEvent{std::move(name), std::move(pieces), {}, {}}); }
    void Progression(ProgressionStatus status, std::vector<std::string> levels) {
        Report(ProgressionEvent{status, std::move(levels)});
    }
};

/// Keeps every event in memory, in order: the default of a world and what tests inspect.
class MemoryAnalytics final : public Analytics {
public:
    void Report(const CustomEvent& event) override { customs_.push_back(event); }
    void Report(const ProgressionEvent& event) override { progressions_.push_back(event); }

    const std::vector<CustomEvent>& customs() const { return customs_; }
    const std::vector<ProgressionEvent>& progressions() const { return progressions_; }
    void Clear() {
        customs_.clear();
        progressions_.clear();
    }

private:
    std::vector<CustomEvent> customs_;
    std::vector<ProgressionEvent> progressions_;
};

}  // namespace engine
