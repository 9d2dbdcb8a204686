// Engine-wide logging: one line per message to stderr, or to a sink that tests and tools install.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Replaces where messages go; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    /// Messages below this level are dropped. Info by default; headless runs may raise it.
    static void SetMinimumLevel(LogLevel level);
};

/// Builds a message from pieces: Concat("object ", name, " has ", n, " parts").
template <class... Parts>
std::string Concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

}  // namespace engine
