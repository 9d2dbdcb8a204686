// The analytics log of the program: one JSON object per event, appended to analytics.jsonl.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/Analytics.h"

namespace engine {

/// Each line is an object with "seq" (1, 2, ... within this run), "time" (the clock's seconds),
/// "type" ("custom" or "progression") and the event's fields:
///   {"seq":1,"time":0.5,"type":"custom","name":"GameData","pieces":["LVL_0_0","_Start"],
///    "value":2.5,"params":{"placement":"Idle_End"}}
///   {"seq":2,"time":0.5,"type":"progression","status":"Start","levels":["LVL_0_0_Start"]}
/// "value" and "params" appear only when set. Text that is not UTF-8 is written with U+FFFD
/// in its place. Each line is flushed as it is written, so a crash loses no earlier event.
class JsonLinesAnalytics final : public Analytics {
public:
    using Clock = std::function<double()>;
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Appends to `folder`/analytics.jsonl, creating the folder as needed. A folder or file that
    /// cannot be written is reported once in the log; events are then dropped.
    explicit JsonLinesAnalytics(const std::filesystem::path& folder, Clock clock = {});

    void Report(const CustomEvent& event) override;
    void Report(const ProgressionEvent& event) override;

    const std::filesystem::path& path() const { return path_; }

private:
    double Now() const { return clock_ ? clock_() : 0.0; }
    void Write(const std::string& line);
    void Fail(const char* what);

    std::filesystem::path path_;
    Clock clock_;
    std::ofstream out_;
    std::uint64_t seq_ = 0;
    bool failed_ = false;
};

}  // namespace engine
