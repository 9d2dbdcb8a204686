// Generated primitive meshes (box, rounded box, sphere, capsule, cylinder, cone, plane, torus) with
// normals and UVs, and the cache that builds each distinct shape once.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PrimitiveType { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane, Torus, Quad };

/// The shape of a generated mesh. Every primitive is centred on the origin; the round ones stand
/// along +y. Fields that a primitive does not use are ignored (and do not split the cache).
struct MeshShape {
    PrimitiveType type = PrimitiveType::Box;
    /// Box, RoundedBox: full extents. Plane: x and z (it faces +y). Quad: x and y (it faces -z).
    glm::vec3 size{1.0f};
    /// Sphere, Capsule, Cylinder; Cone at its base; Torus from its centre to the middle of the tube.
    float radius = 0.5f;
    /// Capsule (end to end, at least 2 × radius), Cylinder, Cone.
    float height = 1.0f;
    /// RoundedBox corners (clamped to half the smallest side).
    float cornerRadius = 0.1f;
    /// Torus tube.
    float tubeRadius = 0.1f;
    /// Segments around; 0 picks a default that suits the primitive.
    int segments = 0;

    /// Equal shapes build equal meshes: compares only the fields this primitive uses.
    bool SameAs(const MeshShape& other) const;
    std::size_t Hash() const;
    /// Half the size of the box that holds the shape (it is centred on the origin).
    glm::vec3 HalfExtents() const;
};

/// Segments around for a round shape whose curve spans `pixels` of radius on screen: enough that
/// its outline stays within half a pixel of the true circle; 4, 6, or a multiple of 4, and never
/// more than `full`.
int SegmentsForRadius(float pixels, int full);

/// The shape as it is drawn. Round shapes without a segment count get the default of the render
/// quality (0..2) and fewer where they are small on screen: `pixelsPerUnit` is how many screen
/// pixels one unit of the shape spans where it comes nearest the camera (infinite: full detail).
/// A rounded box whose corners are under half a pixel is drawn as a plain box.
MeshShape DetailedShape(const MeshShape& shape, int quality, float pixelsPerUnit);

/// The shape that `scale` stretches into `shape`, the same for every size: boxes, planes, quads,
/// spheres, cylinders and cones become unit shapes (so renderers of any size share one mesh and
/// one instanced draw). Capsules, tori and rounded boxes stay as they are, with a scale of 1.
MeshShape UnitShape(const MeshShape& shape, glm::vec3& scale);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    /// Unique for the process: backends key their buffers by it.
    std::uint64_t id = 0;
};

/// Builds the mesh of a shape (not cached).
MeshData BuildMesh(const MeshShape& shape);

/// Builds each distinct shape once and keeps it for the cache's life.
class MeshCache {
public:
    const MeshData& Get(const MeshShape& shape);
    std::size_t size() const { return count_; }

private:
    struct Entry {
        MeshShape shape;
        std::unique_ptr<MeshData> mesh;
    };
    std::unordered_map<std::size_t, std::vector<Entry>> byHash_;
    std::size_t count_ = 0;
};

}  // namespace engine
