// The generated sprites. Each is a stack of filled shapes given by signed distance functions in
// a cell spanning -1..1 (y up); coverage comes from the distance, so edges are smooth at any
// cell size. Colours are composited premultiplied, which keeps filtered edges free of fringes.
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {
namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

// Signed distance in cell units: negative inside, zero on the edge, positive outside. The other
// shape functions follow the same convention, and the recipes build on it: min joins two shapes,
// max keeps their overlap, max(a, -b) cuts b out of a, subtracting a constant grows a shape, and
// abs(d) - w turns an outline into a band reaching w to either side.
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
float Box(vec2 p, vec2 c, vec2 half) {
    // Distance past the box's side on each axis, negative while within it.
    const vec2 d = glm::abs(p - c) - half;
    // The first term measures points outside, the second points inside. With half (1, 1) around
    // the origin, p = (2, 0) gives d = (1, -1) and a distance of 1 + 0 = 1; the centre gives 0 +
    // -1 = -1.
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Shrinks the box by r and grows it back by r, so the corners become round while the outer size
// stays `half`. Keep r no larger than the smaller half extent; when they are equal, as in the
// cloud's base, the box becomes a pill.
float RoundBox(vec2 p, vec2 c, vec2 half, float r) { return Box(p, c, half - vec2(r)) - r; }
// A line from a to b with thickness 2r and round ends. The points a and b must differ, as the
// squared length is a divisor.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // Position of the nearest point along the line, 0 at a and 1 at b. The clamp makes points
    // beyond an end measure to that end, which is what rounds it.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Distance to the nearest edge, with the sign found by counting edge crossings. Points may run in
// either direction and the outline may be concave, but the list must not be empty and neighbouring
// points must differ.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last point, so the first pass handles the edge that closes the
    // outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        // Squared distances are compared, leaving a single square root for the end.
        d = std::min(d, glm::dot(b, b));
        // One end is tested with >= and the other with <, so a vertex level with p is not counted
        // for both of its edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // All true or all false means that a ray from p crosses this edge upwards or downwards.
        // Each crossing flips the sign, and an odd number leaves it negative, which is inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Heart(vec2 p) {
    // A heart about 1.6 wide, its point at y = -0.8.
    p = vec2(std::abs(p.x), p.y + 0.8f) / 1.45f;
    auto dot2 = [](vec2 v) { return glm::dot(v, v); };
    float d;
    // The fold by abs(x) leaves one half to solve. Above the line x + y = 1 the nearest edge is
    // the round lobe, a circle about (0.25, 0.75). Below it, the nearest edge is either the notch
    // at (0, 1) or the straight side along x = y, and points with x < y are inside.
    if (p.y + p.x > 1.0f)
        d = std::sqrt(dot2(p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    else
        d = std::sqrt(std::min(dot2(p - vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f) * vec2(1.0f)))) *
            (p.x - p.y < 0.0f ? -1.0f : 1.0f);
    // Undoes the division by 1.45 so that the result is in cell units again, as the coverage
    // calculation expects. The cell's centre comes out at about -0.39 * 1.45 = -0.57.
    return d * 1.45f;
}
// Outline of a star: tips at radius `outer` alternate with notches at radius `inner`, running
// counterclockwise from a tip at the top. `turn` rotates the whole star in radians.
std::vector<vec2> StarPoints(int points, float outer, float inner, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Neighbouring vertices are pi / points apart: 5 points make 10 vertices at steps of 36
        // degrees.
        const float a = 3.14159265f * 0.5f + turn + 3.14159265f * static_cast<float>(i) / points;
        const float r = i % 2 ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}
// Turns counterclockwise for positive angles, because y points up.
vec2 Rotate(vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Paints premultiplied RGBA into a square of `size` pixels.
class Painter {
public:
    explicit Painter(int size) : size_(size), px_(static_cast<std::size_t>(size) * size, vec4(0.0f)) {}

    // Paints a shape over what is already there, so a recipe's later fills cover its earlier ones.
    // `soften` is the width of the edge fade in cell units; at 0 the fade is one pixel wide.
    void Fill(const Sdf& sdf, vec4 color, float soften = 0.0f) {
        // The cell is 2 units across, so a unit is half the size in pixels: 32 for a 64-pixel
        // square.
        const float pxPerUnit = size_ * 0.5f;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples at the pixel's centre and flips y, since pixel rows run downwards. In a
                // 4-pixel square the top left pixel is at (-0.75, 0.75).
                const vec2 p((x + 0.5f) / pxPerUnit - 1.0f, 1.0f - (y + 0.5f) / pxPerUnit);
                const float d = sdf(p);
                // A pixel on the edge gets 0.5, half a fade width inside it gets 1, and half a
                // fade width outside it gets 0.
                float cover = soften > 0.0f ? std::clamp(0.5f - d / soften, 0.0f, 1.0f)
                                            : std::clamp(0.5f - d * pxPerUnit, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const float a = color.w * cover;
                vec4& dst = px_[static_cast<std::size_t>(y) * size_ + x];
                // Premultiplied "over": the new colour is scaled by its alpha and the old pixel
                // keeps the remaining share. White at half coverage on an empty pixel gives 0.5 in
                // all four channels.
                dst = vec4(glm::vec3(color) * a, a) + dst * (1.0f - a);
            }
    }
    // A filled shape with a darker rim: the rim is the shape grown by `width`.
    void Outlined(const Sdf& sdf, vec4 fill, vec4 rim, float width) {
        // The larger rim shape has to go first; the fill then hides all of it but the outer band
        // of `width`. A recipe must leave that much room inside the cell.
        Fill([&](vec2 p) { return sdf(p) - width; }, rim);
        Fill(sdf, fill);
    }
    // Alpha from a function of the point (glows, ramps).
    void Alpha(const std::function<float(vec2)>& alpha, vec4 color) {
        const float pxPerUnit = size_ * 0.5f;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const vec2 p((x + 0.5f) / pxPerUnit - 1.0f, 1.0f - (y + 0.5f) / pxPerUnit);
                // The clamp lets recipes return values below 0 or above 1, which several of the
                // glows rely on.
                const float a = color.w * std::clamp(alpha(p), 0.0f, 1.0f);
                vec4& dst = px_[static_cast<std::size_t>(y) * size_ + x];
                dst = vec4(glm::vec3(color) * a, a) + dst * (1.0f - a);
            }
    }
    const std::vector<vec4>& pixels() const { return px_; }

private:
    int size_;
    std::vector<vec4> px_;  // top row first
};

const vec4 kWhite(1.0f);
const vec4 kInk(0.16f, 0.13f, 0.2f, 1.0f);
vec4 Hex(const char* h) { return HexColor(h); }

// Draws an arrow pointing up, turned counterclockwise by `turn`. At a quarter turn the tip (0,
// 0.9) moves to (-0.9, 0), so the arrow points left.
void Arrow(Painter& g, float turn) {
    const std::vector<vec2> head = {Rotate({0.0f, 0.9f}, turn), Rotate({-0.75f, 0.1f}, turn), Rotate({0.75f, 0.1f}, turn)};
    // The head's corners were turned, but the shaft is an upright box, so the sample point is
    // turned back by the same angle instead. The shaft's top reaches into the head so the two join
    // without a gap, and subtracting 0.04 rounds the outer corners.
    g.Fill([&](vec2 p) {
        return std::min(Polygon(p, head), RoundBox(Rotate(p, -turn), {0.0f, -0.35f}, {0.28f, 0.55f}, 0.08f)) - 0.04f;
    }, kWhite);
}

using Recipe = std::function<void(Painter&)>;

const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    // Built once, on first use. An entry's position decides its cell in the atlas, so inserting
    // one moves the cells after it. The entry "white" must stay, as the constructor looks it up;
    // its distance of -1 everywhere fills the cell right to its border.
    static const std::vector<std::pair<std::string, Recipe>> recipes = {
        {"white", [](Painter& g) { g.Fill([](vec2) { return -1.0f; }, kWhite); }},
        {"square", [](Painter& g) { g.Fill([](vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}); }, kWhite); }},
        {"confetti", [](Painter& g) { g.Fill([](vec2 p) { return Box(p, {0, 0}, {0.9f, 0.55f}); }, kWhite); }},
        {"rounded", [](Painter& g) { g.Fill([](vec2 p) { return RoundBox(p, {0, 0}, {0.97f, 0.97f}, 0.35f); }, kWhite); }},
        {"circle", [](Painter& g) { g.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.96f); }, kWhite); }},
        {"ring", [](Painter& g) { g.Fill([](vec2 p) { return std::abs(Circle(p, {0, 0}, 0.8f)) - 0.14f; }, kWhite); }},
        {"soft", [](Painter& g) {
             // r is 1 at the centre and 0 from radius 1 outwards. The cubic levels off at both
             // ends, so neither the middle nor the rim shows a crease; r = 0.5 gives 0.25 * 2 =
             // 0.5.
             g.Alpha([](vec2 p) { const float r = 1.0f - std::min(glm::length(p), 1.0f); return r * r * (3 - 2 * r); }, kWhite);
         }},
        {"puff", [](Painter& g) {
             const vec2 c[] = {{-0.3f, -0.15f}, {0.3f, -0.1f}, {0.0f, 0.25f}, {0.05f, -0.3f}};
             g.Alpha([&](vec2 p) {
                 float a = 0.0f;
                 // Takes the strongest of four discs that fade to 0 at a distance of 0.62, so
                 // overlaps do not add up.
                 for (vec2 k : c) a = std::max(a, 1.0f - glm::length(p - k) / 0.62f);
                 // The gain of 1.8 makes the core solid: alpha reaches 1 where a is about 0.56,
                 // roughly 0.28 from a disc's centre.
                 return std::min(1.0f, a * 1.8f);
             }, kWhite);
         }},
        {"gradient", [](Painter& g) { g.Alpha([](vec2 p) { return 0.5f - 0.5f * p.y; }, kWhite); }},
        {"streak", [](Painter& g) {
             // Fades linearly towards the left and right ends and more gently, by a parabola,
             // towards top and bottom.
             g.Alpha([](vec2 p) { return (1.0f - std::abs(p.x)) * (1.0f - p.y * p.y); }, kWhite);
         }},
        {"sparkle", [](Painter& g) {
             const auto star = StarPoints(4, 0.98f, 0.22f);
             g.Fill([&](vec2 p) { return Polygon(p, star); }, kWhite);
             // A faint glow of 0.6 at the centre, gone at radius 0.6. The star is already solid
             // white, so the glow shows just in the gaps between its arms.
             g.Alpha([](vec2 p) { return 0.6f - glm::length(p); }, kWhite);
         }},
        {"arrow", [](Painter& g) { Arrow(g, 0.0f); }},
        {"arrow_up", [](Painter& g) { Arrow(g, 0.0f); }},
        {"arrow_down", [](Painter& g) { Arrow(g, 3.14159265f); }},
        {"arrow_left", [](Painter& g) { Arrow(g, 1.5707963f); }},
        {"arrow_right", [](Painter& g) { Arrow(g, -1.5707963f); }},
        {"heart", [](Painter& g) {
             // Scaling the point by 1.12 shrinks the heart to leave room for its rim; dividing the
             // result by 1.12 brings the distance back to cell units.
             g.Outlined([](vec2 p) { return Heart(p * 1.12f) / 1.12f; }, Hex("#FF4D6D"), Hex("#C81E4A"), 0.07f);
             g.Fill([](vec2 p) { return Circle(p, {-0.38f, 0.36f}, 0.14f); }, vec4(1.0f, 1.0f, 1.0f, 0.75f));
         }},
        {"coin", [](Painter& g) {
             g.Outlined([](vec2 p) { return Circle(p, {0, 0}, 0.88f); }, Hex("#FFC83D"), Hex("#D98A12"), 0.08f);
             // A band centred on radius 0.66 and reaching 0.05 to either side, so it runs from
             // 0.61 to 0.71.
             g.Fill([](vec2 p) { return std::abs(Circle(p, {0, 0}, 0.66f)) - 0.05f; }, Hex("#F0A81E"));
             const auto star = StarPoints(5, 0.42f, 0.19f);
             g.Fill([&](vec2 p) { return Polygon(p, star); }, Hex("#FFE58A"));
             g.Fill([](vec2 p) { return Segment(p, {-0.5f, 0.42f}, {-0.3f, 0.6f}, 0.06f); }, vec4(1, 1, 1, 0.7f));
         }},
        {"star", [](Painter& g) {
             const auto star = StarPoints(5, 0.95f, 0.45f);
             // Adding 0.08 shrinks the star, and the rim of the same width grows it back, so the
             // rim's outer edge is the star as listed and the yellow lies inside it.
             g.Outlined([&](vec2 p) { return Polygon(p, star) + 0.08f; }, Hex("#FFD23F"), Hex("#E8912D"), 0.08f);
         }},
        {"gem", [](Painter& g) {
             const std::vector<vec2> outline = {{-0.55f, 0.6f}, {0.55f, 0.6f}, {0.9f, 0.15f}, {0.0f, -0.85f}, {-0.9f, 0.15f}};
             g.Outlined([&](vec2 p) { return Polygon(p, outline); }, Hex("#5ED6F0"), Hex("#2A8CC4"), 0.07f);
             const std::vector<vec2> table = {{-0.3f, 0.6f}, {0.3f, 0.6f}, {0.45f, 0.15f}, {-0.45f, 0.15f}};
             // The facets are painted over the finished gem and reuse corners of its outline, so a
             // change to the outline has to be carried over to them.
             g.Fill([&](vec2 p) { return Polygon(p, table); }, Hex("#B5F1FF"));
             const std::vector<vec2> side = {{-0.45f, 0.15f}, {0.0f, -0.85f}, {-0.9f, 0.15f}};
             g.Fill([&](vec2 p) { return Polygon(p, side); }, Hex("#3FB8E0"));
         }},
        {"crown", [](Painter& g) {
             const std::vector<vec2> body = {{-0.74f, -0.55f}, {0.74f, -0.55f}, {0.8f, 0.42f}, {0.4f, 0.0f},
                                             {0.0f, 0.58f}, {-0.4f, 0.0f}, {-0.8f, 0.42f}};
             // The balls are joined to the body before outlining. Outlined separately, they would
             // show rims where they overlap the points.
             auto shape = [&](vec2 p) {
                 float d = Polygon(p, body);
                 for (vec2 c : {vec2(-0.8f, 0.5f), vec2(0.0f, 0.66f), vec2(0.8f, 0.5f)}) d = std::min(d, Circle(p, c, 0.12f));
                 return d;
             };
             g.Outlined(shape, Hex("#FFC83D"), Hex("#D98A12"), 0.07f);
             g.Fill([](vec2 p) { return RoundBox(p, {0, -0.45f}, {0.74f, 0.1f}, 0.04f); }, Hex("#F0A81E"));
             g.Fill([](vec2 p) { return Circle(p, {0, -0.12f}, 0.12f); }, Hex("#FF4D6D"));
         }},
        {"hand", [](Painter& g) {
             // Finger, fist and thumb form a single shape, so the ink runs around the whole hand
             // and not between its parts.
             auto shape = [](vec2 p) {
                 float d = Segment(p, {-0.05f, 0.0f}, {-0.05f, 0.78f}, 0.17f);                // pointing finger
                 d = std::min(d, RoundBox(p, {0.12f, -0.42f}, {0.45f, 0.42f}, 0.22f));         // palm and fist
                 d = std::min(d, Segment(p, {-0.32f, -0.25f}, {-0.58f, 0.05f}, 0.14f));        // thumb
                 return d;
             };
             g.Outlined(shape, kWhite, kInk, 0.08f);
             g.Fill([](vec2 p) { return Segment(p, {0.12f, -0.12f}, {0.12f, -0.32f}, 0.025f); }, vec4(0.75f, 0.72f, 0.8f, 1));
             g.Fill([](vec2 p) { return Segment(p, {0.34f, -0.12f}, {0.34f, -0.32f}, 0.025f); }, vec4(0.75f, 0.72f, 0.8f, 1));
         }},
        {"lock", [](Painter& g) {
             // The second argument of max keeps the part of the ring above y = 0.2, which leaves
             // the arch of the shackle.
             g.Fill([](vec2 p) { return std::max(std::abs(Circle(p, {0, 0.25f}, 0.42f)) - 0.11f, -p.y + 0.2f); }, Hex("#B9C0CC"));
             // The two legs carry the arch down to y = -0.1. The body's top is at 0.06 and it is
             // painted afterwards, so it hides their ends.
             g.Fill([](vec2 p) { return Segment(p, {-0.42f, 0.25f}, {-0.42f, -0.1f}, 0.11f); }, Hex("#B9C0CC"));
             g.Fill([](vec2 p) { return Segment(p, {0.42f, 0.25f}, {0.42f, -0.1f}, 0.11f); }, Hex("#B9C0CC"));
             g.Outlined([](vec2 p) { return RoundBox(p, {0, -0.42f}, {0.68f, 0.48f}, 0.14f); }, Hex("#FFC83D"), Hex("#D98A12"), 0.06f);
             g.Fill([](vec2 p) { return std::min(Circle(p, {0, -0.35f}, 0.12f), Segment(p, {0, -0.4f}, {0, -0.62f}, 0.05f)); },
                    Hex("#8A5A12"));
         }},
        {"play", [](Painter& g) {
             const std::vector<vec2> tri = {{-0.45f, 0.7f}, {-0.45f, -0.7f}, {0.75f, 0.0f}};
             // Subtracting 0.1 grows the triangle by that amount and rounds its corners.
             g.Fill([&](vec2 p) { return Polygon(p, tri) - 0.1f; }, kWhite);
         }},
        {"close", [](Painter& g) {
             g.Fill([](vec2 p) {
                 return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.17f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.17f));
             }, kWhite);
         }},
        {"check", [](Painter& g) {
             g.Fill([](vec2 p) {
                 return std::min(Segment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.16f), Segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.16f));
             }, kWhite);
         }},
        {"plus", [](Painter& g) {
             g.Fill([](vec2 p) { return std::min(Segment(p, {-0.65f, 0}, {0.65f, 0}, 0.17f), Segment(p, {0, -0.65f}, {0, 0.65f}, 0.17f)); },
                    kWhite);
         }},
        {"minus", [](Painter& g) { g.Fill([](vec2 p) { return Segment(p, {-0.65f, 0}, {0.65f, 0}, 0.17f); }, kWhite); }},
        {"gear", [](Painter& g) {
             g.Fill([](vec2 p) {
                 const float a = std::atan2(p.y, p.x);
                 // cos(8a) peaks eight times per turn, giving eight teeth. Multiplying by 3 and
                 // clamping flattens the peaks and valleys, so the radius moves between 0.74 -
                 // 0.12 = 0.62 and 0.74 + 0.12 = 0.86.
                 const float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * 0.12f;
                 // The second argument of max cuts the round hole of radius 0.3.
                 return std::max(glm::length(p) - (0.74f + teeth), -Circle(p, {0, 0}, 0.3f));
             }, kWhite);
         }},
        {"ad", [](Painter& g) {
             const std::vector<vec2> tri = {{-0.2f, 0.32f}, {-0.2f, -0.32f}, {0.35f, 0.0f}};
             // The triangle is cut out and not painted, so whatever lies behind the sprite shows
             // through it.
             g.Fill([&](vec2 p) { return std::max(RoundBox(p, {0, 0}, {0.9f, 0.62f}, 0.2f), -(Polygon(p, tri) - 0.04f)); }, kWhite);
         }},
        {"sound", [](Painter& g) {
             const std::vector<vec2> cone = {{-0.75f, 0.25f}, {-0.4f, 0.25f}, {0.05f, 0.65f}, {0.05f, -0.65f}, {-0.4f, -0.25f}, {-0.75f, -0.25f}};
             g.Fill([&](vec2 p) { return Polygon(p, cone) - 0.04f; }, kWhite);
             // A ring around the origin, cut to the part right of x = 0.2, so that an arc remains
             // beside the speaker.
             g.Fill([](vec2 p) { return std::max(std::abs(Circle(p, {0.0f, 0}, 0.42f)) - 0.07f, 0.2f - p.x); }, kWhite);
             g.Fill([](vec2 p) { return std::max(std::abs(Circle(p, {0.0f, 0}, 0.72f)) - 0.07f, 0.3f - p.x); }, kWhite);
         }},
        {"sound_off", [](Painter& g) {
             const std::vector<vec2> cone = {{-0.75f, 0.25f}, {-0.4f, 0.25f}, {0.05f, 0.65f}, {0.05f, -0.65f}, {-0.4f, -0.25f}, {-0.75f, -0.25f}};
             g.Fill([&](vec2 p) { return Polygon(p, cone) - 0.04f; }, kWhite);
             g.Fill([](vec2 p) {
                 return std::min(Segment(p, {0.3f, -0.3f}, {0.8f, 0.3f}, 0.09f), Segment(p, {0.3f, 0.3f}, {0.8f, -0.3f}, 0.09f));
             }, kWhite);
         }},
        {"music", [](Painter& g) {
             g.Fill([](vec2 p) {
                 float d = std::min(Circle(p, {-0.45f, -0.5f}, 0.25f), Circle(p, {0.45f, -0.35f}, 0.25f));
                 d = std::min(d, Segment(p, {-0.24f, -0.5f}, {-0.24f, 0.6f}, 0.07f));
                 d = std::min(d, Segment(p, {0.66f, -0.35f}, {0.66f, 0.75f}, 0.07f));
                 // The beam starts and ends exactly at the tops of the two stems; move them
                 // together.
                 return std::min(d, Segment(p, {-0.24f, 0.6f}, {0.66f, 0.75f}, 0.11f));
             }, kWhite);
         }},
        {"vibrate", [](Painter& g) {
             // Subtracting the inner box leaves a hollow frame with a transparent screen.
             g.Fill([](vec2 p) { return std::max(RoundBox(p, {0, 0}, {0.36f, 0.72f}, 0.12f), -RoundBox(p, {0, 0.05f}, {0.24f, 0.5f}, 0.04f)); },
                    kWhite);
             // s mirrors the same pair of bars to the left and the right.
             for (float s : {-1.0f, 1.0f})
                 g.Fill([s](vec2 p) { return std::min(Segment(p, {s * 0.58f, -0.35f}, {s * 0.58f, 0.35f}, 0.06f),
                                                      Segment(p, {s * 0.8f, -0.2f}, {s * 0.8f, 0.2f}, 0.06f)); }, kWhite);
         }},
        {"cloud", [](Painter& g) {
             g.Fill([](vec2 p) {
                 // The corner radius equals the half height, so the base has fully round ends.
                 float d = RoundBox(p, {0, -0.3f}, {0.85f, 0.3f}, 0.3f);
                 d = std::min(d, Circle(p, {-0.3f, 0.0f}, 0.4f));
                 return std::min(d, Circle(p, {0.2f, 0.15f}, 0.5f));
             }, kWhite);
         }},
        {"gift", [](Painter& g) {
             g.Outlined([](vec2 p) { return RoundBox(p, {0, -0.3f}, {0.72f, 0.55f}, 0.08f); }, Hex("#FF6B9A"), Hex("#C8336A"), 0.06f);
             g.Outlined([](vec2 p) { return RoundBox(p, {0, 0.35f}, {0.85f, 0.18f}, 0.06f); }, Hex("#FF8FB1"), Hex("#C8336A"), 0.06f);
             // Painted after the box and the lid, so the ribbon runs across both.
             g.Fill([](vec2 p) { return Box(p, {0, -0.1f}, {0.13f, 0.75f}); }, Hex("#FFD23F"));
             g.Fill([](vec2 p) { return std::min(std::abs(Circle(p, {-0.25f, 0.7f}, 0.2f)) - 0.06f,
                                                 std::abs(Circle(p, {0.25f, 0.7f}, 0.2f)) - 0.06f); }, Hex("#FFD23F"));
         }},
        {"cash", [](Painter& g) {
             g.Outlined([](vec2 p) { return RoundBox(p, {0, 0}, {0.9f, 0.52f}, 0.08f); }, Hex("#5FD07A"), Hex("#2E9A4C"), 0.06f);
             // The band trick applied to a rounded box: a thin frame 0.03 to either side of its
             // outline.
             g.Fill([](vec2 p) { return std::abs(RoundBox(p, {0, 0}, {0.72f, 0.36f}, 0.05f)) - 0.03f; }, Hex("#2E9A4C"));
             g.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.22f); }, Hex("#B8F0C6"));
         }},
        {"home", [](Painter& g) {
             const std::vector<vec2> roof = {{-0.9f, 0.05f}, {0.0f, 0.85f}, {0.9f, 0.05f}};
             g.Fill([&](vec2 p) {
                 const float d = std::min(Polygon(p, roof) - 0.04f, Box(p, {0, -0.4f}, {0.62f, 0.48f}));
                 // The door is cut from roof and walls already joined, so neither can fill it
                 // again.
                 return std::max(d, -RoundBox(p, {0, -0.55f}, {0.18f, 0.34f}, 0.05f));
             }, kWhite);
         }},
        {"shield", [](Painter& g) {
             const std::vector<vec2> s = {{-0.7f, 0.72f}, {0.7f, 0.72f}, {0.7f, 0.05f}, {0.0f, -0.88f}, {-0.7f, 0.05f}};
             g.Fill([&](vec2 p) { return Polygon(p, s) - 0.05f; }, kWhite);
             g.Fill([](vec2 p) { return std::min(Segment(p, {-0.32f, 0.0f}, {-0.08f, -0.25f}, 0.08f),
                                                 Segment(p, {-0.08f, -0.25f}, {0.35f, 0.32f}, 0.08f)); }, Hex("#4DA3FF"));
         }},
    };
    return recipes;
}

// Four bytes per pixel, in the painter's order with the top row first and the colour still
// premultiplied. Values are clamped and then rounded, so 0.5 becomes 128.
std::vector<std::uint8_t> ToBytes(const Painter& g) {
    std::vector<std::uint8_t> out;
    out.reserve(g.pixels().size() * 4);
    for (const vec4& c : g.pixels())
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f)));
    return out;
}

}  // namespace

// Draws one sprite on its own at any size, without building the atlas. An unknown name gives an
// empty vector, and a size below 1 is raised to 1 pixel.
std::vector<std::uint8_t> SpriteAtlas::Draw(std::string_view name, int size) {
    for (const auto& [n, recipe] : Recipes())
        if (n == name) {
            Painter g(std::max(1, size));
            recipe(g);
            return ToBytes(g);
        }
    return {};
}

// Draws the recipes into one texture, eight cells to a row from the top left, and records the name
// and texture rectangle of each. names_ and rects_ share their index, so they must grow together.
SpriteAtlas::SpriteAtlas() {
    const auto& recipes = Recipes();
    const int perRow = 8;
    // Rounds up so that a partly filled last row still gets its space: 39 recipes need (39 + 7) /
    // 8 = 5 rows.
    const int rows = (static_cast<int>(recipes.size()) + perRow - 1) / perRow;
    int side = kCell * perRow;
    // Raises the height to the next power of two. With cells of 64 pixels, 5 rows need 320 and get
    // 512; the rest stays transparent.
    const int height = std::max(kCell, 1 << static_cast<int>(std::ceil(std::log2(std::max(1, rows * kCell)))));
    texture_ = std::make_shared<Texture>(side, height, glm::vec4(0.0f));
    texture_->wrap = TextureWrap::Clamp;
    // Cells are drawn a little inside their squares so that filtering never reaches a neighbour.
    const int pad = 2, inner = kCell - 2 * pad;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const int cx = static_cast<int>(i) % perRow, cy = static_cast<int>(i) / perRow;
        Painter g(inner);
        recipes[i].second(g);
        const auto& px = g.pixels();
        for (int y = 0; y < inner; ++y)
            for (int x = 0; x < inner; ++x) {
                const vec4& c = px[static_cast<std::size_t>(y) * inner + x];
                // Painter rows go top-down; texture rows go bottom-up.
                texture_->SetPixel(cx * kCell + pad + x, height - 1 - (cy * kCell + pad + y), c);
            }
        // The rectangle covers the drawn area without the padding, as fractions of the texture.
        const float u = static_cast<float>(cx * kCell + pad) / side;
        // v is the lower edge, as texture rows count from the bottom. Its numerator is the texture
        // row that received the painter's last row.
        const float v = static_cast<float>(height - (cy * kCell + pad + inner)) / height;
        names_.push_back(recipes[i].first);
        rects_.push_back({u, v, static_cast<float>(inner) / side, static_cast<float>(inner) / height});
    }
    glm::vec4 white;
    Find("white", white);
    // The centre of the white cell: never near an edge.
    white_ = {white.x + white.z * 0.5f, white.y + white.w * 0.5f, 0.0f, 0.0f};
}

// The atlas is drawn on the first call, which bears the whole cost; later calls return the same
// object.
const SpriteAtlas& SpriteAtlas::Instance() {
    static const SpriteAtlas atlas;
    return atlas;
}

// Writes the rectangle as left, bottom, width and height, or leaves uvRect untouched and returns
// false for an unknown name.
bool SpriteAtlas::Find(std::string_view name, glm::vec4& uvRect) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) {
            uvRect = rects_[i];
            return true;
        }
    return false;
}

bool SpriteAtlas::Has(std::string_view name) const {
    glm::vec4 r;
    return Find(name, r);
}

}  // namespace engine
