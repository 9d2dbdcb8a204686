// Layer names and tags.
#include "engine/core/Layers.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// Translates layer names to numbers and back, and sets of names to bit masks. LayerMask holds no
// data: its calls go to the current world's table.
LayerTable::LayerTable() { names_[0] = "Default"; }

void LayerTable::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& LayerTable::Name(int layer) const {
    // Static, so the reference returned for a layer outside 0..31 outlives the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? names_[static_cast<std::size_t>(layer)] : empty;
}

int LayerTable::Find(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

bool LayerTable::IsKnownTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int LayerMask::NameToLayer(std::string_view name) { return World::Current().layers().Find(name); }

std::string LayerMask::LayerToName(int layer) { return World::Current().layers().Name(layer); }

unsigned LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // Names on layers 0 and 3 give 1 | 8 = 9; an unknown name yields -1, which must not become a
    // shift count.
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace engine
