// The table of targets.
#include "fuzz/FuzzTargets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

// Keeps the table of names and functions static, so the returned span stays valid after the call,
// and supplies the helpers for aborting and for muting the log.
std::span<const Target> Targets() {
    static constexpr std::array<Target, 7> kTargets = {{
        {"scene", SceneFile},
        {"resource", ResourceFile},
        {"build-list", BuildList},
        {"ad-settings", AdSettingsFile},
        {"remote-settings", RemoteSettingsFile},
        {"script", AutomationScript},
        {"save", SaveFile},
    }};
    return kTargets;
}

void Broken(const char* promise) {
    // Goes straight to stderr, so the message still appears after SilenceLog.
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void SilenceLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

}  // namespace fuzz
