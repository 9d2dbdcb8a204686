// The generated sprites (panels, circles, arrows, hearts, coins, icons) drawn once into one
// texture atlas from analytic shapes. UI images, sprite renderers, particles and materials name
// them; nothing is loaded from files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class SpriteAtlas {
public:
    /// Pixels per sprite cell.
    static constexpr int kCell = 128;

    /// The process's atlas, drawn on first use.
    static const SpriteAtlas& Instance();

    /// Premultiplied RGBA.
    const Texture& texture() const { return *texture_; }
    /// The UV rectangle (x, y, width, height; y up) of a sprite; false for unknown names.
    bool Find(std::string_view name, glm::vec4& uvRect) const;
    bool Has(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }
    /// UV rectangle of a pure white texel, for untextured quads drawn in the same batch.
    glm::vec4 whiteRect() const { return white_; }

    /// Premultiplied RGBA of one sprite drawn at `size` × `size` (top row first), for tests
    /// and tools.
    static std::vector<std::uint8_t> Draw(std::string_view name, int size);

private:
    SpriteAtlas();
    std::shared_ptr<Texture> texture_;
    std::vector<std::string> names_;
    std::vector<glm::vec4> rects_;
    glm::vec4 white_{0.0f};
};

}  // namespace engine
