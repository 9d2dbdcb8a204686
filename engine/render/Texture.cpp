// In-memory textures, gradients and the built-in patterns.
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/data/Reflection.h"

namespace engine {
namespace {

// Ids start at 1 and only count up, so a destroyed texture's id does not come back on a later one.
// The atomic lets textures be constructed on several threads at once.
std::atomic<std::uint64_t> g_nextTextureId{1};

// Clamps before scaling, so values outside 0..1 saturate instead of wrapping in the byte. Rounds
// to nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void GradientKey::Reflect(TypeBuilder<GradientKey>& t) { t.Field("time", &GradientKey::time).Field("color", &GradientKey::color); }
void ColorGradient::Reflect(TypeBuilder<ColorGradient>& t) { t.Field("keys", &ColorGradient::keys); }

// One pass finds the latest key at or before t and the earliest at or after it, then blends by t's
// place between them. With no keys the result is opaque white.
glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    // Keys may come in any order from data; the first key at or after t bounds the segment.
    const GradientKey* before = nullptr;
    const GradientKey* after = nullptr;
    for (const GradientKey& k : keys) {
        // >= lets the later of two keys with equal times win here, while the strict < below keeps
        // the earlier one as the segment's end. Two keys at 0.5 therefore make a hard step.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return after->color;
    if (!after) return before->color;
    const float span = after->time - before->time;
    // A key exactly at t is both ends of the segment, so the span is 0 and the division below must
    // be skipped.
    if (span <= 1e-6f) return before->color;
    return glm::mix(before->color, after->color, (t - before->time) / span);
}

Texture::Texture(int width, int height, glm::vec4 fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(g_nextTextureId.fetch_add(1)) {
    // Both sizes are at least 1 by now, so the buffer is never empty and GetPixel's clamping has a
    // valid pixel to land on.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const std::uint8_t c[4] = {ToByte(fill.x), ToByte(fill.y), ToByte(fill.z), ToByte(fill.w)};
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = c[i % 4];
}

// Leaves the version alone, so a run of writes needs one Apply afterwards to be seen as a change.
void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(color.x);
    p[1] = ToByte(color.y);
    p[2] = ToByte(color.z);
    p[3] = ToByte(color.w);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::FromGradient(const ColorGradient& gradient, int width, int height) {
    auto tex = std::make_shared<Texture>(width, height);
    // With Repeat, linear filtering at the ends would blend the first and last colours into each
    // other.
    tex->wrap = TextureWrap::Clamp;
    for (int x = 0; x < tex->width(); ++x) {
        // The last of 128 columns samples 127 / 128 = 0.992, just short of a key at 1.
        const glm::vec4 c = gradient.Evaluate(static_cast<float>(x) / static_cast<float>(tex->width()));
        for (int y = 0; y < tex->height(); ++y) tex->SetPixel(x, y, c);
    }
    return tex;
}

// Each name is built once under the lock and then shared, so a caller that changes the pixels,
// filter or wrap changes them for every other holder.
std::shared_ptr<Texture> Texture::Builtin(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Texture> tex;
    if (name == "white") {
        tex = std::make_shared<Texture>(4, 4);
    } else if (name == "stripes") {
        // Soft-edged diagonal bands that tile, so an offset scroll reads as motion.
        tex = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The pattern repeats every 32 steps of x + y, and 64 is a multiple of that, so
                // opposite edges meet without a seam.
                const float phase = std::fmod(static_cast<float>(x + y) / 32.0f, 1.0f);
                // Opaque at phase 0 (0.28 * 12 + 0.5, clamped to 1) and clear at phase 0.5. The
                // factor 12 spreads each edge over 1/12 of a period, about 2.7 steps of x + y.
                const float band = std::clamp((std::abs(phase - 0.5f) - 0.22f) * 12.0f + 0.5f, 0.0f, 1.0f);
                tex->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, band));
            }
    } else if (name == "checker") {
        tex = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, glm::vec4(((x / 32) ^ (y / 32)) ? 1.0f : 0.0f));
        tex->filter = TextureFilter::Nearest;
    } else if (name == "dots") {
        tex = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Index 15.5 is the middle of a 32-pixel cell. Each dot is solid to a distance of
                // 8 and gone at 9, so it stays clear of the cell's border.
                const float d = glm::length(glm::vec2(x % 32, y % 32) - glm::vec2(15.5f));
                tex->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(9.0f - d, 0.0f, 1.0f)));
            }
    } else {
        return nullptr;
    }
    made.emplace(std::string(name), tex);
    return tex;
}

// Writes out only on success, which HexColor relies on. "#FF8000" gives (1, 0.502, 0, 1): six
// digits leave alpha at its initial 1, eight overwrite it.
bool ParseHexColor(std::string_view text, glm::vec4& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = text[i * 2 + k];
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return false;
            // High digit first: "3C" becomes 3 * 16 + 12 = 60.
            v = v * 16 + d;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

glm::vec4 HexColor(std::string_view text) {
    // Opaque magenta survives when the text does not parse.
    glm::vec4 c(1.0f, 0.0f, 1.0f, 1.0f);
    ParseHexColor(text, c);
    return c;
}

}  // namespace engine
