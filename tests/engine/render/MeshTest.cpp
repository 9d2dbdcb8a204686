// Generated meshes: closed where they should be, outward facing, unit normals, sane indices and
// bounds, and the cache's sharing rules.
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine::testing {
namespace {

// Checks the mesh generators, the cache that shares their results and the functions that choose a
// level of detail. A table of shapes drives three parameterised tests, which build each mesh and
// check its topology and bounds, its fit inside the culling extents, and its match with a
// stretched unit shape. The remaining tests use no table: one compares addresses handed out by the
// cache, and two feed sizes in pixels to the detail functions and look at the segment counts and
// shape types that come back.
struct PrimitiveCase {
    const char* name;
    MeshShape shape;
    bool closed;
    glm::vec3 extent;  // expected bounds size
};

// Starts from the default MeshShape and sets the type before the callback runs, so a case spells
// out only the fields it changes. Without a callback the defaults stand.
MeshShape Shape(PrimitiveType type, std::function<void(MeshShape&)> set = nullptr) {
    MeshShape s;
    s.type = type;
    if (set) set(s);
    return s;
}

// Extents are worked out by hand, so a changed default in MeshShape can break them. The torus
// spans 2 * (0.5 + 0.1) = 1.2 across and 2 * 0.1 = 0.2 in height. The short capsule is expected to
// grow to its diameter of 1. The coarse sphere has rings of radius 0.5 * cos 30° = 0.433, giving
// 0.866 between hexagon corners along z and 0.75 between flat sides along x.
const PrimitiveCase kPrimitives[] = {
    {"box", Shape(PrimitiveType::Box, [](MeshShape& s) { s.size = {2, 1, 3}; }), true, {2, 1, 3}},
    {"rounded box", Shape(PrimitiveType::RoundedBox, [](MeshShape& s) { s.size = {2, 1, 3}; s.cornerRadius = 0.3f; }), true, {2, 1, 3}},
    {"rounded box with no rounding", Shape(PrimitiveType::RoundedBox, [](MeshShape& s) { s.cornerRadius = 0.0f; }), true, {1, 1, 1}},
    {"sphere", Shape(PrimitiveType::Sphere, [](MeshShape& s) { s.radius = 0.7f; }), true, {1.4f, 1.4f, 1.4f}},
    {"capsule", Shape(PrimitiveType::Capsule, [](MeshShape& s) { s.radius = 0.3f; s.height = 2.0f; }), true, {0.6f, 2.0f, 0.6f}},
    {"capsule shorter than its width", Shape(PrimitiveType::Capsule, [](MeshShape& s) { s.radius = 0.5f; s.height = 0.4f; }), true, {1, 1, 1}},
    {"cylinder", Shape(PrimitiveType::Cylinder, [](MeshShape& s) { s.radius = 0.5f; s.height = 2.0f; }), true, {1, 2, 1}},
    {"cone", Shape(PrimitiveType::Cone, [](MeshShape& s) { s.radius = 0.5f; s.height = 1.5f; }), true, {1, 1.5f, 1}},
    {"torus", Shape(PrimitiveType::Torus, [](MeshShape& s) { s.radius = 0.5f; s.tubeRadius = 0.1f; }), true, {1.2f, 0.2f, 1.2f}},
    // Six sides: a hexagonal cross-section with rings at ±30° latitude.
    {"coarse sphere", Shape(PrimitiveType::Sphere, [](MeshShape& s) { s.segments = 6; }), true, {0.75f, 1.0f, 0.866f}},
    {"plane", Shape(PrimitiveType::Plane, [](MeshShape& s) { s.size = {4, 1, 2}; }), false, {4, 0, 2}},
    {"quad", Shape(PrimitiveType::Quad, [](MeshShape& s) { s.size = {2, 3, 1}; }), false, {2, 3, 0}},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Positions welded on a fine grid, so that seams and hard edges count as one edge.
using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.3 and 0.30001 both become 3000 and copies of a vertex with
// different normals or UVs share a key.
Key Weld(const glm::vec3& p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST_P(PrimitiveTest, IsWellFormed) {
    const PrimitiveCase& c = GetParam();
    const MeshData m = BuildMesh(c.shape);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Has to be an ASSERT, because the loops below index the vertices with these values.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
    }
    EXPECT_LT(glm::length(m.boundsMax - m.boundsMin - c.extent), 1e-3f) << "bounds " << m.boundsMax.x - m.boundsMin.x << " "
                                                                         << m.boundsMax.y - m.boundsMin.y << " "
                                                                         << m.boundsMax.z - m.boundsMin.z;

    // Every directed edge of a closed, consistently wound surface appears once, and its reverse once.
    std::map<std::pair<Key, Key>, int> edges;
    // Sums signed tetrahedra between the origin and each triangle. Outward winding makes the total
    // positive: a 2 x 1 x 3 box comes to 6.
    double volume = 0.0;
    int degenerate = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 p[3] = {m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                                m.vertices[m.indices[t + 2]].position};
        // The cross product's length is twice the triangle's area, so zero means repeated or
        // collinear corners.
        if (glm::length(glm::cross(p[1] - p[0], p[2] - p[0])) < 1e-9f) ++degenerate;
        // The modulo closes the loop, giving the edges 0-1, 1-2 and 2-0. Direction is kept, so two
        // neighbours with opposite winding show up as one edge counted twice.
        for (int k = 0; k < 3; ++k) ++edges[{Weld(p[k]), Weld(p[(k + 1) % 3])}];
        volume += glm::dot(p[0], glm::cross(p[1], p[2])) / 6.0;
        // Faces point the way their vertex normals do.
        const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        // On curved shapes a single vertex normal may lean well away from the face, so the sum of
        // all three stands for the side they agree on.
        const glm::vec3 vn = m.vertices[m.indices[t]].normal + m.vertices[m.indices[t + 1]].normal + m.vertices[m.indices[t + 2]].normal;
        // A triangle without area has no facing; the degenerate count reports it instead.
        if (glm::length(n) > 1e-9f) {
            EXPECT_GT(glm::dot(n, vn), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
    EXPECT_EQ(degenerate, 0);
    // The plane and the quad have a border whose edges have no partner, and they enclose no
    // volume.
    if (c.closed) {
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << "edges without a matching opposite edge";
        EXPECT_GT(volume, 0.0) << "a closed mesh wound outwards encloses positive volume";
    }
}

TEST_P(PrimitiveTest, LiesWithinItsHalfExtents) {
    const PrimitiveCase& c = GetParam();
    const glm::vec3 half = c.shape.HalfExtents();
    // The loop keeps the temporary MeshData alive, since it binds to a member of it. Only an upper
    // limit is tested, so a shape smaller than its half extents, such as the coarse sphere,
    // passes.
    for (const MeshVertex& v : BuildMesh(c.shape).vertices)
        ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v.position), half + 1e-4f)))
            << "a vertex at " << v.position.x << " " << v.position.y << " " << v.position.z << " lies outside the bounds used for culling";
}

TEST_P(PrimitiveTest, ItsUnitShapeStretchedIsTheSameMesh) {
    const PrimitiveCase& c = GetParam();
    glm::vec3 scale;
    // Hands back the stretch through scale, which holds no value before this call.
    const MeshShape unit = UnitShape(c.shape, scale);
    const MeshData own = BuildMesh(c.shape), shared = BuildMesh(unit);
    ASSERT_EQ(own.vertices.size(), shared.vertices.size());
    // Equal indices also mean that vertex i plays the same part in both meshes, which the
    // comparison below relies on.
    ASSERT_EQ(own.indices, shared.indices);
    // Normals go through the inverse transpose of the stretch, as the vertex shader takes them.
    const glm::vec3 normalScale = 1.0f / scale;
    for (std::size_t i = 0; i < own.vertices.size(); ++i) {
        const MeshVertex &a = own.vertices[i], &b = shared.vertices[i];
        ASSERT_LT(glm::length(a.position - b.position * scale), 1e-4f) << "vertex " << i;
        // The stretch changes the normal's length, so it is normalised again before comparing.
        ASSERT_LT(glm::length(a.normal - glm::normalize(b.normal * normalScale)), 1e-3f) << "normal " << i;
        ASSERT_LT(glm::length(a.uv - b.uv), 1e-5f) << "uv " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // "rounded box" becomes "rounded_box". Names in the table must still
                             // differ after this.
                             std::string n = param.param.name;
                             for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(MeshCacheTest, SharesEqualShapesAndIgnoresUnusedFields) {
    MeshCache cache;
    MeshShape sphere = Shape(PrimitiveType::Sphere);
    MeshShape sameSphere = sphere;
    sameSphere.size = {9, 9, 9};  // spheres ignore size
    sameSphere.height = 7.0f;
    MeshShape biggerSphere = sphere;
    biggerSphere.radius = 0.8f;
    MeshShape box = Shape(PrimitiveType::Box);

    // The reference is used after further Get calls, so entries must stay where they are while the
    // cache grows.
    const MeshData& a = cache.Get(sphere);
    EXPECT_EQ(&cache.Get(sameSphere), &a);
    EXPECT_NE(&cache.Get(biggerSphere), &a);
    EXPECT_NE(cache.Get(box).id, a.id);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(MeshDetailTest, FewerSegmentsStayWithinHalfAPixelOfTheCircle) {
    int previous = 0;
    // Growing by a tenth each time puts many steps at small sizes, where the count changes.
    for (float pixels = 0.05f; pixels < 2000.0f; pixels *= 1.1f) {
        const int n = SegmentsForRadius(pixels, 24);
        ASSERT_GE(n, 4);
        ASSERT_LE(n, 24);
        ASSERT_GE(n, previous) << "bigger on screen never gets fewer segments";
        // At the cap of 24 the error may exceed half a pixel, which happens from a radius of about
        // 58 px.
        if (n < 24) {
            // The largest gap between a circle and its polygon is r * (1 - cos(pi / n)). For 2 px,
            // four segments miss by 0.59 and six by 0.27.
            ASSERT_LE(pixels * (1.0f - std::cos(3.14159265f / static_cast<float>(n))), 0.5f + 1e-4f)
                << n << " segments draw a circle of " << pixels << " px too coarsely";
        }
        previous = n;
    }
    EXPECT_EQ(SegmentsForRadius(1e6f, 24), 24);
    EXPECT_EQ(SegmentsForRadius(1e6f, 10), 10) << "never more than the quality's count";
}

TEST(MeshDetailTest, TheDrawnShapeFollowsQualityAndSizeOnScreen) {
    // An infinite size on screen takes the pixel limit away, leaving quality alone to set the
    // count.
    const float full = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        MeshShape shape;
        int quality;
        float pixelsPerUnit;
        PrimitiveType type;
        int segments;
    } cases[] = {
        {"sphere at quality 2", Shape(PrimitiveType::Sphere), 2, full, PrimitiveType::Sphere, 24},
        {"sphere at quality 0", Shape(PrimitiveType::Sphere), 0, full, PrimitiveType::Sphere, 12},
        {"torus at quality 1", Shape(PrimitiveType::Torus), 1, full, PrimitiveType::Torus, 24},
        {"rounded box at quality 2", Shape(PrimitiveType::RoundedBox), 2, full, PrimitiveType::RoundedBox, 16},
        // radius 0.5 at 4 px a unit: a circle of 2 px
        {"small sphere", Shape(PrimitiveType::Sphere), 2, 4.0f, PrimitiveType::Sphere, 6},
        {"small capsule", Shape(PrimitiveType::Capsule), 2, 4.0f, PrimitiveType::Capsule, 6},
        // corners of 0.1 at 4 px a unit are under half a pixel
        {"small rounded box", Shape(PrimitiveType::RoundedBox), 2, 4.0f, PrimitiveType::Box, 0},
        {"counted sphere far away", Shape(PrimitiveType::Sphere, [](MeshShape& s) { s.segments = 10; }), 2, 0.5f,
         PrimitiveType::Sphere, 10},
        {"box", Shape(PrimitiveType::Box), 0, 0.5f, PrimitiveType::Box, 0},
    };
    for (const Case& c : cases) {
        const MeshShape drawn = DetailedShape(c.shape, c.quality, c.pixelsPerUnit);
        EXPECT_EQ(drawn.type, c.type) << c.name;
        EXPECT_EQ(drawn.segments, c.segments) << c.name;
    }
    MeshShape rounded = Shape(PrimitiveType::RoundedBox, [](MeshShape& s) { s.size = {2, 1, 3}; });
    const MeshShape plain = DetailedShape(rounded, 2, 1.0f);
    // Stops here if the corners were kept, as the size check is about the plain box.
    ASSERT_EQ(plain.type, PrimitiveType::Box);
    EXPECT_EQ(plain.size, rounded.size) << "a rounded box drawn plain keeps its size";
}

}  // namespace
}  // namespace engine::testing
