// The UI and 3D text font: DejaVu Sans and Sans Bold baked once into a signed-distance glyph
// atlas with stb_truetype, so text stays sharp at every size and outlines cost nothing. Also
// the text layout (lines, word wrap, alignment) shared by UI text and TextMesh.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
    glm::vec2 offset{0.0f};  // bitmap top-left from the pen, y down, bake pixels
    glm::vec2 size{0.0f};    // bitmap size, bake pixels
    glm::vec4 uvRect{0.0f};  // x, y (bottom), width, height
    float advance = 0.0f;
};

/// One laid-out glyph: a rectangle in layout units (origin at the block's top-left, y down).
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 uvRect{0.0f};
};

struct TextLayoutOptions {
    /// Line height in layout units.
    float lineHeight = 48.0f;
    /// Wraps words past this width; 0 or less never wraps.
    float maxWidth = 0.0f;
    /// 0 left, 1 centre, 2 right, within maxWidth (or the widest line without wrapping).
    int horizontal = 0;
    bool bold = false;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    /// Width of the widest line and the height of all lines.
    glm::vec2 size{0.0f};
    int lineCount = 0;
};

class Font {
public:
    /// Bake size: pixels per line of the distance field.
    static constexpr float kBakeLineHeight = 48.0f;
    /// Distance-field units per bake pixel, as stored (0..1 range, edge at 0.5).
    static constexpr float kDistancePerPixel = 24.0f / 255.0f;

    /// The process's fonts, baked on first use. Check ok(): missing font files leave it empty
    /// (and text draws nothing) with the problem in error().
    static const Font& Instance();

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    /// Single-channel distance field in every channel (RGBA), linear filtered.
    const Texture& texture() const { return *texture_; }

    /// The glyph for a code point: '?' when the font lacks it; null when not ok.
    const Glyph* Find(char32_t codepoint, bool bold) const;
    /// Lays `text` (UTF-8) out into `out` (cleared first; its storage is reused).
    void Layout(std::string_view text, const TextLayoutOptions& options, TextLayout& out) const;

    /// Font files looked for, regular then bold.
    static const char* kRegularPath;
    static const char* kBoldPath;

private:
    Font();
    struct Face;

    bool ok_ = false;
    std::string error_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<char32_t, Glyph> glyphs_[2];
    float ascent_[2] = {0, 0};
    float lineHeight_[2] = {kBakeLineHeight, kBakeLineHeight};
};

/// Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine
