// Targets for the small files read at start-up and for automation scripts.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Script.h"
#include "engine/platform/AdSettings.h"
#include "engine/platform/RemoteSettings.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Scratch.h"

namespace fuzz {
namespace {

bool Within(float value, float min, float max) { return value >= min && value <= max; }

}  // namespace

int AdSettingsFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / "ads.json";
    WriteFile(file, data, size);
    engine::AdSettings settings;
    std::string error;
    if (!engine::LoadAdSettings(file, settings, error)) {
        if (error.find(file.string()) != 0) Broken("the error starts with the file");
        return 0;
    }
    // What the ad service relies on: chances are chances, waits are bounded.
    for (const engine::AdNetworkSettings* n : {&settings.primary, &settings.mediation}) {
        if (!Within(n->fillRate, 0, 1) || !Within(n->loadLatencySeconds, 0, 60)) Broken("fill and latency in range");
    }
    for (float seconds : {settings.interstitialSeconds, settings.rewardedSeconds, settings.appOpenSeconds}) {
        if (!Within(seconds, 0, 120)) Broken("ad durations in range");
    }
    return 0;
}

int RemoteSettingsFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / "remote_settings.json";
    WriteFile(file, data, size);
    engine::RemoteSettings settings;
    settings.SetDefault("Marker", true);
    std::string error;
    if (!settings.LoadDefaults(file, error)) {
        // A file that is refused leaves the defaults as they were.
        if (error.find(file.string()) != 0 || !settings.GetBool("Marker")) {
            Broken("a refused file is named and leaves the defaults");
        }
        return 0;
    }
    for (const char* key : {"InterstitialGap", "AdsEnabled", "Marker", ""}) {
        (void)settings.GetInt(key, -1);
        (void)settings.GetFloat(key, -1.0f);
        (void)settings.GetBool(key, false);
        (void)settings.GetString(key, "none");
    }
    return 0;
}

int AutomationScript(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const std::optional<engine::Script> script = engine::ParseScript(text, "fuzz.script", errors);
    // Either a script or at least one "file:line: message".
    if (script.has_value() == !errors.empty()) Broken("a script, or errors, never both");
    for (const std::string& e : errors) {
        if (e.rfind("fuzz.script:", 0) != 0) Broken("every error starts with file:line");
    }
    if (!script) return 0;
    for (const engine::ScriptCommand& c : script->commands) {
        if (c.line < 1) Broken("commands know their line");
        // Expectations compare a field's value with whatever the parser let through.
        (void)engine::CompareValues(c.value, c.compare, c.value);
    }
    return 0;
}

}  // namespace fuzz
