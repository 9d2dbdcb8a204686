// Analytics as JSON lines.
#include "engine/platform/JsonLinesAnalytics.h"

#include <charconv>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// Turns each analytics event into one JSON object and appends it as a line to a file opened once,
// here. Both Report methods number and stamp the event through Begin, add their own fields, and
// pass the text from Dump to Write. They share failed_: the first failed open or write sets it and
// logs, and from then on events are dropped before they take a number. Nothing clears the flag or
// reopens the file.
JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& folder, Clock clock)
    : path_(folder / kFileName), clock_(std::move(clock)) {
    std::error_code ec;
    // The error is not examined here: if the folder is missing afterwards, the open below fails
    // and reports it.
    std::filesystem::create_directories(folder, ec);
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) Fail("cannot be opened");
}

void JsonLinesAnalytics::Fail(const char* what) {
    if (failed_) return;
    failed_ = true;
    Log::Error(Concat("analytics: ", path_.string(), " ", what, "; events of this run are not saved"));
}

void JsonLinesAnalytics::Write(const std::string& line) {
    if (failed_) return;
    out_ << line << '\n';
    out_.flush();
    // Tested after the flush, because buffered text can be accepted and still fail to reach the
    // file.
    if (!out_) Fail("cannot be written");
}

namespace {

using Line = nlohmann::ordered_json;

Line Begin(std::uint64_t seq, double time, const char* type) {
    Line line;
    line["seq"] = seq;
    line["time"] = time;
    line["type"] = type;
    return line;
}

// The float as its shortest decimal form, so 0.1f is written 0.1 and not 0.10000000149011612.
double Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // to_chars writes no terminating zero, so the digits are copied into a string before strtod
    // reads them.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Replace rather than throw on bad UTF-8: a player's text must never stop the game.
std::string Dump(const Line& line) { return line.dump(-1, ' ', false, Line::error_handler_t::replace); }

}  // namespace

void JsonLinesAnalytics::Report(const CustomEvent& event) {
    if (failed_) return;
    // Incremented before use, so the first event gets 1; a new run appending to the same file
    // starts at 1 again.
    Line line = Begin(++seq_, Now(), "custom");
    line["name"] = event.name;
    line["pieces"] = event.pieces;
    if (event.value) line["value"] = Shortest(*event.value);
    if (!event.params.empty()) {
        Line params = Line::object();
        // A repeated key keeps its first position but takes the last value.
        for (const auto& [key, value] : event.params) params[key] = value;
        line["params"] = std::move(params);
    }
    Write(Dump(line));
}

void JsonLinesAnalytics::Report(const ProgressionEvent& event) {
    if (failed_) return;
    Line line = Begin(++seq_, Now(), "progression");
    line["status"] = ProgressionStatusName(event.status);
    line["levels"] = event.levels;
    Write(Dump(line));
}

}  // namespace engine
