// The save-game interface: small typed values by string key, as player-prefs in common engines.
// Game code reaches the world's store through Platform::Store(); tests swap in a MemoryStore.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Typed values by key. A key never written, or written with another type than the one read,
/// reads as the caller's default. Keys are arbitrary bytes (quotes, spaces, unicode all fine).
/// Main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    /// The int stored under `key`, or `defaultValue` when absent or not an int.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    /// The float stored under `key`, or `defaultValue` when absent or not a float.
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    /// The string stored under `key`, or `defaultValue` when absent or not a string.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    /// Stores `value` under `key`, replacing whatever was there, whatever its type.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// True when `key` holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removes `key`; nothing happens when it is absent.
    virtual void DeleteKey(std::string_view key) = 0;
    /// Removes every key: a new game.
    virtual void DeleteAll() = 0;
};

/// The int under `key` (or `defaultValue`), brought into `lo`..`hi`: a stored value outside it (a
/// damaged or hand-edited save) is replaced in `store` by the nearest bound, with a warning that
/// names the key; as the repaired value is what later reads find, it is reported once. With
/// `lo` > `hi` (a list that is empty) the value is returned as it is.
int ReadIntInRange(KeyValueStore& store, std::string_view key, int defaultValue, int lo, int hi);

}  // namespace engine
