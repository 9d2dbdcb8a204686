// A key-value store that lives in memory only: the default store of a world, the one unit tests
// use, and the read mirror behind SqliteStore.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/platform/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    /// One stored value; the alternative held is the type it was written with.
    using Value = std::variant<int, float, std::string>;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    /// The value under `key`, or null. Valid until the next write to this store.
    const Value* Find(std::string_view key) const;
    /// Stores any alternative; what Set* and the SQLite loader both go through.
    void Set(std::string_view key, Value value);
    /// Number of keys held.
    std::size_t Size() const { return values_.size(); }

private:
    // Lookups by string_view without building a std::string: reads happen many times a frame.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
};

}  // namespace engine
