// Settings the game would fetch from a server (ad pacing and the like). Defaults come from
// assets/remote_settings.json; "fetched" values can be staged by tests or automation and take
// effect when Fetch completes, as with a real remote-config service.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Connection;
class Dispatcher;

class RemoteSettings {
public:
    using Value = std::variant<bool, long long, double, std::string>;

    /// Reads a flat JSON object of booleans, numbers and strings as the defaults, replacing the
    /// ones held. False, with `error` naming the file and key, when it is missing, not such an
    /// object, or holds another kind of value; the defaults are then unchanged.
    bool LoadDefaults(const std::filesystem::path& file, std::string& error);
    void SetDefault(std::string_view key, Value value);
    /// A value the next Fetch brings in.
    void StageRemote(std::string_view key, Value value);

    /// Brings in the staged values when `connection` is reachable; `done(fetched)` runs at the
    /// next dispatcher drain either way. Without a connection the defaults stay in force.
    void Fetch(Dispatcher& dispatcher, const Connection& connection, std::function<void(bool fetched)> done = {});

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Typed reads: `fallback` when the key is absent or holds another kind of value. GetInt
    /// takes whole numbers only; GetFloat any number; GetBool true/false or 0/1.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

private:
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> defaults_;
    std::map<std::string, Value, std::less<>> staged_;
    std::map<std::string, Value, std::less<>> fetched_;
};

}  // namespace engine
