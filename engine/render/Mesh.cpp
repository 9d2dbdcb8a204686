// Primitive generation. Round shapes are lathed from a profile in the (radius, y) plane; flat
// shapes are grids. Hard edges (box faces, cylinder caps) get their own vertices so that their
// normals stay crisp.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>

namespace engine {
namespace {

// Turns shape descriptions into indexed triangles with normals, UVs and bounds, and picks how
// finely round ones are cut. On the way to a draw, a shape passes through DetailedShape (segment
// count), UnitShape (size moved into a scale) and MeshCache::Get, which calls BuildMesh on a miss.
// Build sends round shapes to Lathe as profile strips and flat-sided ones to AddGridFace. Key
// decides which shapes count as equal, and both SameAs and Hash rest on it. The lower limits on
// size and radius are repeated in Build, HalfExtents and DetailedShape, so they have to change
// together.
constexpr float kPi = 3.14159265358979f;

// Starts at 1, so the default id of 0 marks a MeshData that BuildMesh did not make. Being atomic,
// it gives distinct ids even to builds on different threads.
std::atomic<std::uint64_t> g_nextMeshId{1};

// One point of a lathe profile. Neighbours within a strip share smooth shading; a hard edge needs
// the same point again in another strip with another normal.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, y)
    float v;
};
using Strip = std::vector<ProfilePoint>;

// Rings around +y, one per profile point; consecutive points of a strip are joined by quads.
// The profile runs over the outside from bottom to top, which makes the triangles face outwards.
void Lathe(MeshData& m, const std::vector<Strip>& strips, int segments) {
    for (const Strip& strip : strips) {
        // Indices are absolute, so each strip starts counting from the vertices already in the
        // mesh.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // With 24 segments a ring has 25 vertices: the first and last share a position but carry u
        // = 0 and u = 1. Joining them would squeeze the whole texture backwards into the last
        // quad.
        const int ring = segments + 1;  // the seam is doubled for the UVs
        for (const ProfilePoint& p : strip)
            for (int j = 0; j <= segments; ++j) {
                const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                const float s = std::sin(a), c = std::cos(a);
                const glm::vec3 n = glm::normalize(glm::vec3(p.normal.x * s, p.normal.y, p.normal.x * c));
                m.vertices.push_back({{p.radius * s, p.y, p.radius * c}, n, {static_cast<float>(j) / segments, p.v}});
            }
        for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
            // At a pole all vertices of the ring coincide, so one triangle of each quad has no
            // area and is left out. A low pole collapses a and b, a high pole c and d. A sphere of
            // 24 segments has 12 bands and thus 12 × 24 × 2 − 2 × 24 = 528 triangles.
            const bool lowPole = strip[i].radius <= 0.0f, highPole = strip[i + 1].radius <= 0.0f;
            for (int j = 0; j < segments; ++j) {
                const auto a = base + static_cast<std::uint32_t>(i * ring + j);
                const std::uint32_t b = a + 1, c = a + ring + 1, d = a + ring;
                if (!lowPole) m.indices.insert(m.indices.end(), {a, b, c});
                if (!highPole) m.indices.insert(m.indices.end(), {a, c, d});
            }
        }
    }
}

// Quarter circle of a hemisphere: from the pole (lat = -90) to the equator or the other way.
void AddArc(Strip& strip, float radius, float centreY, float fromDeg, float toDeg, int steps, float v0, float v1) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float lat = glm::radians(fromDeg + (toDeg - fromDeg) * t);
        // Rounding leaves the cosine at ±90 degrees a hair off zero. Snapping it gives the exact 0
        // that Lathe treats as a pole.
        const float r = std::abs(std::cos(lat)) < 1e-6f ? 0.0f : radius * std::cos(lat);
        strip.push_back({r, centreY + radius * std::sin(lat), {std::cos(lat), std::sin(lat)}, v0 + (v1 - v0) * t});
    }
}

// Lays a us × vs grid of vertices over the parallelogram spanned by `du` and `dv`. The front is
// the side cross(du, dv) points to, which sets both the normal and the winding, so swapping the
// two turns the face over.
void AddGridFace(MeshData& m, const glm::vec3& origin, const glm::vec3& du, const glm::vec3& dv,
                 const std::vector<float>& us, const std::vector<float>& vs,
                 const std::function<void(glm::vec3&, glm::vec3&)>& shape) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 faceNormal = glm::normalize(glm::cross(du, dv));
    for (float v : vs)
        for (float u : us) {
            glm::vec3 p = origin + du * u + dv * v, n = faceNormal;
            // An empty function leaves the face flat. Otherwise it may move the point and replace
            // the normal, while the UV keeps the grid position from before the move.
            if (shape) shape(p, n);
            m.vertices.push_back({p, n, {u, v}});
        }
    const auto w = static_cast<std::uint32_t>(us.size());
    for (std::uint32_t y = 0; y + 1 < vs.size(); ++y)
        for (std::uint32_t x = 0; x + 1 < w; ++x) {
            const std::uint32_t a = base + y * w + x, b = a + 1, c = a + w + 1, d = a + w;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
}

// Six faces of a box of half extents `h`; each face is a grid over the 0..1 stops of its two axes.
void AddBoxFaces(MeshData& m, glm::vec3 h, const std::vector<float> stops[3],
                 const std::function<void(glm::vec3&, glm::vec3&)>& shape) {
    // Full edge vectors, because the stops run from 0 to 1 across the whole face.
    const glm::vec3 X(2 * h.x, 0, 0), Y(0, 2 * h.y, 0), Z(0, 0, 2 * h.z);
    const auto &sx = stops[0], &sy = stops[1], &sz = stops[2];
    // origin, u and v for each face so that cross(u, v) points outwards.
    AddGridFace(m, {-h.x, -h.y, h.z}, X, Y, sx, sy, shape);    // +z
    AddGridFace(m, {h.x, -h.y, -h.z}, -X, Y, sx, sy, shape);   // -z
    AddGridFace(m, {h.x, -h.y, h.z}, -Z, Y, sz, sy, shape);    // +x
    AddGridFace(m, {-h.x, -h.y, -h.z}, Z, Y, sz, sy, shape);   // -x
    AddGridFace(m, {-h.x, h.y, h.z}, X, -Z, sx, sz, shape);    // +y
    AddGridFace(m, {-h.x, -h.y, -h.z}, X, Z, sx, sz, shape);   // -y
}

// Counts below 3 cannot enclose an area and mean "use the default"; the cap of 256 bounds the
// vertex count.
int SegmentsOr(const MeshShape& s, int fallback) { return s.segments >= 3 ? std::min(s.segments, 256) : fallback; }

MeshData Build(const MeshShape& s) {
    MeshData m;
    // Negative extents count as positive, and the lower limit keeps edge vectors from having zero
    // length, which faceNormal could not be normalized from.
    const glm::vec3 size = glm::max(glm::abs(s.size), glm::vec3(1e-4f));
    const float radius = std::max(s.radius, 1e-4f);
    const float height = std::max(s.height, 1e-4f);
    switch (s.type) {
        case PrimitiveType::Box: {
            const std::vector<float> plain[3] = {{0, 1}, {0, 1}, {0, 1}};
            AddBoxFaces(m, size * 0.5f, plain, nullptr);
            break;
        }
        case PrimitiveType::RoundedBox: {
            const glm::vec3 h = size * 0.5f;
            // A radius beyond half the shortest side would make `inner` negative and turn the
            // clamp range in `shape` inside out.
            const float r = std::clamp(s.cornerRadius, 0.0f, std::min({h.x, h.y, h.z}));
            const glm::vec3 inner = h - glm::vec3(r);
            // Each axis gets k stops inside each corner band and one flat span between them; face
            // points are then pushed out onto the rounded surface.
            const int k = r > 1e-5f ? std::max(2, SegmentsOr(s, 16) / 4) : 1;
            std::vector<float> stops[3];
            for (int axis = 0; axis < 3; ++axis) {
                // The corner radius as a fraction of the full side. With h = 0.5, r = 0.1 and k =
                // 4 the stops are 0, 0.025, 0.05, 0.075, 0.1, then 0.9 to 1 in the same steps: 10
                // stops, so 100 vertices per face.
                const float band = r / (2.0f * h[axis]);
                for (int i = 0; i <= k; ++i) stops[axis].push_back(band * static_cast<float>(i) / k);
                // Counts down so that the stops stay ascending, which the grid's winding and
                // std::unique both rely on.
                for (int i = k; i >= 0; --i) stops[axis].push_back(1.0f - band * static_cast<float>(i) / k);
                // When the radius is half the side, both bands end at 0.5 and the flat span
                // vanishes. Merging the equal stops avoids a row of quads without area.
                stops[axis].erase(std::unique(stops[axis].begin(), stops[axis].end(),
                                              [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                                  stops[axis].end());
            }
            auto shape = [r, inner](glm::vec3& p, glm::vec3& n) {
                if (r <= 1e-5f) return;
                // q is the nearest point of the inner box, and the surface lies r away from it. On
                // the flat span that gives p back unchanged. For h = 0.5 and r = 0.1 the corner
                // (0.5, 0.5, 0.5) has q = (0.4, 0.4, 0.4) and lands near 0.458 on each axis. Two
                // faces meeting at an edge compute the same point and normal there, so no seam
                // shows.
                const glm::vec3 q = glm::clamp(p, -inner, inner);
                const glm::vec3 d = p - q;
                if (glm::length(d) > 1e-7f) n = glm::normalize(d);
                p = q + n * r;
            };
            AddBoxFaces(m, h, stops, shape);
            break;
        }
        case PrimitiveType::Sphere: {
            const int seg = SegmentsOr(s, 24);
            Strip strip;
            AddArc(strip, radius, 0.0f, -90.0f, 90.0f, seg / 2, 0.0f, 1.0f);
            Lathe(m, {strip}, seg);
            break;
        }
        case PrimitiveType::Capsule: {
            const int seg = SegmentsOr(s, 24);
            // A height below the diameter is raised to it, so the shape becomes a sphere rather
            // than overlapping caps.
            const float half = std::max(height * 0.5f, radius);
            const float body = half - radius;
            // Share of the total height one cap takes in v. With radius 0.5 and height 2, `half`
            // is 1 and vEdge 0.25, so the straight side spans v 0.25 to 0.75.
            const float vEdge = radius / (2.0f * half);
            Strip strip;
            AddArc(strip, radius, -body, -90.0f, 0.0f, seg / 4, 0.0f, vEdge);
            Strip top;
            AddArc(top, radius, body, 0.0f, 90.0f, seg / 4, 1.0f - vEdge, 1.0f);
            if (body <= 1e-5f) top.erase(top.begin());  // no straight part: the equators coincide
            // Both arcs form one strip, so the quads between the two equators become the straight
            // side. Normals are horizontal at both ends, which keeps the shading smooth across the
            // joints.
            strip.insert(strip.end(), top.begin(), top.end());
            Lathe(m, {strip}, seg);
            break;
        }
        case PrimitiveType::Cylinder: {
            const int seg = SegmentsOr(s, 24);
            const float y = height * 0.5f;
            // Three strips: bottom cap from centre to rim, side going up, top cap from rim to
            // centre. Each rim occurs in two strips, once with the cap's normal and once with the
            // side's.
            Lathe(m,
                  {{{0, -y, {0, -1}, 0}, {radius, -y, {0, -1}, 1}},
                   {{radius, -y, {1, 0}, 0}, {radius, y, {1, 0}, 1}},
                   {{radius, y, {0, 1}, 1}, {0, y, {0, 1}, 0}}},
                  seg);
            break;
        }
        case PrimitiveType::Cone: {
            const int seg = SegmentsOr(s, 24);
            const float y = height * 0.5f;
            // The side runs along (−radius, height) in the profile plane, and (height, radius) is
            // perpendicular to it. Radius 0.5 and height 1 give about (0.894, 0.447).
            const glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
            Lathe(m, {{{0, -y, {0, -1}, 0}, {radius, -y, {0, -1}, 1}}, {{radius, -y, slant, 0}, {0, y, slant, 1}}}, seg);
            break;
        }
        case PrimitiveType::Torus: {
            const int seg = SegmentsOr(s, 32);
            const float tube = std::clamp(s.tubeRadius, 1e-4f, radius * 0.99f);
            const int around = std::max(8, seg / 2);
            Strip strip;
            for (int i = 0; i <= around; ++i) {
                const float t = static_cast<float>(i) / around;
                // Starts at the inner side of the tube and passes under it, around the outside and
                // over the top, the direction Lathe needs for outward triangles. The first and
                // last points coincide but carry v = 0 and v = 1.
                const float a = -kPi + 2.0f * kPi * t;
                strip.push_back({radius + tube * std::cos(a), tube * std::sin(a), {std::cos(a), std::sin(a)}, t});
            }
            Lathe(m, {strip}, seg);
            break;
        }
        case PrimitiveType::Plane:
            AddGridFace(m, {-size.x * 0.5f, 0, size.z * 0.5f}, {size.x, 0, 0}, {0, 0, -size.z}, {0, 1}, {0, 1}, nullptr);
            break;
        case PrimitiveType::Quad:
            // Stepping towards −x makes the cross product with +y point to −z. After the flip
            // below, u grows with x.
            AddGridFace(m, {size.x * 0.5f, -size.y * 0.5f, 0}, {-size.x, 0, 0}, {0, size.y, 0}, {0, 1}, {0, 1}, nullptr);
            for (auto& v : m.vertices) v.uv.x = 1.0f - v.uv.x;  // reads left to right from the front
            break;
    }
    // Bounds come from the vertices, so a coarse mesh can be smaller than HalfExtents: a cylinder
    // of 6 segments reaches only 0.866 of its radius in x.
    if (!m.vertices.empty()) {
        m.boundsMin = m.boundsMax = m.vertices.front().position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    return m;
}

// Order matters: h is shifted into the sum before the xor, so swapping two fields normally changes
// the result.
std::size_t Mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
// Shapes within a ten-thousandth of each other share a mesh.
long Quantize(float f) { return std::lround(f * 10000.0f); }

bool UsesSize(PrimitiveType t) {
    return t == PrimitiveType::Box || t == PrimitiveType::RoundedBox || t == PrimitiveType::Plane || t == PrimitiveType::Quad;
}
bool UsesHeight(PrimitiveType t) {
    return t == PrimitiveType::Capsule || t == PrimitiveType::Cylinder || t == PrimitiveType::Cone;
}

// The fields that shape this primitive, quantized; -1 for unused ones.
std::array<long, 8> Key(const MeshShape& s) {
    std::array<long, 8> k;
    k.fill(-1);
    // With the type in the first slot, shapes of different types never compare equal. That lets
    // the rounded box and the torus share the last slot, and keeps the −1 fillers from being
    // confused with real values.
    k[0] = static_cast<long>(s.type);
    k[1] = s.segments >= 3 ? s.segments : 0;
    if (UsesSize(s.type)) {
        k[2] = Quantize(s.size.x);
        k[3] = Quantize(s.size.y);
        k[4] = Quantize(s.size.z);
    } else {
        k[5] = Quantize(s.radius);
    }
    if (UsesHeight(s.type)) k[6] = Quantize(s.height);
    if (s.type == PrimitiveType::RoundedBox) k[7] = Quantize(s.cornerRadius);
    if (s.type == PrimitiveType::Torus) k[7] = Quantize(s.tubeRadius);
    return k;
}

}  // namespace

// Compares the same key that Hash mixes, so equal shapes land in the same cache bucket.
bool MeshShape::SameAs(const MeshShape& other) const { return Key(*this) == Key(other); }

// Uses the same limits as Build, and UnitShape derives its scales from the result. The default
// torus gives (0.6, 0.1, 0.6).
glm::vec3 MeshShape::HalfExtents() const {
    const glm::vec3 box = glm::max(glm::abs(size), glm::vec3(1e-4f)) * 0.5f;
    const float r = std::max(radius, 1e-4f), h = std::max(height, 1e-4f) * 0.5f;
    switch (type) {
        case PrimitiveType::Box:
        case PrimitiveType::RoundedBox: return box;
        case PrimitiveType::Plane: return {box.x, 0.0f, box.z};
        case PrimitiveType::Quad: return {box.x, box.y, 0.0f};
        case PrimitiveType::Sphere: return glm::vec3(r);
        case PrimitiveType::Capsule: return {r, std::max(h, r), r};
        case PrimitiveType::Cylinder:
        case PrimitiveType::Cone: return {r, h, r};
        case PrimitiveType::Torus: {
            const float tube = std::clamp(tubeRadius, 1e-4f, r * 0.99f);
            return {r + tube, tube, r + tube};
        }
    }
    return box;
}

namespace {

// The segment counts a shape may be drawn with, and the largest radius in pixels that each draws
// within half a pixel of the circle: r (1 - cos(pi / n)) <= 1/2.
struct SegmentStep {
    int segments;
    float maxPixels;
};
// The counts run 4, 6, 8, 12, 16 up to 68, with limits of about 1.7, 3.7, 6.6, 14.7 and 26 pixels
// for the first five. The table is built once, on first use.
const std::array<SegmentStep, 18>& SegmentSteps() {
    static const auto steps = [] {
        std::array<SegmentStep, 18> s{};
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i].segments = i < 2 ? 4 + 2 * static_cast<int>(i) : 4 * static_cast<int>(i);
            s[i].maxPixels = 0.5f / (1.0f - std::cos(kPi / static_cast<float>(s[i].segments)));
        }
        return s;
    }();
    return steps;
}

}  // namespace

int SegmentsForRadius(float pixels, int full) {
    for (const SegmentStep& step : SegmentSteps()) {
        // Tested before the pixel limit so that `full` is never exceeded, even when it is not in
        // the table. For `full` 24, a radius of 10 pixels gets 12 segments, 30 gets 20 and 100
        // gets 24.
        if (step.segments >= full) return full;
        if (pixels <= step.maxPixels) return step.segments;
    }
    return full;
}

MeshShape DetailedShape(const MeshShape& shape, int quality, float pixelsPerUnit) {
    MeshShape s = shape;
    if (s.segments >= 3 || s.type == PrimitiveType::Box || s.type == PrimitiveType::Plane || s.type == PrimitiveType::Quad)
        return s;  // a segment count in the data is a look of its own
    static constexpr int kRound[] = {12, 18, 24};
    // Quality 2 matches Build's own fallbacks: 24 for most round shapes, 32 for the torus (24 + 8)
    // and 16 for the rounded box (12 + 4).
    const int round = kRound[std::clamp(quality, 0, 2)];
    float curve = std::max(s.radius, 1e-4f);
    switch (s.type) {
        case PrimitiveType::Torus:
            s.segments = round + round / 3;
            // The outer rim is the largest circle of a torus, so it decides the error on screen.
            curve += std::clamp(s.tubeRadius, 1e-4f, curve * 0.99f);
            break;
        case PrimitiveType::RoundedBox: {
            // Its segments count the steps of all four corners of a face, like a circle's.
            s.segments = round / 2 + 4;
            const glm::vec3 h = glm::max(glm::abs(s.size), glm::vec3(1e-4f)) * 0.5f;
            curve = std::clamp(s.cornerRadius, 0.0f, std::min({h.x, h.y, h.z}));
            if (curve * pixelsPerUnit < 0.5f) {
                s.type = PrimitiveType::Box;
                // Key compares segments for boxes too, so 0 lets this one share a mesh with
                // ordinary boxes.
                s.segments = 0;
                return s;
            }
            break;
        }
        default: s.segments = round; break;
    }
    if (std::isfinite(pixelsPerUnit)) s.segments = SegmentsForRadius(curve * pixelsPerUnit, s.segments);
    return s;
}

MeshShape UnitShape(const MeshShape& shape, glm::vec3& scale) {
    MeshShape unit;
    unit.type = shape.type;
    unit.segments = shape.segments;
    const glm::vec3 half = shape.HalfExtents();
    switch (shape.type) {
        case PrimitiveType::Box: scale = half * 2.0f; break;
        // HalfExtents is 0 across a flat shape. A scale of 1 there keeps the transform invertible.
        case PrimitiveType::Plane: scale = {half.x * 2.0f, 1.0f, half.z * 2.0f}; break;
        case PrimitiveType::Quad: scale = {half.x * 2.0f, half.y * 2.0f, 1.0f}; break;
        case PrimitiveType::Sphere:
        case PrimitiveType::Cylinder:
        case PrimitiveType::Cone: scale = half * 2.0f; break;
        // Stretching would distort round caps, tubes and corners, so these keep their sizes in the
        // mesh and each distinct size gets its own.
        default:
            scale = glm::vec3(1.0f);
            return shape;
    }
    return unit;  // the defaults are the unit shapes: size 1, radius 0.5, height 1
}

std::size_t MeshShape::Hash() const {
    std::size_t h = 0;
    for (long v : Key(*this)) h = Mix(h, std::hash<long>{}(v));
    return h;
}

MeshData BuildMesh(const MeshShape& shape) {
    MeshData m = Build(shape);
    m.id = g_nextMeshId.fetch_add(1);
    return m;
}

const MeshData& MeshCache::Get(const MeshShape& shape) {
    // Shapes whose hashes collide share a bucket, and SameAs tells them apart.
    std::vector<Entry>& bucket = byHash_[shape.Hash()];
    for (const Entry& e : bucket)
        if (e.shape.SameAs(shape)) return *e.mesh;
    // Each mesh has its own allocation, so references handed out earlier stay valid when the
    // bucket grows or the map rehashes.
    bucket.push_back({shape, std::make_unique<MeshData>(BuildMesh(shape))});
    ++count_;
    return *bucket.back().mesh;
}

}  // namespace engine
