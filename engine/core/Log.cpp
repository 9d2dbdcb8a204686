// Log output: stderr by default, a replaceable sink for tests.
#include "engine/core/Log.h"

#include <iostream>

namespace engine {
namespace {

// Drops messages below the minimum level and passes the rest to the installed sink or, with none,
// to stderr. Both settings are function-local statics, created on first use.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level < MinimumLevel()) return;
    // A sink gets the level and the bare message, without the prefix.
    if (const auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::cerr << Prefix(level) << message << '\n';
}

Log::Sink Log::SetSink(Sink sink) {
    // A moved-from std::function has an unspecified state, so the assignment below must follow.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

}  // namespace engine
