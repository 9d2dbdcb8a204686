// In-memory key-value store.
#include "engine/platform/MemoryStore.h"

#include <utility>

namespace engine {

// Keeps typed values in a hash map, where the variant's alternative records the type last written.
// Reads go through Find and the typed setters through Set, so lookup and replacement each have one
// place. The pointer Find returns leads into the map, and the getters copy from it before
// returning.
const MemoryStore::Value* MemoryStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the whole variant also changes the held type, so an int key can become a
        // string.
        it->second = std::move(value);
    }
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    // No conversion takes place: an int 3 read as a float gives the default, not 3.0.
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) { Set(key, value); }
void MemoryStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void MemoryStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool MemoryStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine
