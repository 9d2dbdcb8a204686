// Textures made in code: RGBA pixels in memory that the renderer uploads when they change (the
// sky's 128 × 2 ramp, stripes), and the colour gradients that ramps are made from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

template <class C>
class TypeBuilder;

/// One key of a gradient: a colour at a time in 0..1.
struct GradientKey {
    float time = 0.0f;
    glm::vec4 color{1.0f};
    static void Reflect(TypeBuilder<GradientKey>& t);
};

/// Colours blended linearly between keys, held flat before the first and after the last.
struct ColorGradient {
    std::vector<GradientKey> keys;
    glm::vec4 Evaluate(float t) const;
    static void Reflect(TypeBuilder<ColorGradient>& t);
};

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height, glm::vec4 fill = glm::vec4(1.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    /// Bottom row first (the order GL takes them), RGBA bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    /// Pixel (0, 0) is the bottom-left one, as GL reads it. Out-of-range writes are ignored.
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    /// Marks the pixels changed so that the renderer uploads them again.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    /// Unique for the process: backends key their copies by it.
    std::uint64_t id() const { return id_; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;

    /// A width × height ramp: column x takes the gradient at x / width, every row alike.
    static std::shared_ptr<Texture> FromGradient(const ColorGradient& gradient, int width = 128, int height = 2);
    /// Built-in pattern textures by name: "white", "stripes" (white and transparent diagonal bands),
    /// "checker", "dots"; nullptr for any other name.
    static std::shared_ptr<Texture> Builtin(std::string_view name);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

/// "#RRGGBB" or "#RRGGBBAA" (the # is optional) to a colour; false when it does not parse.
bool ParseHexColor(std::string_view text, glm::vec4& out);
/// The colour of a hex literal that is known to be good, for code constants: HexColor("#3CCB5A").
glm::vec4 HexColor(std::string_view text);

}  // namespace engine
