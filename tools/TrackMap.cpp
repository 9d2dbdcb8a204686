// Reading and drawing the track map. Drawing is done in software: the map is a schematic that
// must come out the same on every machine, with or without a display.
#include "tools/TrackMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Font.h"
#include "game/core/LevelProperty.h"
#include "tools/LevelScan.h"

namespace tools {
namespace {

using Shape = MarkerRule::Shape;

// Footprints of things without a box collider, in metres (x, z).
glm::vec2 DefaultSize(Shape shape) {
    // Each shape has a case; the return after the switch only serves values outside the
    // enumeration.
    switch (shape) {
        case Shape::Item: return {0.8f, 0.8f};
        case Shape::Door: return {2.0f, 0.4f};
        case Shape::Booster: return {2.0f, 3.0f};
        case Shape::Hurdle: return {1.6f, 0.6f};
        case Shape::SideZone: return {3.0f, 8.0f};
        case Shape::Finish: return {6.0f, 1.0f};
    }
    return {1.0f, 1.0f};
}

// The second component is world z, not height: centre (1, 10) with size (2, 0.4) spans x 0 to 2
// and z 9.8 to 10.2.
Area Around(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// The x/z extent of a local box under a world matrix.
Area BoxArea(const glm::mat4& world, glm::vec3 centre, glm::vec3 size) {
    // Starts inside out, so that the first corner sets both min and max.
    Area a{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z. All eight
        // corners are needed because a rotation can bring any of them to the edge; a 2 by 2 box
        // turned 45 degrees about y spans 2.83 m.
        const glm::vec3 corner = centre + 0.5f * size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec4 p = world * glm::vec4(corner, 1.0f);
        a.min = glm::min(a.min, glm::vec2(p.x, p.z));
        a.max = glm::max(a.max, glm::vec2(p.x, p.z));
    }
    return a;
}

// The local point is turned and scaled with the matrix before its height is dropped, so an offset
// follows the object's orientation.
glm::vec2 GroundPoint(const glm::mat4& world, glm::vec3 local = glm::vec3(0.0f)) {
    const glm::vec4 p = world * glm::vec4(local, 1.0f);
    return {p.x, p.z};
}

// A box collider's extent follows the object's scale and rotation. The default size does not: it
// stays in world metres and parallel to the axes, centred on the object's origin.
Area Footprint(const engine::GameObject& object, const glm::mat4& world, Shape shape) {
    if (const auto* box = object.GetComponent<engine::BoxCollider>()) return BoxArea(world, box->center(), box->size());
    return Around(GroundPoint(world), DefaultSize(shape));
}

// An enum may arrive as its name or as its number: for Good, both "Good" and 0 match. Null and
// fractional numbers match neither, so the caller's fallback applies.
bool Is(const engine::Json& value, const char* name, int number) {
    return (value.is_string() && value.get<std::string>() == name) || (value.is_number_integer() && value.get<int>() == number);
}

Tone Goodness(const engine::Json& value) {
    if (Is(value, "Good", 0)) return Tone::Good;
    if (Is(value, "Bad", 1)) return Tone::Bad;
    return Tone::Neutral;
}

const engine::Component* Catalogue(engine::World& world, const std::string& type) {
    if (type.empty()) return nullptr;
    const std::vector<const engine::Component*> found = SceneComponentsNamed(world, type);
    return found.empty() ? nullptr : found.front();
}

Tone RowGoodness(const Lookup& lookup) {
    // Comes first, so that a failed lookup shows as Missing and is not mistaken for a row without
    // goodness.
    if (!lookup.problem.empty()) return Tone::Missing;
    // The read below relies on these tests: it needs a row, a rule, and a goodness field that the
    // row really has.
    if (!lookup.row || !lookup.rule || lookup.rule->rowGoodness.empty() || !lookup.row->contains(lookup.rule->rowGoodness))
        return Tone::Neutral;
    return Goodness((*lookup.row)[lookup.rule->rowGoodness]);
}

Tone MarkerTone(engine::World& world, const MarkerRule& rule, const engine::Component& c) {
    // Null when the rule names no field or the component lacks it. The fallbacks below then apply:
    // Fast for a booster, Stumble for a hurdle, Mid for a side zone.
    const engine::Json value = rule.field.empty() ? engine::Json() : FieldValue(c, rule.field).value_or(engine::Json());
    switch (rule.shape) {
        case Shape::Item:
        case Shape::Door: {
            // A rule without a flag counts as direct, while a flag field the component lacks
            // counts as false. An object that is not direct gets its goodness from the catalogue
            // if the rule names one, and is otherwise neutral.
            const bool direct = rule.directFlag.empty() || FieldValue(c, rule.directFlag).value_or(false) == true;
            if (!rule.goodnessField.empty() && direct)
                return Goodness(FieldValue(c, rule.goodnessField).value_or(engine::Json()));
            if (!rule.catalogue.empty())
                return RowGoodness(ResolveLookup(rule.lookup, rule.catalogue, c, Catalogue(world, rule.catalogue)));
            return Tone::Neutral;
        }
        case Shape::Booster: return Is(value, "slow", 1) ? Tone::Slow : Tone::Fast;
        case Shape::Hurdle: return Is(value, "Kill", 1) ? Tone::Kill : Tone::Stumble;
        case Shape::SideZone: return Is(value, "Left", 1) ? Tone::Left : Is(value, "Right", 2) ? Tone::Right : Tone::Mid;
        case Shape::Finish: return Tone::Neutral;
    }
    return Tone::Neutral;
}

// Depth first, each object before its children, with no test of whether it is active.
void Walk(const engine::GameObject& object, const auto& visit) {
    visit(object);
    for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), visit);
}

// --- drawing ---

struct Rgba {
    // The order matters: Canvas copies the four bytes starting at r straight into a pixel. Three
    // values in braces leave the colour opaque.
    std::uint8_t r, g, b, a = 255;
};

// The shape matters only for the neutral tone, so a good door and a good item share their green.
Rgba ToneColour(Shape shape, Tone tone) {
    switch (tone) {
        case Tone::Good: return {60, 203, 90};
        case Tone::Bad: return {232, 69, 60};
        case Tone::Missing: return {230, 60, 230};
        case Tone::Fast: return {40, 200, 235};
        case Tone::Slow: return {150, 95, 225};
        case Tone::Stumble: return {250, 150, 40};
        case Tone::Kill: return {25, 25, 28};
        case Tone::Left:
        case Tone::Right:
        // Alpha 80 lets the lane show through the zone.
        case Tone::Mid: return {250, 220, 60, 80};
        case Tone::Neutral: break;
    }
    return shape == Shape::Door ? Rgba{120, 160, 235} : Rgba{245, 245, 245};
}

// An RGBA image with row 0 at the top and four bytes per pixel. The shapes all paint through
// Blend, which clips, so they may run over the edges.
class Canvas {
public:
    Canvas(int w, int h, Rgba fill) {
        image.width = w;
        image.height = h;
        // The cast comes first so that the product is computed as size_t and not as int.
        image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (int i = 0; i < w * h; ++i) std::copy_n(&fill.r, 4, &image.rgba[static_cast<std::size_t>(i) * 4]);
    }

    void Blend(int x, int y, Rgba c, float coverage = 1.0f) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        // The colour's alpha and the shape's coverage multiply. The pixel's own alpha is left
        // alone, so an opaque canvas stays opaque. Example: kFaint over kBackground takes red from
        // 34 to 34 + 221 * 40 / 255 = 68.7, stored as 68.
        const float a = c.a / 255.0f * coverage;
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
    }

    void Rect(float rx0, float ry0, float rx1, float ry1, Rgba c) {
        // Rounds outwards, so every pixel touched is painted in full: 10.2 to 12.1 fills columns
        // 10, 11 and 12. Corners may come in either order.
        for (int y = static_cast<int>(std::floor(std::min(ry0, ry1))); y < static_cast<int>(std::ceil(std::max(ry0, ry1))); ++y)
            for (int x = static_cast<int>(std::floor(std::min(rx0, rx1))); x < static_cast<int>(std::ceil(std::max(rx0, rx1))); ++x)
                Blend(x, y, c);
    }

    // The strips lie inside the rectangle, which needs the smaller coordinates first. They overlap
    // at the corners, where a translucent colour is blended twice.
    void Frame(float rx0, float ry0, float rx1, float ry1, Rgba c) {
        Rect(rx0, ry0, rx1, ry0 + 1, c);
        Rect(rx0, ry1 - 1, rx1, ry1, c);
        Rect(rx0, ry0, rx0 + 1, ry1, c);
        Rect(rx1 - 1, ry0, rx1, ry1, c);
    }

    void Disc(float cx, float cy, float radius, Rgba c) {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                // Measured from the pixel's centre, which gives a soft edge one pixel wide: for
                // radius 5 the coverage is 1 at distance 4.5, one half at 5 and 0 at 5.5. The
                // loops reach a pixel further to take in that edge.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                Blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
    }

    void Ring(float cx, float cy, float radius, float width, Rgba c) {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                // The distance to the middle of the band; radius is the outer edge. Radius 6.5
                // with width 2.5 puts the middle at 5.25 and the band between 4 and 6.5.
                const float d = std::abs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (radius - width * 0.5f));
                Blend(x, y, c, std::clamp(width * 0.5f - d + 0.5f, 0.0f, 1.0f));
            }
    }

    // A triangle pointing up (the direction of the run).
    void Arrow(float cx, float cy, float size, Rgba c) {
        for (int y = static_cast<int>(cy - size); y <= static_cast<int>(cy + size); ++y) {
            // Grows evenly from the tip: for size 8 it is 0 at cy - 8, 4 at cy and 8 at cy + 8.
            // The size must not be 0.
            const float half = size * (y - (cy - size)) / (2.0f * size);
            Rect(cx - half, static_cast<float>(y), cx + half, static_cast<float>(y + 1), c);
        }
    }

    Image image;
};

// Text from the UI font, rasterised with stb_truetype. Without the font file nothing is written.
class TextPainter {
public:
    TextPainter() {
        std::ifstream in(engine::Font::kRegularPath, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The empty test must come first, since stb_truetype reads the font's header from the data
        // without knowing its length.
        ok_ = !data_.empty() && stbtt_InitFont(&font_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    }

    /// The width `text` takes.
    float Width(float height, const std::string& text) const {
        if (!ok_) return 0.0f;
        const float scale = stbtt_ScaleForPixelHeight(&font_, height);
        float width = 0.0f;
        // Goes byte by byte, as Draw does, so that measured and drawn widths agree. Each byte from
        // 128 up counts as "?", so a two-byte UTF-8 character takes the width of two.
        for (unsigned char ch : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font_, ch < 128 ? ch : '?', &advance, &bearing);
            width += advance * scale;
        }
        return width;
    }

    /// Writes `text` with its top-left at (x, y); returns the width.
    float Draw(Canvas& canvas, float x, float y, float height, const std::string& text, Rgba colour) {
        if (!ok_) return 0.0f;
        const float scale = stbtt_ScaleForPixelHeight(&font_, height);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
        // stb_truetype places glyphs from the baseline, so the scaled ascent turns the caller's
        // top edge into one.
        const float baseline = y + ascent * scale;
        float pen = x;
        for (unsigned char ch : text) {
            const int codepoint = ch < 128 ? ch : '?';
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font_, codepoint, &advance, &bearing);
            int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
            stbtt_GetCodepointBitmapBox(&font_, codepoint, scale, scale, &rx0, &ry0, &rx1, &ry1);
            const int w = rx1 - rx0, h = ry1 - ry0;
            // A space has an empty box: nothing is drawn, but the pen still moves on.
            if (w > 0 && h > 0) {
                std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * h);
                stbtt_MakeCodepointBitmap(&font_, glyph.data(), w, h, w, scale, scale, codepoint);
                // Only the glyph's place is rounded to whole pixels. The pen keeps its fraction,
                // so rounding errors do not add up along the text.
                const int gx = static_cast<int>(std::lround(pen)) + rx0, gy = static_cast<int>(std::lround(baseline)) + ry0;
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i)
                        if (unsigned char v = glyph[static_cast<std::size_t>(j) * w + i])
                            canvas.Blend(gx + i, gy + j, colour, v / 255.0f);
            }
            pen += advance * scale;
        }
        return pen - x;
    }

private:
    // font_ keeps pointing into these bytes, so they must stay in place and unchanged while it is
    // in use.
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
    bool ok_ = false;
};

const Rgba kBackground{34, 38, 46};
const Rgba kLane{196, 201, 210};
const Rgba kLaneEdge{140, 146, 158};
const Rgba kText{235, 237, 240};
const Rgba kFaint{255, 255, 255, 40};
constexpr float kTitleHeight = 17.0f;

}  // namespace

// Reads the track template itself rather than a copy in the scene, so each position goes through
// PlacedUnder. The start is a scene object and already has its world position. The title is not
// set here.
TrackMapData ReadTrackMap(engine::World& world, const game::LevelProperty& level, const engine::GameObject& track,
                          const LevelRules& rules) {
    TrackMapData map;
    const engine::Transform& parent = level.transform();
    const int ground = world.layers().Find(rules.groundLayer);
    Walk(track, [&](const engine::GameObject& o) {
        // If the layer is not found there is no lane, but the marks below are still read.
        if (ground < 0 || o.layer() != ground) return;
        const auto* box = o.GetComponent<engine::BoxCollider>();
        if (!box && o.transform().childCount() > 0) return;  // a group, not a piece
        const glm::mat4 placed = PlacedUnder(parent, o.transform());
        // A piece without a collider is taken as a unit cube under its own matrix: scaled by (6,
        // 1, 40) it covers 6 m by 40 m.
        map.lane.push_back(box ? BoxArea(placed, box->center(), box->size()) : BoxArea(placed, glm::vec3(0.0f), glm::vec3(1.0f)));
    });
    for (const MarkerRule& rule : rules.markers) {
        if (!TypeExists(rule.type)) continue;
        for (const engine::Component* c : ComponentsNamed(track, rule.type)) {
            const engine::GameObject& o = c->gameObject();
            map.marks.push_back({rule.shape, MarkerTone(world, rule, *c), Footprint(o, PlacedUnder(parent, o.transform()), rule.shape),
                                 o.transform().path()});
        }
    }
    for (const SpawnerRule& rule : rules.spawners) {
        if (!TypeExists(rule.spawner)) continue;
        const engine::Component* catalogue = Catalogue(world, rule.catalogue);
        const Shape shape = rule.mapKind == MapKind::Door ? Shape::Door : Shape::Item;
        for (const engine::Component* spawner : ComponentsNamed(track, rule.spawner)) {
            const glm::mat4 at = PlacedUnder(parent, spawner->gameObject().transform());
            // Each lookup gives a mark of its own, so a pair of doors becomes two marks with the
            // same path, set apart by their offsets. Without a catalogue the marks are still
            // placed, but as Missing.
            for (const Lookup& lookup : ResolveLookups(rule, *spawner, catalogue)) {
                const glm::vec3 offset = lookup.rule ? lookup.rule->offset : glm::vec3(0.0f);
                map.marks.push_back({shape, RowGoodness(lookup), Around(GroundPoint(at, offset), DefaultSize(shape)),
                                     spawner->gameObject().transform().path()});
            }
        }
    }
    if (const engine::GameObject* start = level.StartingPosition.get()) {
        const glm::vec3 p = start->transform().position();
        // From here on the y of a map point is world z.
        map.start = glm::vec2(p.x, p.z);
    }
    return map;
}

// Sizes the image to fit the content, then paints from back to front. The canvas knows no depth,
// so the order of the calls is the stacking.
Image DrawTrackMap(const TrackMapData& map, const MapStyle& style) {
    Area bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    auto grow = [&](const Area& a) {
        bounds.min = glm::min(bounds.min, a.min);
        bounds.max = glm::max(bounds.max, a.max);
    };
    for (const Area& a : map.lane) grow(a);
    for (const MapMark& m : map.marks) grow(m.area);
    if (map.start) grow({*map.start, *map.start});
    // Still inside out means that there was nothing to show; a 6 m by 10 m area stands in so that
    // the image has a sensible size.
    if (bounds.min.x > bounds.max.x) bounds = {{-3.0f, 0.0f}, {3.0f, 10.0f}};
    bounds.min -= glm::vec2(0.6f, 3.0f);
    bounds.max += glm::vec2(0.6f, 3.0f);

    const float zScale = std::max(style.pixelsPerMetre, 0.5f);
    // The lower limits keep the scales positive, and stretching never narrows the lane. At 4
    // pixels per metre and a stretch of 3, a 6 m lane with its margins is 7.2 * 12 = 86.4, so 87
    // pixels wide.
    const float xScale = zScale * std::max(style.lateralStretch, 1.0f);
    const int left = 52, top = 40, bottom = 14, gap = 18;
    const int mapWidth = static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) * xScale));
    const int mapHeight = static_cast<int>(std::ceil((bounds.max.y - bounds.min.y) * zScale));
    const int legendWidth = style.legend ? 150 : 0;
    // Thirteen rows of 22 pixels: the twelve entries below and the start arrow. A new entry needs
    // a higher count here, or the legend can run off the image.
    const int legendHeight = 13 * 22 + 10;
    TextPainter text;
    const int titleWidth = static_cast<int>(std::ceil(text.Width(kTitleHeight, map.title))) + 16;
    const int width = std::max({left + mapWidth + gap + legendWidth, titleWidth, 240});
    const int height = top + std::max(mapHeight, style.legend ? legendHeight : 0) + bottom;
    Canvas canvas(width, height, kBackground);

    auto px = [&](float x) { return left + (x - bounds.min.x) * xScale; };
    // Turned over so that the run goes up the page: with bounds.max.y at 103 and 4 pixels per
    // metre, z 103 lands on row 40 and z 3 on row 440.
    auto py = [&](float z) { return top + (bounds.max.y - z) * zScale; };

    for (const Area& a : map.lane) canvas.Rect(px(a.min.x), py(a.max.y), px(a.max.x), py(a.min.y), kLane);
    // A second pass, so that the fill of a neighbouring piece cannot cover these edges.
    for (const Area& a : map.lane) {
        canvas.Rect(px(a.min.x), py(a.max.y), px(a.min.x) + 2, py(a.min.y), kLaneEdge);
        canvas.Rect(px(a.max.x) - 2, py(a.max.y), px(a.max.x), py(a.min.y), kLaneEdge);
    }

    // Metre marks from the start (or from z 0), every 10 m, or 20 m on small maps.
    const float origin = map.start ? map.start->y : 0.0f;
    const float step = zScale < 4.0f ? 20.0f : 10.0f;
    // Begins at the first whole step from the origin that lies inside the bounds. With origin 5,
    // lower bound -18 and step 10, -2.3 rounds up to -2, so the first line is at z -15 and reads
    // "-20 m".
    for (float z = origin + std::ceil((bounds.min.y - origin) / step) * step; z <= bounds.max.y; z += step) {
        canvas.Rect(static_cast<float>(left), py(z), static_cast<float>(left + mapWidth), py(z) + 1, kFaint);
        text.Draw(canvas, 4, py(z) - 7, 13, std::to_string(static_cast<int>(std::lround(z - origin))) + " m", kText);
    }

    // Zones under everything, the finish line, then what the runner meets.
    auto drawMarks = [&](std::initializer_list<Shape> shapes) {
        for (const MapMark& m : map.marks) {
            if (std::find(shapes.begin(), shapes.end(), m.shape) == shapes.end()) continue;
            // The larger z is the upper edge, so ry0 comes from area.max and stays the smaller
            // row.
            const float rx0 = px(m.area.min.x), rx1 = px(m.area.max.x), ry0 = py(m.area.max.y), ry1 = py(m.area.min.y);
            const Rgba c = ToneColour(m.shape, m.tone);
            const float cx = (rx0 + rx1) * 0.5f, cy = (ry0 + ry1) * 0.5f;
            switch (m.shape) {
                case Shape::SideZone:
                    canvas.Rect(rx0, ry0, rx1, ry1, c);
                    canvas.Frame(rx0, ry0, rx1, ry1, {250, 220, 60, 200});
                    break;
                case Shape::Finish: {
                    const float cell = 5.0f;
                    // At least two rows of cells, 10 pixels, so that the chequered pattern stays
                    // visible at small scales.
                    const float ya = std::min(ry0, cy - cell), yb = std::max(ry1, cy + cell);
                    for (float y = ya; y < yb; y += cell)
                        for (float x = rx0; x < rx1; x += cell) {
                            const bool dark = (static_cast<int>((x - rx0) / cell) + static_cast<int>((y - ya) / cell)) % 2;
                            // Cells at the right and lower edges are cut to the band.
                            canvas.Rect(x, y, std::min(x + cell, rx1), std::min(y + cell, yb), dark ? Rgba{20, 20, 20} : Rgba{250, 250, 250});
                        }
                    break;
                }
                case Shape::Booster:
                case Shape::Hurdle:
                case Shape::Door: {
                    // A default door is 0.4 m deep, just 1.6 pixels at 4 pixels per metre; it is
                    // widened about its centre to 6 pixels to stay readable.
                    const float minHeight = m.shape == Shape::Door ? 6.0f : 5.0f;
                    const float ya = std::min(ry0, cy - minHeight * 0.5f), yb = std::max(ry1, cy + minHeight * 0.5f);
                    canvas.Rect(rx0, ya, rx1, yb, c);
                    // The kill colour is nearly black, so it gets a light outline where the others
                    // get a dark one.
                    canvas.Frame(rx0, ya, rx1, yb, m.tone == Tone::Kill ? Rgba{240, 240, 240} : Rgba{20, 20, 24, 160});
                    break;
                }
                case Shape::Item:
                    // Items have a fixed size in pixels; their area only supplies the centre. The
                    // ring sets Missing apart by form as well as by colour.
                    if (m.tone == Tone::Missing) {
                        canvas.Ring(cx, cy, 6.5f, 2.5f, c);
                    } else {
                        canvas.Disc(cx, cy, 6.0f, {20, 20, 24, 160});
                        canvas.Disc(cx, cy, 5.0f, c);
                    }
                    break;
            }
        }
    };
    // Each call passes over all marks, so stacking goes by kind and not by the order in which they
    // were read.
    drawMarks({Shape::SideZone});
    drawMarks({Shape::Finish});
    drawMarks({Shape::Booster, Shape::Hurdle});
    drawMarks({Shape::Door, Shape::Item});
    if (map.start) {
        // Drawn after the marks so that none hides it. The larger dark arrow beneath serves as
        // outline.
        canvas.Arrow(px(map.start->x), py(map.start->y), 8.0f, {20, 20, 24});
        canvas.Arrow(px(map.start->x), py(map.start->y), 6.0f, {70, 150, 255});
    }

    text.Draw(canvas, 8, 8, kTitleHeight, map.title, kText);
    if (style.legend) {
        struct Entry {
            Shape shape;
            Tone tone;
            const char* label;
        };
        const Entry entries[] = {
            {Shape::Item, Tone::Good, "good item"},      {Shape::Item, Tone::Bad, "bad item"},
            {Shape::Item, Tone::Neutral, "item"},         {Shape::Item, Tone::Missing, "names nothing"},
            {Shape::Door, Tone::Good, "good door"},      {Shape::Door, Tone::Bad, "bad door"},
            {Shape::Booster, Tone::Fast, "fast booster"}, {Shape::Booster, Tone::Slow, "slow booster"},
            {Shape::Hurdle, Tone::Stumble, "stumble"},    {Shape::Hurdle, Tone::Kill, "kill hurdle"},
            {Shape::SideZone, Tone::Left, "side zone"},   {Shape::Finish, Tone::Neutral, "finish line"},
        };
        const float x = static_cast<float>(left + mapWidth + gap);
        float y = static_cast<float>(top);
        for (const Entry& e : entries) {
            const Rgba c = ToneColour(e.shape, e.tone);
            if (e.shape == Shape::Item && e.tone == Tone::Missing)
                canvas.Ring(x + 8, y + 8, 6.5f, 2.5f, c);
            else if (e.shape == Shape::Item)
                canvas.Disc(x + 8, y + 8, 5.0f, c);
            else if (e.shape == Shape::Finish)
                for (int i = 0; i < 4; ++i) canvas.Rect(x + i * 4, y + 3 + (i % 2) * 5, x + i * 4 + 4, y + 8 + (i % 2) * 5, {250, 250, 250});
            else {
                canvas.Rect(x - 1, y + 2, x + 17, y + 14, {120, 126, 138});
                // The side zone's swatch uses alpha 160 instead of the map's 80, so that it stands
                // out on its small grey base.
                canvas.Rect(x, y + 3, x + 16, y + 13, e.shape == Shape::SideZone ? Rgba{250, 220, 60, 160} : c);
            }
            text.Draw(canvas, x + 24, y, 13, e.label, kText);
            y += 22;
        }
        // The thirteenth row: y has moved down 12 * 22 = 264 pixels from the top of the legend.
        canvas.Arrow(x + 8, y + 9, 6.0f, {70, 150, 255});
        text.Draw(canvas, x + 24, y + 1, 13, "start", kText);
    }
    // A member is not moved out implicitly on return; without std::move the whole pixel buffer
    // would be copied.
    return std::move(canvas.image);
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the map is empty";
        return false;
    }
    // The last argument is the row length in bytes, four per pixel with no padding. A result of 0
    // means failure, for instance because the folder does not exist, as stb does not create it.
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace tools
