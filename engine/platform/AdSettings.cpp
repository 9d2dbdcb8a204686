// ads.json and the command-line overrides.
#include "engine/platform/AdSettings.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

namespace engine {

// Turns ad settings from JSON and command-line values into an AdSettings, and gives the ad enums
// their printable names. Loading runs through small reader functions, each bound by reference to
// one field: ReadObject looks up a reader by key, and a reader for a nested object calls
// ReadObject again with a longer path. An error travels back as a message string, where empty
// means success. File values out of range are refused, while overrides are clamped into range.
const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::AppOpen: return "app-open";
        case AdKind::MediumRectangle: return "mrec";
    }
    return "banner";
}

const char* AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft: return "top-left";
        case AdPosition::TopCenter: return "top-centre";
        case AdPosition::TopRight: return "top-right";
        case AdPosition::Centered: return "centre";
        case AdPosition::CenterLeft: return "centre-left";
        case AdPosition::CenterRight: return "centre-right";
        case AdPosition::BottomLeft: return "bottom-left";
        case AdPosition::BottomCenter: return "bottom-centre";
        case AdPosition::BottomRight: return "bottom-right";
    }
    return "bottom-centre";
}

// The length test runs first, so a key of any other length fails without a scan. The explicit
// ranges keep the result independent of the C locale and reject accented letters.
bool IsValidSdkKey(std::string_view key) {
    return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

const char* AdNetworkName(AdNetworkId network) { return network == AdNetworkId::Primary ? "primary" : "mediation"; }

float AdSettings::Seconds(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial: return interstitialSeconds;
        case AdKind::Rewarded: return rewardedSeconds;
        case AdKind::AppOpen: return appOpenSeconds;
        case AdKind::Banner:
        case AdKind::MediumRectangle: break;
    }
    return 0.0f;
}

namespace {

constexpr float kMaxLatency = 60.0f;

// Each test asks whether an override was given, not what it holds, so an explicit false still
// switches reachable off. A fill rate of 1.5 becomes 1, and a latency of 90 becomes 60.
void Apply(AdNetworkSettings& network, const AdNetworkOverrides& o) {
    if (o.reachable) network.reachable = *o.reachable;
    if (o.fillRate) network.fillRate = std::clamp(*o.fillRate, 0.0f, 1.0f);
    if (o.loadLatencySeconds) network.loadLatencySeconds = std::clamp(*o.loadLatencySeconds, 0.0f, kMaxLatency);
}

using Json = nlohmann::json;
// Reads one value found at `path` (such as "ads.json: primary.fillRate") into its field;
// returns the whole error message, or empty.
using Reader = std::function<std::string(const Json& value, const std::string& path)>;

// The reader keeps a reference to the field, so it must not outlive the settings object that holds
// it.
Reader Bool(bool& field) {
    return [&field](const Json& v, const std::string& path) -> std::string {
        if (!v.is_boolean()) return path + " must be true or false";
        field = v.get<bool>();
        return {};
    };
}

// to_chars writes no terminating zero, so the string is built from the start and the returned end.
// It gives the shortest form: 60.0f becomes "60".
std::string Text(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

Reader Number(float& field, float min, float max) {
    return [&field, min, max](const Json& v, const std::string& path) -> std::string {
        if (!v.is_number()) return path + " must be a number";
        const double d = v.get<double>();
        // The range is checked in double, before narrowing: 1.00000001 is refused for a maximum of
        // 1, though as a float it would round to exactly 1.
        if (!(d >= min && d <= max)) return path + " must be from " + Text(min) + " to " + Text(max);
        field = static_cast<float>(d);
        return {};
    };
}

// Stops at the first problem, but fields read before it have already been written, so callers that
// need all or nothing must pass readers bound to a copy.
std::string ReadObject(const Json& object, const std::string& path, const std::map<std::string, Reader>& readers) {
    if (!object.is_object()) return path + " must be an object";
    for (const auto& [key, value] : object.items()) {
        // At the root the path is empty and gives "primary"; one level down it gives
        // "primary.fillRate".
        const std::string at = path.empty() ? key : path + "." + key;
        auto reader = readers.find(key);
        if (reader == readers.end()) return "unknown key " + at;
        if (std::string problem = reader->second(value, at); !problem.empty()) return problem;
    }
    return {};
}

Reader Network(AdNetworkSettings& network) {
    return [&network](const Json& v, const std::string& path) {
        return ReadObject(v, path,
                          {{"reachable", Bool(network.reachable)},
                           {"fillRate", Number(network.fillRate, 0, 1)},
                           {"loadLatencySeconds", Number(network.loadLatencySeconds, 0, kMaxLatency)}});
    };
}

}  // namespace

// Works on its own copy, so the caller's settings stay as they were.
AdSettings ApplyAdOverrides(AdSettings settings, const AdOverrides& overrides) {
    Apply(settings.primary, overrides.primary);
    Apply(settings.mediation, overrides.mediation);
    return settings;
}

bool LoadAdSettings(const std::filesystem::path& file, AdSettings& settings, std::string& error) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const Json root = Json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        error = name + ": not valid JSON";
        return false;
    }
    // ReadObject would refuse this too, but with an empty path its message would name nothing.
    if (!root.is_object()) {
        error = name + ": must hold one object";
        return false;
    }
    // Starting from the caller's values lets absent keys keep them, and a failure halfway leaves
    // only this copy changed.
    AdSettings read = settings;
    const Reader durations = [&read](const Json& v, const std::string& path) {
        return ReadObject(v, path,
                          {{"interstitial", Number(read.interstitialSeconds, 0, 120)},
                           {"rewarded", Number(read.rewardedSeconds, 0, 120)},
                           {"appOpen", Number(read.appOpenSeconds, 0, 120)}});
    };
    const Reader sdkKey = [&read](const Json& v, const std::string& path) -> std::string {
        // The type test must come first, because get throws when the value is not a string.
        if (!v.is_string() || !IsValidSdkKey(v.get<std::string>()))
            return path + " must be " + std::to_string(kSdkKeyLength) + " letters and digits";
        read.sdkKey = v.get<std::string>();
        return {};
    };
    const std::string problem = ReadObject(root, "",
                                           {{"primary", Network(read.primary)},
                                            {"mediation", Network(read.mediation)},
                                            {"durations", durations},
                                            {"sdkKey", sdkKey}});
    if (!problem.empty()) {
        error = name + ": " + problem;
        return false;
    }
    settings = read;
    return true;
}

}  // namespace engine
