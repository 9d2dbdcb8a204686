// Glyph atlas baking with stb_truetype's distance fields, and text layout.
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

// Turns two font files into one distance-field atlas and places text with it. The constructor runs
// once, through Instance(): it renders a fixed set of code points for both faces, packs the
// bitmaps and fills one glyph table per face, which then stays unchanged. Layout decodes UTF-8
// with NextCodepoint, measures through Find, breaks the items into lines and emits quads in the
// caller's units. A failed load leaves ok_ false; Find then returns null and Layout gives an empty
// result.
const char* Font::kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* Font::kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

// Room around a glyph for the falloff. Stored values drop 24 per pixel from 128 at the edge, so
// they reach 0 about 5.3 pixels out, within these 6.
constexpr int kPadding = 6;
constexpr int kAtlasWidth = 1024;

std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    for (char32_t c : {U'\u2022', U'\u2026', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u20AC', U'\u2605', U'\u2665',
                       U'\u2713', U'\u2715', U'\uFFFD'})
        cps.push_back(c);
    return cps;
}

struct Bitmap {
    char32_t codepoint;
    int face;
    int w, h, xoff, yoff;
    float advance;
    std::vector<unsigned char> pixels;
};

}  // namespace

// info keeps pointers into data, so data must stay alive and unmoved while stb_truetype uses info.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Needs i < s.size(). The lead byte tells how many continuation bytes follow, and each adds six
// bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC. A malformed sequence moves i by a single byte,
// so a decoding loop still progresses and can pick up at the next lead byte.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

Font::Font() {
    std::vector<Bitmap> bitmaps;
    const char* paths[2] = {kRegularPath, kBoldPath};
    Face faces[2];
    for (int f = 0; f < 2; ++f) {
        std::ifstream in(paths[f], std::ios::binary);
        faces[f].data.assign(std::istreambuf_iterator<char>(in), {});
        if (faces[f].data.empty() ||
            !stbtt_InitFont(&faces[f].info, faces[f].data.data(), stbtt_GetFontOffsetForIndex(faces[f].data.data(), 0))) {
            error_ = std::string("cannot read the font ") + paths[f] + " (install fonts-dejavu-core)";
            // texture() dereferences texture_, so a failed load needs a placeholder. The glyph
            // tables are still empty here, because they are filled after both faces have loaded.
            texture_ = std::make_shared<Texture>(1, 1, glm::vec4(0.0f));
            return;
        }
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&faces[f].info, &ascent, &descent, &gap);
        // descent is negative, so subtracting it adds the depth below the baseline. The line gap
        // is split evenly above and below the text, hence the half gap in ascent_.
        faces[f].scale = kBakeLineHeight / static_cast<float>(ascent - descent + gap);
        ascent_[f] = ascent * faces[f].scale + gap * faces[f].scale * 0.5f;
        lineHeight_[f] = kBakeLineHeight;
        for (char32_t cp : BakedCodepoints()) {
            // Skipped code points fall back to '?' in Find, so '?' itself is kept even if the face
            // lacks it.
            if (cp != U'?' && cp != U' ' && stbtt_FindGlyphIndex(&faces[f].info, static_cast<int>(cp)) == 0) continue;
            Bitmap b{cp, f, 0, 0, 0, 0, 0.0f, {}};
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&faces[f].info, static_cast<int>(cp), &advance, &bearing);
            b.advance = advance * faces[f].scale;
            unsigned char* sdf = stbtt_GetCodepointSDF(&faces[f].info, faces[f].scale, static_cast<int>(cp), kPadding, 128,
                                                       kDistancePerPixel * 255.0f, &b.w, &b.h, &b.xoff, &b.yoff);
            // A glyph without an outline, such as the space, gives null. It stays in the table
            // with zero size because Layout needs its advance.
            if (sdf) {
                b.pixels.assign(sdf, sdf + static_cast<std::size_t>(b.w) * b.h);
                stbtt_FreeSDF(sdf, nullptr);
            } else {
                b.w = b.h = 0;
            }
            bitmaps.push_back(std::move(b));
        }
    }

    // Shelf packing, tallest first.
    std::vector<std::size_t> order(bitmaps.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    std::vector<glm::ivec2> at(bitmaps.size());
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // Starts a new shelf when the glyph and its one-pixel gap don't fit: at x = 1000 a 30
        // pixel glyph would need 1031 of 1024.
        if (x + b.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        at[i] = {x, y};
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    int height = 64;
    while (height < y + shelf + 1) height *= 2;
    texture_ = std::make_shared<Texture>(kAtlasWidth, height, glm::vec4(0.0f));
    texture_->wrap = TextureWrap::Clamp;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        for (int py = 0; py < b.h; ++py)
            for (int px = 0; px < b.w; ++px) {
                const float d = b.pixels[static_cast<std::size_t>(py) * b.w + px] / 255.0f;
                // Packing counts rows from the top, the texture from the bottom. With height 256,
                // a 40 pixel glyph at y = 1 fills rows 254 down to 215, and uvRect.y is 215 / 256.
                texture_->SetPixel(at[i].x + px, height - 1 - (at[i].y + py), glm::vec4(d));
            }
        Glyph g;
        g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
        g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
        g.advance = b.advance;
        g.uvRect = {static_cast<float>(at[i].x) / kAtlasWidth, static_cast<float>(height - at[i].y - b.h) / height,
                    static_cast<float>(b.w) / kAtlasWidth, static_cast<float>(b.h) / height};
        glyphs_[b.face][b.codepoint] = g;
    }
    ok_ = true;
}

const Font& Font::Instance() {
    static const Font font;
    return font;
}

const Glyph* Font::Find(char32_t cp, bool bold) const {
    if (!ok_) return nullptr;
    const auto& table = glyphs_[bold ? 1 : 0];
    auto it = table.find(cp);
    if (it == table.end()) it = table.find(U'?');
    return it == table.end() ? nullptr : &it->second;
}

void Font::Layout(std::string_view text, const TextLayoutOptions& o, TextLayout& out) const {
    out.glyphs.clear();
    out.size = glm::vec2(0.0f);
    out.lineCount = 0;
    if (!ok_) return;
    const int face = o.bold ? 1 : 0;
    const float scale = o.lineHeight / lineHeight_[face];

    // Lines as ranges of code points with their widths; words wrap whole, a long word alone breaks.
    struct Item {
        char32_t cp;
        float advance;
    };
    static thread_local std::vector<Item> items;
    struct Line {
        std::size_t begin, end;
        float width;
    };
    static thread_local std::vector<Line> lines;
    items.clear();
    lines.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodepoint(text, i);
        const Glyph* g = cp == U'\n' ? nullptr : Find(cp, o.bold);
        items.push_back({cp, g ? g->advance * scale : 0.0f});
    }
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == U'\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        if (it.cp == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // A space doesn't trigger a break, so it may hang past maxWidth. The i > lineStart test
        // gives a glyph wider than maxWidth a line of its own instead of an empty line before it.
        if (o.maxWidth > 0.0f && width + it.advance > o.maxWidth && i > lineStart && it.cp != U' ') {
            if (lastSpace != std::string::npos && lastSpace > lineStart) {
                // Drops the space and moves the started word down. With maxWidth 50 and advances
                // of 10, "abc defg" breaks at e: the first line is "abc" with width 30, and the
                // next starts at d with width 10 before e is added.
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = 0.0f;
                for (std::size_t k = lineStart; k < i; ++k) width += items[k].advance;
            } else {
                lines.push_back({lineStart, i, width});
                lineStart = i;
                width = 0.0f;
            }
            lastSpace = std::string::npos;
        }
        width += it.advance;
    }
    // Runs for empty text too, so that counts as one line, and a trailing newline adds an empty
    // one.
    lines.push_back({lineStart, items.size(), width});

    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float blockWidth = o.maxWidth > 0.0f ? o.maxWidth : widest;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen = o.horizontal == 1 ? (blockWidth - l.width) * 0.5f : o.horizontal == 2 ? blockWidth - l.width : 0.0f;
        const float baseline = static_cast<float>(li) * o.lineHeight + ascent_[face] * scale;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Glyph* g = Find(items[i].cp, o.bold);
            // Glyphs without pixels emit no quad but still move the pen.
            if (g && g->size.x > 0.0f) {
                const glm::vec2 min(pen + g->offset.x * scale, baseline + g->offset.y * scale);
                out.glyphs.push_back({min, min + g->size * scale, g->uvRect});
            }
            pen += items[i].advance;
        }
    }
    out.size = {widest, static_cast<float>(lines.size()) * o.lineHeight};
    out.lineCount = static_cast<int>(lines.size());
}

}  // namespace engine
