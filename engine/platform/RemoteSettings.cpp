// Remote settings with file defaults.
#include "engine/platform/RemoteSettings.h"

#include <fstream>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Connection.h"
#include "engine/platform/Dispatcher.h"

namespace engine {

// Keeps three maps of typed values: defaults, staged and fetched. Staged values stay invisible to
// readers until a Fetch with a reachable connection copies them into the fetched map, which
// lookups consult before the defaults. The typed getters share that lookup and return the caller's
// fallback when the stored type does not fit.
bool RemoteSettings::LoadDefaults(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return false;
    }
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = name + ": must hold one JSON object of settings";
        return false;
    }
    // Filled apart from defaults_ and moved in only at the end, so one bad entry cannot leave half
    // a file loaded.
    std::map<std::string, Value, std::less<>> read;
    for (const auto& [key, v] : root.items()) {
        if (v.is_boolean()) read[key] = v.get<bool>();
        else if (v.is_number_integer()) read[key] = v.get<long long>();
        else if (v.is_number()) read[key] = v.get<double>();
        else if (v.is_string()) read[key] = v.get<std::string>();
        else {
            error = name + ": " + key + " must be a boolean, a number or a string";
            return false;
        }
    }
    defaults_ = std::move(read);
    return true;
}

void RemoteSettings::SetDefault(std::string_view key, Value value) { defaults_[std::string(key)] = std::move(value); }

void RemoteSettings::StageRemote(std::string_view key, Value value) { staged_[std::string(key)] = std::move(value); }

void RemoteSettings::Fetch(Dispatcher& dispatcher, const Connection& connection, std::function<void(bool)> done) {
    // Read once, so done reports what this call did even if the connection changes before the
    // drain.
    const bool online = connection.reachable();
    if (online)
        for (auto& [key, value] : staged_) fetched_[key] = value;
    if (done) dispatcher.Post([done = std::move(done), online] { done(online); });
}

const RemoteSettings::Value* RemoteSettings::Find(std::string_view key) const {
    // A fetched value hides the default even when its type is wrong: a fetched "5" over a default
    // 5 makes GetInt return the caller's fallback.
    if (auto it = fetched_.find(key); it != fetched_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

int RemoteSettings::GetInt(std::string_view key, int fallback) const {
    const Value* v = Find(key);
    if (const auto* i = v ? std::get_if<long long>(v) : nullptr) {
        // Out-of-range values are refused, not truncated: 3000000000 gives the fallback.
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max()) return static_cast<int>(*i);
    }
    return fallback;
}

float RemoteSettings::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (const auto* d = std::get_if<double>(v)) return static_cast<float>(*d);
    if (const auto* i = std::get_if<long long>(v)) return static_cast<float>(*i);
    return fallback;
}

bool RemoteSettings::GetBool(std::string_view key, bool fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    // Other integers, such as 2, give the fallback instead of counting as true.
    if (const auto* i = std::get_if<long long>(v); i && (*i == 0 || *i == 1)) return *i == 1;
    return fallback;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Find(key);
    if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::string(fallback);
}

}  // namespace engine
