// UI quads: images (plain, analytic panels, atlas sprites, fills) and text glyphs.
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
namespace {

// Runs for each draw of an unknown name, so the set limits the log to one line per name for the
// whole process.
void WarnUnknownSprite(std::string_view name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(std::string(name)).second)
        Log::Warning("no generated sprite named '" + std::string(name) + "': drawing a plain rectangle");
}

// Four corners in screen pixels (y down): bottom-left, bottom-right, top-right, top-left.
void Corners(QuadVertex (&q)[4], const UiRect& r, glm::vec4 uv, glm::vec2 localMin, glm::vec2 localMax) {
    // Screen y grows downwards but texture and local y grow upwards, so the bottom corners pair
    // max.y with the low uv and local values.
    q[0].position = {r.min.x, r.max.y, 0.0f};
    q[1].position = {r.max.x, r.max.y, 0.0f};
    q[2].position = {r.max.x, r.min.y, 0.0f};
    q[3].position = {r.min.x, r.min.y, 0.0f};
    q[0].uv = {uv.x, uv.y};
    q[1].uv = {uv.x + uv.z, uv.y};
    q[2].uv = {uv.x + uv.z, uv.y + uv.w};
    q[3].uv = {uv.x, uv.y + uv.w};
    q[0].local = {localMin.x, localMin.y};
    q[1].local = {localMax.x, localMin.y};
    q[2].local = {localMax.x, localMax.y};
    q[3].local = {localMin.x, localMax.y};
}

}  // namespace

// Picks the mode and shape from the sprite name, cuts linear fills on the CPU, and passes radial
// fills on in the vertices. Returns before touching the list when nothing would show.
bool AddUiImage(QuadList& out, const UiImageQuad& im) {
    if (im.rect.IsEmpty() || im.color.w <= 0.0f) return false;
    const float amount = std::clamp(im.fillAmount, 0.0f, 1.0f);
    // UiFill::None ignores the amount, so an unfilled image with amount 0 is still drawn whole.
    if (im.fill != UiFill::None && amount <= 0.0f) return false;

    UiRect rect = im.rect;
    QuadMode mode = QuadMode::Color;
    glm::vec4 uv(0.0f);
    float radius = 0.0f;
    if (im.sprite == "rounded" || im.sprite == "panel") {
        mode = QuadMode::RoundedRect;
        // The cap at half the shorter side keeps opposite corners from overlapping: a 200 × 40
        // panel at one pixel per unit gets 20, not 36.
        radius = std::min(kPanelCornerRadius * im.pixelsPerUnit, std::min(rect.width(), rect.height()) * 0.5f);
    } else if (im.sprite == "pill") {
        mode = QuadMode::RoundedRect;
        radius = std::min(rect.width(), rect.height()) * 0.5f;
    } else if (!im.sprite.empty()) {
        // The analytic names were tested first and never reach the atlas. If the lookup fails, the
        // mode stays Color and the rectangle is drawn plain.
        if (SpriteAtlas::Instance().Find(im.sprite, uv)) {
            mode = QuadMode::Atlas;
            if (im.preserveAspect) {
                // Generated sprites are square.
                const float side = std::min(rect.width(), rect.height());
                // Shrinks to a centred square: 100 × 60 becomes 60 × 60 with 20 pixels free on
                // each side. Fills below then work on the square.
                const glm::vec2 c = rect.center();
                rect = {c - glm::vec2(side * 0.5f), c + glm::vec2(side * 0.5f)};
            }
        } else {
            WarnUnknownSprite(im.sprite);
        }
    }

    // Linear fills cut the quad (and its texture and shape coordinates); radial fills are cut per pixel.
    glm::vec2 lmin(0.0f), lmax(1.0f);
    UiRect drawn = rect;
    if (im.fill == UiFill::Horizontal && amount < 1.0f) {
        // Any origin but Right fills from the left; in the vertical case any but Top fills from
        // the bottom. For x from 100 to 300, Right at 0.25 draws 250 to 300 with local x from 0.75
        // to 1.
        if (im.fillOrigin == UiFillOrigin::Right) {
            lmin.x = 1.0f - amount;
            drawn.min.x = rect.max.x - rect.width() * amount;
        } else {
            lmax.x = amount;
            drawn.max.x = rect.min.x + rect.width() * amount;
        }
    } else if (im.fill == UiFill::Vertical && amount < 1.0f) {
        // Screen y grows downwards: Bottom keeps the part nearest max.y.
        if (im.fillOrigin == UiFillOrigin::Top) {
            lmin.y = 1.0f - amount;
            drawn.max.y = rect.min.y + rect.height() * amount;
        } else {
            lmax.y = amount;
            drawn.min.y = rect.max.y - rect.height() * amount;
        }
    }
    // Takes the same share of the sprite as of the quad, so a partial fill crops the picture
    // rather than squeezing it.
    const glm::vec4 cutUv(uv.x + uv.z * lmin.x, uv.y + uv.w * lmin.y, uv.z * (lmax.x - lmin.x), uv.w * (lmax.y - lmin.y));

    QuadVertex q[4];
    Corners(q, drawn, cutUv, lmin, lmax);
    glm::vec4 fill(0.0f);
    if (im.fill == UiFill::Radial360 && amount < 1.0f) {
        // Indexed by UiFillOrigin's numeric value, so the entries must follow that enum's order.
        // Angles are in radians with y up.
        static constexpr float kStart[] = {3.14159265f, 0.0f, -1.5707963f, 1.5707963f};  // Left, Right, Bottom, Top
        fill = {1.0f, amount, kStart[static_cast<int>(im.fillOrigin)], im.clockwise ? 1.0f : 0.0f};
    }
    for (QuadVertex& v : q) {
        v.color = im.color;
        // Passes the full size, not the cut one. Together with the cut local coordinates this
        // keeps rounded corners in place while a fill shrinks.
        v.shape = {static_cast<float>(mode), rect.width(), rect.height(), radius};
        v.fill = fill;
    }
    out.Add(q);
    return true;
}

int AddUiText(QuadList& out, const UiTextQuad& t) {
    const Font& font = Font::Instance();
    if (t.text.empty() || !font.ok() || t.fontSize <= 0.0f || t.color.w <= 0.0f) return 0;
    // Kept between calls so its storage can be reused, one per thread. The next call on the same
    // thread overwrites it.
    static thread_local TextLayout layout;
    TextLayoutOptions o;
    o.lineHeight = t.fontSize;
    o.maxWidth = t.wrap ? t.rect.width() : 0.0f;
    // The remainder by 3 is the column and the quotient the row: 4 gives 1 and 1, centred both
    // ways; 8 gives 2 and 2, lower right.
    o.horizontal = std::clamp(t.alignment, 0, 8) % 3;
    o.bold = t.bold;
    font.Layout(t.text, o, layout);

    const int vertical = std::clamp(t.alignment, 0, 8) / 3;
    glm::vec2 origin;
    // With a wrap width, Layout was given both the width and the alignment, so the block starts at
    // the left edge. Without one, the whole block is shifted here: 80 wide, centred in 100 to 300,
    // starts at 160.
    if (o.maxWidth > 0.0f) origin.x = t.rect.min.x;
    else origin.x = o.horizontal == 0 ? t.rect.min.x : o.horizontal == 1 ? t.rect.center().x - layout.size.x * 0.5f
                                                                           : t.rect.max.x - layout.size.x;
    origin.y = vertical == 0 ? t.rect.min.y : vertical == 1 ? t.rect.center().y - layout.size.y * 0.5f : t.rect.max.y - layout.size.y;

    float outline = 0.0f;
    if (t.outline && t.outlineColor.w > 0.0f) {
        // The automatic width is 9% of the font size: 4.32 pixels at 48, with the 1.5 minimum
        // taking over below about 16.7.
        const float px = t.outlineWidth > 0.0f ? t.outlineWidth : std::max(1.5f, t.fontSize * 0.09f);
        // Converts screen pixels to the font's baked scale, then to distance units. Smaller text
        // gets a larger value for the same pixel width, capped at 0.45.
        outline = std::min(0.45f, px * Font::kBakeLineHeight / t.fontSize * Font::kDistancePerPixel);
    }
    const QuadMode mode = t.bold ? QuadMode::TextBold : QuadMode::Text;
    for (const GlyphQuad& g : layout.glyphs) {
        QuadVertex q[4];
        Corners(q, {origin + g.min, origin + g.max}, g.uvRect, glm::vec2(0.0f), glm::vec2(1.0f));
        for (QuadVertex& v : q) {
            v.color = t.color;
            v.outline = outline > 0.0f ? t.outlineColor : glm::vec4(0.0f);
            v.shape = {static_cast<float>(mode), 0.0f, 0.0f, outline};
        }
        out.Add(q);
    }
    return static_cast<int>(layout.glyphs.size());
}

}  // namespace engine
