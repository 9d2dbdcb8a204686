// Gathering a frame from the scene, and screenshots.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <stb_image_write.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WorldRenderers.h"
#if RENDER_WITH_UI
#include "engine/render/UiDraw.h"
#endif

namespace engine {
namespace {

// Sphere-against-frustum test with planes taken from the view-projection matrix.
struct Frustum {
    // Each plane keeps its inward normal in xyz and its offset in w, so the dot product with a
    // point plus w is positive on the visible side.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose lets t[i] stand for row i of the matrix. A point is
        // inside when -w <= x <= w in clip space, and likewise for y and z, which turns into the
        // row sums and differences below.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane equation yields a distance in world units, which Sees needs
        // to compare it with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // behind still passes and one 2.5 behind does not. Near the frustum's corners a sphere just
    // out of view can pass, which costs a draw but never drops a visible mesh.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Corners run bottom left, bottom right, top right, top left. In uv, xy is the start and zw the
// extent, so a negative extent mirrors the picture; GatherSprites flips sprites that way.
void Quad(QuadVertex (&q)[4], const glm::vec3& centre, const glm::vec3& halfRight, const glm::vec3& halfUp,
          const glm::vec4& uv, const glm::vec4& color, QuadMode mode) {
    q[0].position = centre - halfRight - halfUp;
    q[1].position = centre + halfRight - halfUp;
    q[2].position = centre + halfRight + halfUp;
    q[3].position = centre - halfRight + halfUp;
    q[0].uv = {uv.x, uv.y};
    q[1].uv = {uv.x + uv.z, uv.y};
    q[2].uv = {uv.x + uv.z, uv.y + uv.w};
    q[3].uv = {uv.x, uv.y + uv.w};
    q[0].local = {0, 0};
    q[1].local = {1, 0};
    q[2].local = {1, 1};
    q[3].local = {0, 1};
    for (QuadVertex& v : q) {
        v.color = color;
        v.outline = glm::vec4(0.0f);
        v.shape = {static_cast<float>(mode), 0.0f, 0.0f, 0.0f};
        v.fill = glm::vec4(0.0f);
    }
}

// The absolute value keeps sizes positive for mirrored objects, whose scale has a negative
// component.
glm::vec3 Scale3(const Transform& t) { return glm::abs(t.lossyScale()); }

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
// Compares by bit pattern, so 0.0 and -0.0 hash differently although they are equal as floats.
// That can only split a batch, since Runs decides with SameBatch.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The mesh in the high half, so that one mesh's batches lie together (its outlines batch too).
std::uint64_t BatchKey(const MeshData& mesh, const SurfaceParams& s) {
    // Tint and atlas rect enter the hash only when there is a texture, matching what SameBatch
    // compares.
    std::uint64_t h = Mix(static_cast<std::uint64_t>(s.shader), reinterpret_cast<std::uintptr_t>(s.mainTexture));
    if (s.mainTexture)
        for (int i = 0; i < 4; ++i) h = Mix(Mix(h, Bits(s.textureTint[i])), Bits(s.atlasRect[i]));
    // Only 32 bits of the hash survive, so different surfaces of one mesh may share a key. Their
    // draws then interleave by distance and give more batches, but Runs still never joins unlike
    // draws.
    return (mesh.id << 32) ^ (h & 0xffffffffull);
}

// Runs of consecutive draws that one call can draw.
void Runs(const std::vector<MeshDraw>& draws, std::vector<MeshBatch>& out) {
    for (std::uint32_t i = 0; i < draws.size(); ++i) {
        // The output must be empty on entry: for i = 0 the empty test is what keeps draws[i - 1]
        // from being read. Draws A, A, B, A become the runs {0, 2}, {2, 1} and {3, 1}.
        if (out.empty() || !SameBatch(draws[i - 1], draws[i])) out.push_back({i, 0});
        ++out.back().count;
    }
}

}  // namespace

RenderSystem::RenderSystem(World& world) : WorldModule(world) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current() { return World::Current().Module<RenderSystem>(); }

ScreenSize RenderSystem::screenSize() const { return renderer_ ? renderer_->screenSize() : headlessSize_; }

Camera* RenderSystem::screenCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->enableOrder() > best->enableOrder())) best = c;
    return best;
}

// Refills the one frame_ member, so its lists are cleared rather than reallocated. Camera data has
// to be in place before the gatherers run, because they read it from frame_. With no camera the
// scene lists stay empty, yet the interface is still gathered.
const FrameData& RenderSystem::BuildFrame(int width, int height, bool includeUi) {
    FrameData& f = frame_;
    f.opaque.clear();
    f.transparent.clear();
    f.opaqueBatches.clear();
    f.outlined.clear();
    f.outlineBatches.clear();
    f.transparentBatches.clear();
    f.sceneQuads.Clear();
    f.uiQuads.Clear();
    f.labelQuads.Clear();
    f.particleCount = f.spriteCount = f.lineCount = f.textMeshCount = f.uiGraphicCount = f.culledCount = 0;
    // At least one pixel each way keeps the aspect ratio below from dividing by zero.
    f.targetWidth = std::max(1, width);
    f.targetHeight = std::max(1, height);
    f.time = static_cast<float>(world().time().time);
    f.quality = std::clamp(settings.qualityLevel, 0, 2);
    f.antialiasing = settings.antialiasing;
    f.resolutionFactor = std::clamp(settings.resolutionFactor, 0.25f, 1.0f);
    f.fogEnabled = settings.fog;
    f.fogColor = settings.fogColor;
    f.fogStart = settings.fogStart;
    // Keeps the fog range positive: a start of 25 with an end of 10 gives an end of 25.01.
    f.fogEnd = std::max(settings.fogEnd, settings.fogStart + 0.01f);
    f.ambientColor = glm::vec3(settings.ambientColor);
    f.skyRamp = settings.skybox ? settings.skybox->rampTexture.get() : nullptr;
    f.distortion = 0.0f;

    if (Light* l = light()) {
        // The light shines along its forward axis, so the stored direction is negated and points
        // towards the light.
        f.lightDirection = -glm::normalize(l->transform().forward());
        f.lightColor = glm::vec3(l->color) * std::max(0.0f, l->intensity);
    } else {
        // With no light in the world, a fixed white one from above keeps meshes shaded.
        f.lightDirection = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
        f.lightColor = glm::vec3(1.0f);
    }

    Camera* camera = screenCamera();
    // The frame is reused, so the reset is what makes valid false again when the last camera has
    // gone.
    f.camera = CameraData{};
    glm::mat3 basis(1.0f);  // the camera's right, up and forward
    if (camera) {
        CameraData& c = f.camera;
        c.valid = true;
        c.view = camera->ViewMatrix();
        c.projection = camera->ProjectionMatrix(static_cast<float>(f.targetWidth) / static_cast<float>(f.targetHeight));
        c.position = camera->transform().position();
        c.clearFlags = camera->clearFlags;
        c.clearColor = camera->backgroundColor;
        c.nearPlane = camera->nearClipPlane;
        c.farPlane = camera->farClipPlane;
        if (auto* d = camera->gameObject().GetComponent<DistortionEffect>(); d && d->enabled())
            f.distortion = std::clamp(d->strength, 0.0f, 1.0f);

        // The columns of the inverse view matrix are the camera's axes in world space. The camera
        // looks down its own -z, hence the negated third column for forward.
        const glm::mat4 inverseView = glm::inverse(c.view);
        basis = glm::mat3(glm::vec3(inverseView[0]), glm::vec3(inverseView[1]), -glm::vec3(inverseView[2]));
        GatherMeshes(c.projection * c.view);
        GatherParticles(basis);
        GatherSprites(basis);
        GatherLines();
    }
    // The interface first: world labels keep off it.
    if (includeUi) GatherUi(f.targetWidth, f.targetHeight);
    // With includeUi false, uiQuads is empty here and the labels have only each other to avoid.
    if (camera) GatherTexts(basis);
    return f;
}

// Culls, picks a mesh for the size on screen, then sorts and batches. Opaque and transparent draws
// go to separate lists because they need opposite orders.
void RenderSystem::GatherMeshes(const glm::mat4& viewProjection) {
    FrameData& f = frame_;
    const Frustum frustum(viewProjection);
    // Screen pixels that one unit spans one unit in front of the camera.
    const float pixelsAtUnit = std::abs(f.camera.projection[1][1]) * 0.5f * static_cast<float>(f.targetHeight);
    // Lower bound for the viewing distance, which would be zero or negative when the camera is
    // inside a mesh's bounding sphere.
    const float nearest = std::max(f.camera.nearPlane, 1e-3f);
    for (MeshRenderer* r : meshRenderers_) {
        const glm::mat4& toWorld = r->transform().localToWorldMatrix();
        const glm::vec3 centre(toWorld[3]);  // every primitive is centred on its origin
        // The longest axis bounds an uneven scale: axes scaled 1, 3 and 2 give 3, so the sphere
        // still covers the stretched shape.
        const float scale = std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                                      glm::length(glm::vec3(toWorld[2]))});
        const float radius = glm::length(r->shape().HalfExtents()) * scale;
        if (!frustum.Sees(centre, radius)) {
            ++f.culledCount;
            continue;
        }
        MeshDraw d;
        d.surface = r->surface();
        if (d.surface.shader == ShaderKind::Sky) continue;  // the sky is drawn behind everything, not as a mesh
        if (d.surface.transparent && d.surface.color.w <= 0.001f) continue;
        d.distance = glm::length(centre - f.camera.position);
        // Measured to the nearest point of the sphere, not the centre. With projection[1][1] of 1
        // and a height of 1080, pixelsAtUnit is 540, and a mesh whose near side is 10 units away
        // gets 54 pixels per unit. An outline 0.005 units wide then covers 0.27 pixels and is
        // dropped below.
        const float worldPixels = pixelsAtUnit / std::max(nearest, d.distance - radius);
        // An outline under a third of a pixel wide would show only as scattered dark pixels.
        if (d.surface.outlineWidth * worldPixels < 1.0f / 3.0f) d.surface.outlineWidth = 0.0f;
        // worldPixels counts pixels per world unit; multiplying by the scale turns it into pixels
        // per unit of the unscaled shape.
        const MeshRenderer::Drawn drawn = r->drawnMesh(f.quality, worldPixels * scale);
        d.mesh = drawn.mesh;
        d.model = toWorld;
        // Scaling the first three columns stretches the mesh along its own axes before the
        // object's transform applies. Column 3, the position, must stay as it is.
        for (int axis = 0; axis < 3; ++axis) d.model[axis] *= drawn.scale[axis];
        d.batchKey = BatchKey(*d.mesh, d.surface);
        (d.surface.transparent ? f.transparent : f.opaque).push_back(d);
    }
    // Equal keys lie together so that Runs can join them, and within a key the nearest draw comes
    // first.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.batchKey != b.batchKey ? a.batchKey < b.batchKey : a.distance < b.distance;
    });
    // Blending needs far to near order, so distances 4, 9 and 7 are drawn as 9, 7, 4. Transparent
    // draws therefore batch only where neighbours happen to match.
    std::sort(f.transparent.begin(), f.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    // Batches refer to f.opaque by index, so the list must not be reordered after this. The sort
    // that follows moves only the batches.
    Runs(f.opaque, f.opaqueBatches);
    // Near batches first, so that what they hide is rejected by depth before it is shaded.
    std::sort(f.opaqueBatches.begin(), f.opaqueBatches.end(),
              [&f](const MeshBatch& a, const MeshBatch& b) { return f.opaque[a.first].distance < f.opaque[b.first].distance; });
    // f.outlined holds indices into f.opaque, and the outline batches hold ranges of f.outlined.
    // Only the mesh splits these batches, so differing surfaces can share one, and draws without
    // an outline are passed over without breaking it.
    if (f.quality > 0) {
        for (std::uint32_t i = 0; i < f.opaque.size(); ++i) {
            if (f.opaque[i].surface.outlineWidth <= 0.0f) continue;
            const auto at = static_cast<std::uint32_t>(f.outlined.size());
            // The test for zero comes first because back() on an empty list is undefined. Outlined
            // meshes A, A, B give the batches {0, 2} and {2, 1}.
            if (at == 0 || f.opaque[f.outlined.back()].mesh != f.opaque[i].mesh) f.outlineBatches.push_back({at, 0});
            ++f.outlineBatches.back().count;
            f.outlined.push_back(i);
        }
    }
    Runs(f.transparent, f.transparentBatches);
}

void RenderSystem::GatherParticles(const glm::mat3& basis) {
    FrameData& f = frame_;
    const SpriteAtlas& atlas = SpriteAtlas::Instance();
    const glm::vec3 right = basis[0], up = basis[1], forward = basis[2];
    for (ParticleSystem* ps : particles_) {
        const ParticleSettings& s = ps->effective();
        glm::vec4 uv;
        QuadMode mode = QuadMode::Atlas;
        // A sprite the atlas does not hold falls back to its white rect in Color mode, so the
        // particle appears as a plain coloured quad.
        if (!atlas.Find(s.sprite, uv)) {
            uv = atlas.whiteRect();
            mode = QuadMode::Color;
        }
        const glm::vec3 origin = ps->transform().position();
        for (const Particle& p : ps->particles()) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            float alpha = 1.0f;
            // Fades are fractions of the lifetime. With fadeIn 0.2, t = 0.1 gives alpha 0.5; with
            // fadeOut 0.25, t = 0.9 gives 0.4. Where both apply, the lower one wins.
            if (s.fadeIn > 0.0f && t < s.fadeIn) alpha = t / s.fadeIn;
            if (s.fadeOut > 0.0f && t > 1.0f - s.fadeOut) alpha = std::min(alpha, (1.0f - t) / s.fadeOut);
            glm::vec4 color = p.color * ps->tint;
            color.w *= alpha;
            if (color.w <= 0.002f) continue;
            // endSize is a factor on the particle's own size: size 2 with endSize 0.5 is 1.5
            // halfway through and 1 at the end.
            const float size = p.size * (1.0f + (s.endSize - 1.0f) * t);
            // Local particles follow the object's position only; its rotation and scale are not
            // applied.
            const glm::vec3 at = s.worldSpace ? p.position : origin + p.position;
            glm::vec3 halfRight, halfUp;
            const float speed = glm::length(p.velocity);
            if (s.stretch > 0.0f && speed > 1e-4f) {
                // Takes out the part of the velocity along the view direction, so the streak lies
                // flat to the screen. A particle flying straight along that direction leaves
                // almost nothing, and up stands in for it because a zero vector cannot be
                // normalised.
                glm::vec3 along = p.velocity - forward * glm::dot(p.velocity, forward);
                if (glm::length(along) < 1e-4f) along = up;
                along = glm::normalize(along);
                // Speed lengthens the quad but not its width: size 0.2, speed 5 and stretch 0.1
                // give a streak 0.7 long and 0.2 wide.
                halfUp = along * (size + speed * s.stretch) * 0.5f;
                halfRight = glm::normalize(glm::cross(forward, along)) * size * 0.5f;
            } else {
                // Rotation is in degrees and turns the quad within the camera's plane, from right
                // towards up.
                const float a = glm::radians(p.rotation), c = std::cos(a), sn = std::sin(a);
                halfRight = (right * c + up * sn) * size * 0.5f;
                halfUp = (up * c - right * sn) * size * 0.5f;
            }
            QuadVertex q[4];
            Quad(q, at, halfRight, halfUp, uv, color, mode);
            f.sceneQuads.Add(q);
            ++f.particleCount;
        }
    }
}

void RenderSystem::GatherSprites(const glm::mat3& basis) {
    FrameData& f = frame_;
    const SpriteAtlas& atlas = SpriteAtlas::Instance();
    for (SpriteRenderer* s : sprites_) {
        glm::vec4 uv;
        // Find runs last and fills uv, so the lines below can rely on it once this check is
        // passed.
        if (s->sprite.empty() || s->color.w <= 0.0f || !atlas.Find(s->sprite, uv)) continue;
        // Starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
        // width -0.5. The two flips touch different components and can be combined.
        if (s->flipX) uv = {uv.x + uv.z, uv.y, -uv.z, uv.w};
        if (s->flipY) uv = {uv.x, uv.y + uv.w, uv.z, -uv.w};
        const Transform& t = s->transform();
        const glm::vec3 scale = Scale3(t);
        glm::vec3 right, up;
        if (s->billboard) {
            // A billboard takes its axes from the camera but keeps the object's scale.
            right = basis[0] * scale.x;
            up = basis[1] * scale.y;
        } else {
            // In the object's x-y plane, facing -z: towards a camera behind it.
            right = t.right() * scale.x;
            up = t.up() * scale.y;
        }
        QuadVertex q[4];
        Quad(q, t.position(), right * s->size.x * 0.5f, up * s->size.y * 0.5f, uv, s->color, QuadMode::Atlas);
        f.sceneQuads.Add(q);
        ++f.spriteCount;
    }
}

void RenderSystem::GatherLines() {
    FrameData& f = frame_;
    // Kept between lines and frames to save allocations, so each line has to clear it first.
    static thread_local std::vector<glm::vec3> points;
    for (LineRenderer* l : lines_) {
        points.clear();
        const Transform& t = l->transform();
        for (const glm::vec3& p : l->positions) points.push_back(l->useWorldSpace ? p : t.TransformPoint(p));
        // Repeating the first point closes the loop. Two points are left open, as closing them
        // would only retrace the same segment.
        if (l->loop && points.size() > 2) points.push_back(points.front());
        if (points.size() < 2) continue;

        QuadMode mode = QuadMode::Color;
        const Texture* texture = nullptr;
        SurfaceParams surface;
        glm::vec4 tint(1.0f);
        if (l->material) {
            surface = l->material->Resolve();
            tint = surface.color;
            // An atlas material leaves texture null and relies on the quad mode, so these quads
            // can share a batch with other untextured ones. A texture of its own starts a batch of
            // its own.
            if (surface.mainTexture && surface.atlasRect.z > 0.0f) mode = QuadMode::Atlas;
            else if (surface.mainTexture) {
                mode = QuadMode::Texture;
                texture = surface.mainTexture;
            }
        }
        float total = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
        // total is a divisor below, so a line whose points all coincide is skipped and not
        // counted.
        if (total <= 1e-6f) continue;

        // Half the ribbon's width at a point, at right angles to both the line and the direction
        // to the camera. The tangent spans both neighbours, so two adjoining segments get the same
        // side at their shared point and meet without a gap. Fixed vectors replace a tangent or
        // side too short to normalise.
        auto sideAt = [&](std::size_t i, float width) {
            const glm::vec3 a = points[i == 0 ? 0 : i - 1], b = points[std::min(i + 1, points.size() - 1)];
            glm::vec3 tangent = b - a;
            if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
            glm::vec3 side = glm::cross(tangent, f.camera.position - points[i]);
            if (glm::length(side) < 1e-6f) side = glm::vec3(0, 1, 0);
            return glm::normalize(side) * width * 0.5f;
        };
        float run = 0.0f;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const float seg = glm::length(points[i + 1] - points[i]);
            // Width and colour follow the distance covered, not the point index: segments of
            // length 1 and 3 cover 0 to 0.25 and 0.25 to 1.
            const float t0 = run / total, t1 = (run + seg) / total;
            const glm::vec3 s0 = sideAt(i, glm::mix(l->startWidth, l->endWidth, t0));
            const glm::vec3 s1 = sideAt(i + 1, glm::mix(l->startWidth, l->endWidth, t1));
            const glm::vec4 c0 = glm::mix(l->startColor, l->endColor, t0) * tint, c1 = glm::mix(l->startColor, l->endColor, t1) * tint;
            QuadVertex q[4];
            q[0].position = points[i] - s0;
            q[1].position = points[i + 1] - s1;
            q[2].position = points[i + 1] + s1;
            q[3].position = points[i] + s0;
            glm::vec2 uv0, uv1;
            if (mode == QuadMode::Atlas) {
                const glm::vec4 r = surface.atlasRect;
                // An atlas rect is stretched once over the whole line, since repeating it would
                // run into neighbouring pictures.
                uv0 = {r.x + r.z * t0, r.y};
                uv1 = {r.x + r.z * t1, r.y + r.w};
            } else {
                // Here u grows with length in world units, so a textureScale.x of 0.5 spends one
                // texture width every 2 units, however long the line is.
                uv0 = {run * surface.textureScale.x + surface.textureOffset.x, surface.textureOffset.y};
                uv1 = {(run + seg) * surface.textureScale.x + surface.textureOffset.x, surface.textureScale.y + surface.textureOffset.y};
            }
            q[0].uv = {uv0.x, uv0.y};
            q[1].uv = {uv1.x, uv0.y};
            q[2].uv = {uv1.x, uv1.y};
            q[3].uv = {uv0.x, uv1.y};
            q[0].color = q[3].color = c0;
            q[1].color = q[2].color = c1;
            for (QuadVertex& v : q) v.shape = {static_cast<float>(mode), 0, 0, 0};
            f.sceneQuads.Add(q, texture);
            run += seg;
        }
        ++f.lineCount;
    }
}

namespace {

// Where a TextMesh's laid-out block sits around its origin, in its own units.
glm::vec2 BlockCorner(const TextMesh& tm, const TextLayout& layout, int horizontal) {
    // The anchor counts through a three by three grid row by row: 5 is row 1, column 2.
    // LayoutOptions takes the column from the same value, and the two must agree.
    const int vertical = static_cast<int>(tm.anchor) / 3;
    // The result is the block's top left corner with y upwards. A block 2 wide and 1 high with
    // anchor 4 starts at (-1, 0.5), which centres it on the origin.
    const float ox = horizontal == 0 ? 0.0f : horizontal == 1 ? -layout.size.x * 0.5f : -layout.size.x;
    const float oy = vertical == 0 ? 0.0f : vertical == 1 ? layout.size.y * 0.5f : layout.size.y;
    return {ox, oy};
}

TextLayoutOptions LayoutOptions(const TextMesh& tm) {
    TextLayoutOptions o;
    o.lineHeight = std::max(tm.characterSize, 1e-4f);
    o.horizontal = static_cast<int>(tm.anchor) % 3;
    o.bold = tm.bold;
    return o;
}

// The interface drawn over the scene this frame, as screen rects, for labels to keep off. The
// glyphs of a line of text come one after another and merge into one rect.
std::vector<UiRect> UiRects(const QuadList& quads) {
    std::vector<UiRect> rects;
    for (std::size_t i = 0; i + 3 < quads.vertices.size(); i += 4) {
        // The first corner's alpha stands for the whole quad; nearly invisible ones do not push
        // labels away.
        if (quads.vertices[i].color.w < 0.05f) continue;
        UiRect r{glm::vec2(quads.vertices[i].position), glm::vec2(quads.vertices[i].position)};
        for (std::size_t k = 1; k < 4; ++k) {
            r.min = glm::min(r.min, glm::vec2(quads.vertices[i + k].position));
            r.max = glm::max(r.max, glm::vec2(quads.vertices[i + k].position));
        }
        if (!rects.empty()) {
            UiRect& last = rects.back();
            // Only the latest rect is tried, so merging depends on the order of drawing. The
            // shared height must exceed half of the new quad's: 10 to 20 against 12 to 24 shares 8
            // of 10 and counts as the same line. Gaps of up to 2 pixels across still join.
            const bool sameLine = r.min.y < last.max.y && last.min.y < r.max.y &&
                                  std::min(r.max.y, last.max.y) - std::max(r.min.y, last.min.y) > 0.5f * r.height();
            const bool touching = r.min.x <= last.max.x + 2.0f && last.min.x <= r.max.x + 2.0f;
            if (sameLine && touching) {
                last.min = glm::min(last.min, r.min);
                last.max = glm::max(last.max, r.max);
                continue;
            }
        }
        rects.push_back(r);
    }
    return rects;
}

}  // namespace

// Billboard labels are laid out on screen first (LabelLayout.h); the others are printed on
// their objects and stay where they are.
void RenderSystem::GatherTexts(const glm::mat3& basis) {
    FrameData& f = frame_;
    const Font& font = Font::Instance();
    if (!font.ok()) return;
    static thread_local TextLayout layout;
    const glm::mat4 viewProjection = f.camera.projection * f.camera.view;
    const glm::vec2 screen(static_cast<float>(f.targetWidth), static_cast<float>(f.targetHeight));

    // The billboards in front of the camera: their spot on screen and how much of them shows.
    struct Label {
        // Identifies the label again in the drawing pass, which walks texts_ and not this list.
        const TextMesh* text;
        UiRect rect;
        float alpha;
        bool laidOut;  // its object is on screen
        // In screen pixels with y downwards, as LayOutLabels works on screen rects.
        glm::vec2 move{0.0f};
    };
    std::vector<Label> labels;
    for (TextMesh* tm : texts_) {
        if (!tm->billboard || tm->text.empty() || tm->color.w <= 0.0f) continue;
        const TextLayoutOptions o = LayoutOptions(*tm);
        font.Layout(tm->text, o, layout);
        const glm::vec2 corner = BlockCorner(*tm, layout, o.horizontal);
        const Transform& t = tm->transform();
        const glm::vec3 scale = Scale3(t);
        // An inverted, empty rect, so that the first corner sets both its ends.
        UiRect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        bool inFront = true;
        for (const glm::vec2 c : {corner, corner + glm::vec2(layout.size.x, 0.0f), corner - glm::vec2(0.0f, layout.size.y),
                                  corner + glm::vec2(layout.size.x, -layout.size.y)}) {
            const glm::vec4 clip = viewProjection * glm::vec4(t.position() + basis[0] * scale.x * c.x + basis[1] * scale.y * c.y, 1.0f);
            // At or behind the camera the division by w has no usable result, so a single such
            // corner is enough to leave the text out of the layout.
            inFront = inFront && clip.w > 1e-4f;
            if (!inFront) break;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // Clip space has y upwards and pixels have it downwards: (0, 0.5) on a 1920 x 1080
            // target lands at (960, 270).
            const glm::vec2 px{(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
            r.min = glm::min(r.min, px);
            r.max = glm::max(r.max, px);
        }
        if (!inFront) continue;
        // A label cut by an edge is brought in whole; one wholly off the screen stays off it.
        const bool onScreen = r.max.x > 0.0f && r.min.x < screen.x && r.max.y > 0.0f && r.min.y < screen.y;
        // The height is passed as a share of the screen, so 108 pixels of 1080 is 0.1 and the fade
        // is independent of resolution.
        const float alpha = NearLabelAlpha(r.height() / screen.y);
        labels.push_back({tm, r, alpha, onScreen && alpha > 0.0f});
    }
    std::vector<UiRect> rects;
    for (const Label& l : labels)
        if (l.laidOut) rects.push_back(l.rect);
    const std::vector<glm::vec2> moves = LayOutLabels(rects, UiRects(f.uiQuads), screen);
    // moves has entries only for the labels that were laid out, in the same order, so k advances
    // on those alone. If the second of three labels is not laid out, the third takes moves[1].
    for (std::size_t i = 0, k = 0; i < labels.size(); ++i)
        if (labels[i].laidOut) labels[i].move = moves[k++];

    for (TextMesh* tm : texts_) {
        if (tm->text.empty() || tm->color.w <= 0.0f) continue;
        const auto label = std::find_if(labels.begin(), labels.end(), [tm](const Label& l) { return l.text == tm; });
        // A text with no label entry is printed on its object or is a billboard not fully in front
        // of the camera; it keeps its full alpha and its place.
        const float alpha = label == labels.end() ? 1.0f : label->alpha;
        if (alpha <= 0.0f) continue;
        const TextLayoutOptions o = LayoutOptions(*tm);
        // Laid out again because the shared buffer holds one text at a time and the first pass has
        // overwritten it.
        font.Layout(tm->text, o, layout);
        const glm::vec2 corner = BlockCorner(*tm, layout, o.horizontal);
        const Transform& t = tm->transform();
        const glm::vec3 scale = Scale3(t);
        const glm::vec3 right = (tm->billboard ? basis[0] : t.right()) * scale.x;
        const glm::vec3 up = (tm->billboard ? basis[1] : t.up()) * scale.y;
        glm::vec3 origin = t.position();
        if (label != labels.end()) {
            // A pixel at the label's depth, in world units, moves it by whole screen pixels.
            const float depth = glm::dot(origin - f.camera.position, basis[2]);
            // The view is 2 * depth / projection[1][1] units high at that depth. With
            // projection[1][1] of 1, depth 10 and 1080 pixels, a pixel is about 0.0185 units, so a
            // move of 54 pixels is 1 unit. Screen y runs downwards, hence the minus for the up
            // axis.
            const float perPixel = 2.0f * depth / (f.camera.projection[1][1] * screen.y);
            origin += basis[0] * label->move.x * perPixel - basis[1] * label->move.y * perPixel;
        }
        // Set as 0.08 of the baked line height, so the outline keeps its proportion to the glyphs
        // at every text size.
        const float outline = tm->outline ? 0.08f * Font::kBakeLineHeight * Font::kDistancePerPixel : 0.0f;
        const QuadMode mode = tm->bold ? QuadMode::TextBold : QuadMode::Text;
        for (const GlyphQuad& g : layout.glyphs) {
            // Glyph y runs downwards from the top of the block while up points upwards, so y is
            // subtracted.
            auto at = [&](float x, float y) { return origin + right * (x + corner.x) + up * (corner.y - y); };
            QuadVertex q[4];
            q[0].position = at(g.min.x, g.max.y);
            q[1].position = at(g.max.x, g.max.y);
            q[2].position = at(g.max.x, g.min.y);
            q[3].position = at(g.min.x, g.min.y);
            const glm::vec4 uv = g.uvRect;
            q[0].uv = {uv.x, uv.y};
            q[1].uv = {uv.x + uv.z, uv.y};
            q[2].uv = {uv.x + uv.z, uv.y + uv.w};
            q[3].uv = {uv.x, uv.y + uv.w};
            for (QuadVertex& v : q) {
                // Text and outline are scaled by the same alpha, so a label fades as a whole.
                v.color = tm->color * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
                v.outline = tm->outline ? tm->outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, alpha) : glm::vec4(0.0f);
                v.shape = {static_cast<float>(mode), 0, 0, outline};
            }
            f.sceneQuads.Add(q);
        }
        ++f.textMeshCount;
    }
}

// Fills uiQuads, which GatherTexts reads afterwards, and labelQuads. The view-projection is passed
// only for a valid camera; without one it would be built from default camera data.
void RenderSystem::GatherUi(int width, int height) {
#if RENDER_WITH_UI
    const glm::mat4 viewProjection = frame_.camera.projection * frame_.camera.view;
    frame_.uiGraphicCount = DrawCanvases(world(), frame_.uiQuads, width, height, &frame_.labelQuads,
                                         frame_.camera.valid ? &viewProjection : nullptr);
#else
    (void)width;
    (void)height;
#endif
}

void RenderSystem::Render() {
    if (!renderer_) return;
    const ScreenSize s = renderer_->screenSize();
#if RENDER_WITH_UI
    SetUiScreenSize(world(), s);  // the canvases fit whatever the window is now
#endif
    renderer_->DrawFrame(BuildFrame(s.width, s.height, true));
}

// Size and backend are checked before any frame is built. On success rgb is filled by the backend,
// and error is written only on failure and may be null.
bool RenderSystem::RenderToImage(int width, int height, std::vector<std::uint8_t>& rgb, std::string* error, bool includeUi) {
    std::string why;
    bool ok = false;
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made (1..8192 each way)";
    } else if (!renderer_) {
        why = "there is no renderer (headless run)";
    } else {
#if RENDER_WITH_UI
        // Canvases lay out for the picture itself, so a picture of any shape gets a fitted UI.
        const ScreenSize screen = screenSize();
        if (includeUi) SetUiScreenSize(world(), {width, height});
#endif
        // Builds into the same frame_ as the screen, so a frame reference obtained earlier now
        // shows the picture's content.
        ok = renderer_->DrawToImage(BuildFrame(width, height, includeUi), rgb, why);
#if RENDER_WITH_UI
        // Reached whether or not the drawing succeeded; an early return above it would leave the
        // canvases sized for the picture.
        if (includeUi) SetUiScreenSize(world(), screen);
#endif
    }
    if (!ok && error) *error = why;
    return ok;
}

bool RenderSystem::Screenshot(const std::string& path, int width, int height, std::string* error, bool includeUi) {
    std::vector<std::uint8_t> rgb;
    std::string why;
    if (!RenderToImage(width, height, rgb, &why, includeUi)) {
        if (error) *error = "screenshot " + path + ": " + why;
        return false;
    }
    // Rows are packed without padding, three bytes a pixel, so the stride is width * 3. stb
    // returns zero on failure.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = "screenshot " + path + ": the file cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
