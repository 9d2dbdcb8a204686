// The 32 named physics layers and the list of known tags of a world, read from assets/build.json.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerTable {
public:
    LayerTable();

    /// Layer 0 is "Default"; others are unnamed until set.
    void SetName(int layer, std::string name);
    const std::string& Name(int layer) const;
    /// The layer of that name, or -1.
    int Find(std::string_view name) const;

    /// Tags besides the built-in "Untagged"; objects may only carry known tags.
    void SetTags(std::vector<std::string> tags) { tags_ = std::move(tags); }
    bool IsKnownTag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::array<std::string, 32> names_;
    std::vector<std::string> tags_;
};

/// Static helpers over the current world's layer table.
class LayerMask {
public:
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    /// Bit mask of the named layers; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string_view> names);
    static constexpr unsigned kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
