// The OpenGL backend: buffers for meshes and quads, textures uploaded on change, the scene
// target, and the passes of one frame.
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlShaders.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Position, normal and uv take 3 + 3 + 2 floats, so 32 bytes. Mesh() uploads the vertex array as
// it lies in memory with sizeof(MeshVertex) as the stride, so a new field or padding has to be
// matched by the attribute setup there.
static_assert(sizeof(MeshVertex) == 32, "mesh vertices are uploaded as 8 packed floats");

// The GPU copy of one MeshData, cached by its id. Mesh() fills it once and it stays until the
// renderer goes, so changed geometry must come under a new id to be uploaded.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    // The number of indices, not of vertices or triangles.
    GLsizei count = 0;
};

// A texture's GL name with the version of the pixels it holds. An id of 0 means that nothing has
// been created yet; lastUsed is the frame number PurgeTextures() compares with.
struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

// A single-sampled framebuffer whose colour is a texture, so that it can be sampled or read back,
// plus an optional multisampled one made of renderbuffers. When `samples` is above 0 the drawing
// goes to msFbo and has to be resolved before anyone can use the result.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0, samples = 0;
    int requestedSamples = 0;  // more than `samples` where the GL cannot multisample

    // Deletes what exists and resets every field to its default, so it may be called on an empty
    // or half-built target. The GL context must be current.
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (color) glDeleteTextures(1, &color);
        // Only the resolved colour is a texture; the depth and both multisampled attachments are
        // renderbuffers and need the other delete call.
        GLuint rbs[3] = {depth, msColor, msDepth};
        for (GLuint rb : rbs)
            if (rb) glDeleteRenderbuffers(1, &rb);
        *this = Target{};
    }
};

// One built mesh variant and its uniform locations, looked up once. A variant that failed to build
// is kept with id 0, which stops MeshProgramFor() from compiling it again.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, texturePremultiplied, textureTint, atlasRect, lightDirection, lightColor, ambient, cameraPosition,
        hasRamp, skyFallback, fogOn, fogColor, fogRange;
    // The value 0 matches no frame, because DrawScene() raises the counter to 1 before the first
    // draw.
    std::uint64_t frameSet = 0;  // the frame whose uniforms it holds
};

// Per-instance attributes of the mesh program (locations 3 to 9).
struct Instance {
    // The fourth row of an affine matrix is always 0, 0, 0, 1, so it is left out and one attribute
    // per instance is saved.
    glm::vec4 model[3];  // rows of the affine transform
    glm::vec4 color;
    glm::vec4 emission;   // rgb; w: shininess
    glm::vec4 reflect;    // rgb; w: outline inflation
    glm::vec4 textureST;  // scale xy, offset zw
};
// DrawInstances() works out attribute offsets as multiples of one vec4, with 112 bytes from one
// instance to the next; padding between the fields would shift all that follow.
static_assert(sizeof(Instance) == 7 * sizeof(glm::vec4), "instances are uploaded as 7 packed vec4");
// Locations 0 to 2 belong to the per-vertex position, normal and uv set up in Mesh().
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 7;

// Packs one draw for the instance buffer. The outline copy of a mesh differs in two values only:
// it takes the outline colour, and its inflation is the outline width where a normal draw has 0.
Instance MakeInstance(const MeshDraw& d, bool outline) {
    Instance i;
    // glm stores columns, so after transposing t[r] is row r and the translation sits in the w
    // components: a move by 5 along x gives a first row of 1, 0, 0, 5.
    const glm::mat4 t = glm::transpose(d.model);
    for (int r = 0; r < 3; ++r) i.model[r] = t[r];
    const SurfaceParams& s = d.surface;
    i.color = outline ? s.outlineColor : s.color;
    i.emission = glm::vec4(glm::vec3(s.emissionColor), s.shininess);
    i.reflect = glm::vec4(glm::vec3(s.reflectColor), outline ? s.outlineWidth : 0.0f);
    i.textureST = {s.textureScale.x, s.textureScale.y, s.textureOffset.x, s.textureOffset.y};
    return i;
}

}  // namespace

// Owns all GL objects of the renderer. Its methods and its destructor issue GL calls without
// choosing a context, so the owner makes the window's context current first.
struct GlRenderer::Impl {
    bool ok = false;
    std::string error;
    GLuint skyProgram = 0, quadProgram = 0, compositeProgram = 0;
    // MeshProgramFor() hands out pointers into this map, and so does meshInUse. They stay valid as
    // variants are added, since an unordered_map does not move its elements when it grows.
    std::unordered_map<unsigned, MeshProgram> meshPrograms;  // by variant
    // The mesh program UseMesh() believes to be current. Code that calls glUseProgram for
    // something else must set it to null before the next mesh is drawn, or the switch back is
    // skipped.
    MeshProgram* meshInUse = nullptr;
    // Has no attributes. The sky and the composite pass draw three vertices without any buffer,
    // but a core profile still demands a bound vertex array.
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint instanceVbo = 0;
    GLint skyInverseViewProjection = -1, skyHasRamp = -1;
    std::vector<Instance> instances;  // this frame's, uploaded once
    // Whether the window's own framebuffer has a depth buffer to draw the scene into directly.
    int windowDepthBits = -1;
    // How many quads the index buffer covers. The vertex buffer is replaced on each upload and
    // needs no such count.
    std::size_t quadCapacity = 0;
    std::unordered_map<std::uint64_t, GlMesh> meshes;
    std::unordered_map<std::uint64_t, GlTexture> textures;
    Target scene, output;
    // Counts DrawScene() calls, off-screen images included. It dates the use of textures and tells
    // which programs already hold this frame's uniforms.
    std::uint64_t frame = 0;
    std::string rendererName;
    bool software = false;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int frameSamples = 0;  // multisampling of the last frame's scene

    // An instanced call counts as one draw but with all its triangles: 36 indices in 10 copies add
    // 1 call and 120 triangles. The cast comes before the product so that it is computed in 64
    // bits.
    void Drew(GLsizei indices, GLsizei copies = 1) {
        ++drawCalls;
        triangles += static_cast<std::int64_t>(indices / 3) * copies;
    }

    // Each program is built only if the one before it succeeded, so testing the last one covers
    // all four and `error` keeps the message of the one that failed. Other mesh variants are
    // compiled when first drawn. On failure the buffers are not created and their names stay 0.
    bool Init() {
        const bool meshBuilds = MeshProgramFor(gl::MeshVariant(gl::kMeshHighlights), error) != nullptr;
        if (meshBuilds) skyProgram = gl::BuildProgram(gl::kSkyVertex, gl::kSkyFragment, "sky", error);
        if (skyProgram) quadProgram = gl::BuildProgram(gl::kQuadVertex, gl::kQuadFragment, "quad", error);
        if (quadProgram) compositeProgram = gl::BuildProgram(gl::kSkyVertex, gl::kCompositeFragment, "composite", error);
        if (!compositeProgram) return false;
        // glGetString may return null; the name then stays empty, which does not count as a
        // software renderer.
        if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) rendererName = name;
        software = IsSoftwareGl(rendererName);
        skyInverseViewProjection = glGetUniformLocation(skyProgram, "uInverseViewProjection");
        skyHasRamp = glGetUniformLocation(skyProgram, "uHasRamp");
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &quadVao);
        glGenBuffers(1, &quadVbo);
        glGenBuffers(1, &quadEbo);
        // The vertex array records, for each attribute, the buffer bound at the moment of its
        // pointer call. So the array is bound first, then the vertex buffer, then the pointers are
        // set.
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        const GLsizei stride = sizeof(QuadVertex);
        auto attrib = [stride](GLuint index, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, 3, offsetof(QuadVertex, position));
        attrib(1, 2, offsetof(QuadVertex, uv));
        attrib(2, 2, offsetof(QuadVertex, local));
        attrib(3, 4, offsetof(QuadVertex, color));
        attrib(4, 4, offsetof(QuadVertex, outline));
        attrib(5, 4, offsetof(QuadVertex, shape));
        attrib(6, 4, offsetof(QuadVertex, fill));
        // The index buffer binding is part of the vertex array too, so it has to happen before the
        // array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
        glBindVertexArray(0);
        glUseProgram(quadProgram);
        // Texture units are fixed for all programs: 0 atlas or scene colour, 1 font, 2 surface
        // texture, 3 sky ramp. A sampler uniform goes to the current program, hence the
        // glUseProgram before each group.
        glUniform1i(glGetUniformLocation(quadProgram, "uAtlas"), 0);
        glUniform1i(glGetUniformLocation(quadProgram, "uFont"), 1);
        glUniform1i(glGetUniformLocation(quadProgram, "uTexture"), 2);
        glUseProgram(skyProgram);
        glUniform1i(glGetUniformLocation(skyProgram, "uRamp"), 3);
        glUseProgram(compositeProgram);
        glUniform1i(glGetUniformLocation(compositeProgram, "uScene"), 0);
        glUseProgram(0);
        return true;
    }

    // Also runs after a failed Init(). The names that were never created are 0, which the GL
    // delete calls for buffers, textures and vertex arrays ignore.
    ~Impl() {
        for (auto& [_, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        scene.Release();
        output.Release();
        GLuint buffers[3] = {quadVbo, quadEbo, instanceVbo};
        glDeleteBuffers(3, buffers);
        GLuint vaos[2] = {quadVao, emptyVao};
        glDeleteVertexArrays(2, vaos);
        for (auto& [_, p] : meshPrograms)
            if (p.id) glDeleteProgram(p.id);
        for (GLuint p : {skyProgram, quadProgram, compositeProgram})
            if (p) glDeleteProgram(p);
    }

    // Returns the cached buffers of a mesh, uploading them the first time its id is seen. The
    // reference stays valid when more meshes are added.
    const GlMesh& Mesh(const MeshData& data) {
        auto it = meshes.find(data.id);
        if (it != meshes.end()) return it->second;
        GlMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        // Bound while the mesh's vertex array is current, so the array remembers it and
        // DrawInstances() need not bind the indices again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        // Turns on the instance attributes and makes them advance once per instance instead of
        // once per vertex. Their pointers are left to DrawInstances(), because the starting offset
        // differs from batch to batch.
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + a);
            glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
        }
        // Unbound so that a later index buffer binding cannot replace the one this array has
        // recorded.
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        return meshes.emplace(data.id, m).first->second;
    }

    // Returns the GL texture for `t`, uploading it when it is new or its version has changed. An
    // upload binds the texture to whichever unit is active, so Bind() selects the unit before
    // calling this.
    GLuint TextureId(const Texture& t) {
        GlTexture& g = textures[t.id()];
        // Marked before the early return, so that a texture which is used but never changes is not
        // purged.
        g.lastUsed = frame;
        if (g.id && g.version == t.version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        // Filter and wrap are read only during an upload, so a change to them takes effect
        // together with a new version.
        const bool nearest = t.filter == TextureFilter::Nearest;
        // The mipmapped minification filter needs the complete chain of levels; without it the
        // texture would be incomplete and would not sample properly. Nearest filtering reads level
        // 0 alone.
        if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t.version();
        return g.id;
    }

    void Bind(GLuint unit, const Texture& t) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, TextureId(t));
    }

    // Textures that no frame has used for a while belonged to dropped materials.
    void PurgeTextures() {
        // Looks through the cache every 300 frames and drops what has gone unused for more than
        // 600. A texture last used in frame 100 survives the check at 600, being 500 frames old,
        // and goes at 900. One that is needed again later is simply uploaded anew.
        if (frame % 300 != 0) return;
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > 600) {
                glDeleteTextures(1, &it->second.id);
                // erase() returns the next element; incrementing the erased iterator instead would
                // be undefined.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes `t` match the size and sample count, keeping it when it already does. On failure the
    // target is released, so the next call starts over. After a rebuild, framebuffer 0 is bound,
    // and callers have to bind the one they want.
    bool EnsureTarget(Target& t, int width, int height, int samples) {
        // Compares the requested samples, not the obtained ones. Where 4 were asked for and 0
        // obtained, comparing `samples` would rebuild the target each frame.
        if (t.fbo && t.width == width && t.height == height && t.requestedSamples == samples) return true;
        t.Release();
        t.width = width;
        t.height = height;
        t.samples = t.requestedSamples = samples;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete && samples > 0) {
            glGenFramebuffers(1, &t.msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
            glGenRenderbuffers(1, &t.msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
            glGenRenderbuffers(1, &t.msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // No multisampling here: draw without it rather than not at all.
                glDeleteFramebuffers(1, &t.msFbo);
                glDeleteRenderbuffers(1, &t.msColor);
                glDeleteRenderbuffers(1, &t.msDepth);
                // Zeroed after deletion, so that Release() does not delete the names a second
                // time.
                t.msFbo = t.msColor = t.msDepth = 0;
                // Tells DrawScene() to draw into the plain framebuffer, while requestedSamples
                // keeps the original wish for the comparison above.
                t.samples = 0;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            t.Release();
            return false;
        }
        return true;
    }

    // Replaces the vertex data and leaves quadVao bound for the draws that follow. The indices are
    // the same for any list, so they are rebuilt only when a list is longer than all before it.
    void UploadQuads(const QuadList& list) {
        const std::size_t quads = list.quadCount();
        glBindVertexArray(quadVao);
        if (quads > quadCapacity) {
            // At least doubles, from a minimum of 1024, so that slowly growing lists rarely cause
            // a rebuild: 10 quads give 1024, and 1500 quads then give 2048.
            quadCapacity = std::max<std::size_t>(quads, std::max<std::size_t>(quadCapacity * 2, 1024));
            std::vector<std::uint32_t> indices;
            indices.reserve(quadCapacity * 6);
            // Two triangles share the diagonal from corner 0 to corner 2, so the four vertices
            // must go round the quad in order. Quad 1 gets the indices 4, 5, 6, 4, 6, 7.
            for (std::uint32_t q = 0; q < quadCapacity; ++q)
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        // Gives the buffer new storage each time. Several lists pass through it in one frame, and
        // this lets the driver keep the old contents for draws still waiting instead of stalling.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(QuadVertex)), list.vertices.data(),
                     GL_STREAM_DRAW);
    }

    // Screen pixels with y down onto clip space; z (normalised device depth) passes through.
    static glm::mat4 ScreenPixelsToClip(int width, int height) {
        // glm takes columns, so the last vector is the translation. At 800 x 600, pixel (0, 0)
        // goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1).
        return glm::mat4(glm::vec4(2.0f / width, 0, 0, 0), glm::vec4(0, -2.0f / height, 0, 0), glm::vec4(0, 0, 1, 0),
                         glm::vec4(-1, 1, 0, 1));
    }

    // Draws one list batch by batch, in list order. The caller sets depth testing, culling and
    // whether blending is on; only the blend function is chosen here. `fog` lets screen-space
    // lists opt out of a fog that is enabled for the frame.
    void DrawQuads(const QuadList& list, const glm::mat4& viewProjection, const glm::vec3& camera, const FrameData& f,
                   bool fog) {
        if (list.vertices.empty()) return;
        UploadQuads(list);
        glUseProgram(quadProgram);
        glUniformMatrix4fv(glGetUniformLocation(quadProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(glGetUniformLocation(quadProgram, "uCameraPosition"), 1, glm::value_ptr(camera));
        glUniform1i(glGetUniformLocation(quadProgram, "uFogOn"), fog && f.fogEnabled ? 1 : 0);
        glUniform4fv(glGetUniformLocation(quadProgram, "uFogColor"), 1, glm::value_ptr(f.fogColor));
        glUniform2f(glGetUniformLocation(quadProgram, "uFogRange"), f.fogStart, f.fogEnd);
        // Bound anew for each list, since Composite() puts the scene's colour on unit 0 before the
        // interface is drawn.
        Bind(0, SpriteAtlas::Instance().texture());
        Bind(1, Font::Instance().texture());
        for (const QuadBatch& b : list.batches) {
            if (b.texture) Bind(2, *b.texture);
            // Colours are blended as premultiplied by alpha. A source of 0.5 with alpha 0.5 over
            // 0.4 gives 0.5 + 0.4 * 0.5 = 0.7; the additive form ignores alpha and gives 0.9.
            glBlendFunc(GL_ONE, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // The last argument is a byte offset into the index buffer: a batch that starts at
            // quad 10 begins at 10 * 6 * 4 = 240.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
            Drew(static_cast<GLsizei>(b.quadCount * 6));
        }
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
    }

    // The frame's instances in the order the passes draw them: opaque batches, outlines,
    // transparent batches.
    void UploadInstances(const FrameData& f) {
        instances.clear();
        // Opaque draws are gathered through their batches, but the transparent ones are copied
        // whole below. The transparent batches must therefore cover their list from the start, in
        // order and without gaps, for the running position in DrawBatches() to fit.
        for (const MeshBatch& b : f.opaqueBatches)
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i) instances.push_back(MakeInstance(f.opaque[i], false));
        // `outlined` holds indices into the opaque draws, so an outlined mesh is uploaded twice,
        // with different colour and inflation.
        for (std::uint32_t i : f.outlined) instances.push_back(MakeInstance(f.opaque[i], true));
        for (const MeshDraw& d : f.transparent) instances.push_back(MakeInstance(d, false));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    }

    // The program of a mesh variant, built on first use; null (with `why`) when it does not build.
    MeshProgram* MeshProgramFor(unsigned variant, std::string& why) {
        auto found = meshPrograms.find(variant);
        // A variant that failed earlier returns null without touching `why`, by which UseMesh()
        // tells a new failure from a known one.
        if (found != meshPrograms.end()) return found->second.id ? &found->second : nullptr;
        MeshProgram& p = meshPrograms[variant];
        p.id = gl::BuildProgram(gl::kMeshVertex, gl::kMeshFragment, "mesh", why, gl::PlatformDialect(), gl::MeshVariantDefines(variant));
        if (!p.id) return nullptr;
        auto L = [&p](const char* n) { return glGetUniformLocation(p.id, n); };
        // Fills the fields in the order of their declaration, so a uniform added to MeshProgram
        // must be added here at the same place. The final 0 is frameSet: no frame's values are
        // loaded yet.
        p = {p.id, L("uViewProjection"), L("uTexturePremultiplied"), L("uTextureTint"), L("uAtlasRect"),
             L("uLightDirection"), L("uLightColor"), L("uAmbient"), L("uCameraPosition"), L("uHasRamp"),
             L("uSkyFallback"), L("uFogOn"), L("uFogColor"), L("uFogRange"), 0};
        // The sampler units need the program to be current. This bypasses meshInUse, which does no
        // harm to UseMesh(): a newly built program differs from the remembered one, so it makes
        // the switch itself.
        glUseProgram(p.id);
        glUniform1i(L("uTexture"), 2);
        glUniform1i(L("uRamp"), 3);
        return &p;
    }

    // Makes the variant current with this frame's camera, light and fog; false when it does not build.
    bool UseMesh(unsigned features, const FrameData& f, const glm::mat4& vp) {
        std::string why;
        MeshProgram* p = MeshProgramFor(gl::MeshVariant(features), why);
        if (!p) {
            // `why` is filled only on the attempt that compiled, so a broken variant is logged
            // once and not in each frame.
            if (!why.empty()) Log::Error("a mesh shader variant does not build: " + why);
            return false;
        }
        if (p != meshInUse) glUseProgram(p->id);
        meshInUse = p;
        // Uniform values stay with their program, so each variant gets camera, light and fog once
        // per frame. This holds only as long as `f` and `vp` are the same for all meshes of that
        // frame.
        if (p->frameSet == frame) return true;
        p->frameSet = frame;
        const CameraData& cam = f.camera;
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(p->lightDirection, 1, glm::value_ptr(f.lightDirection));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(f.lightColor));
        glUniform3fv(p->ambient, 1, glm::value_ptr(f.ambientColor));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(cam.position));
        glUniform1i(p->hasRamp, f.skyRamp ? 1 : 0);
        glUniform4fv(p->skyFallback, 1, glm::value_ptr(f.fogEnabled ? f.fogColor : cam.clearColor));
        glUniform1i(p->fogOn, f.fogEnabled ? 1 : 0);
        glUniform4fv(p->fogColor, 1, glm::value_ptr(f.fogColor));
        glUniform2f(p->fogRange, f.fogStart, f.fogEnd);
        return true;
    }

    // The variant a batch needs: what its surface and any of its instances use.
    static unsigned Features(const FrameData& f, const std::vector<MeshDraw>& draws, const MeshBatch& b) {
        // Shader kind and texture are taken from the first draw, so a batch may only join draws
        // that agree in them, and it must not be empty.
        const SurfaceParams& s = draws[b.first].surface;
        unsigned features = (s.shader == ShaderKind::Unlit ? gl::kMeshUnlit : 0u) | (s.mainTexture ? gl::kMeshTexture : 0u) |
                            (f.fogEnabled ? gl::kMeshFog : 0u) | (f.quality > 0 ? gl::kMeshHighlights : 0u);
        // Shininess and reflection are per instance and may differ within a batch. If one of 50
        // instances is shiny, all 50 use the specular variant and the others pass their own
        // shininess of 0 or less.
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
            const SurfaceParams& d = draws[i].surface;
            if (d.shininess > 0.0f) features |= gl::kMeshSpecular;
            if (d.reflectColor.x + d.reflectColor.y + d.reflectColor.z > 0.0f) features |= gl::kMeshReflect;
        }
        return features;
    }

    // The uniform part of a batch's surface.
    void SetSurface(const SurfaceParams& s) {
        // Call after a successful UseMesh(): the locations come from meshInUse and the values go
        // to the current program. A surface without a texture needs none of this, since Features()
        // leaves the texture part out of its variant.
        if (!s.mainTexture) return;
        Bind(2, *s.mainTexture);
        glUniform1i(meshInUse->texturePremultiplied, s.atlasRect.z > 0.0f ? 1 : 0);
        glUniform4fv(meshInUse->textureTint, 1, glm::value_ptr(s.textureTint));
        glUniform4fv(meshInUse->atlasRect, 1, glm::value_ptr(s.atlasRect));
    }

    // `next` is the position in the uploaded instances, carried by reference through all passes.
    // It has to advance in just the order UploadInstances() used. Texture, tint and atlas
    // rectangle come from the first draw and apply to the whole batch.
    void DrawBatches(const FrameData& f, const std::vector<MeshDraw>& draws, const std::vector<MeshBatch>& batches,
                     const glm::mat4& vp, std::size_t& next) {
        for (const MeshBatch& b : batches) {
            const MeshDraw& first = draws[b.first];
            if (UseMesh(Features(f, draws, b), f, vp)) {
                SetSurface(first.surface);
                DrawInstances(*first.mesh, next, b.count);
            }
            // Advances even when the variant did not build. With batches of 3, 2 and 4 the third
            // starts at instance 5 whether or not the second was drawn.
            next += b.count;
        }
    }

    // `count` instances of one mesh, from `firstInstance` of the uploaded ones.
    void DrawInstances(const MeshData& mesh, std::size_t firstInstance, std::uint32_t count) {
        // Fetched before binding, because a first upload leaves no vertex array bound.
        const GlMesh& m = Mesh(mesh);
        glBindVertexArray(m.vao);
        // glVertexAttribPointer records the buffer bound now, so the instance buffer must be bound
        // ahead of the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // The start of the batch is expressed by moving the attribute pointers. For instance 3 the
        // base is 3 * 112 = 336 bytes, and attribute 2 of the group begins at 368.
        const std::size_t base = firstInstance * sizeof(Instance);
        for (GLuint a = 0; a < kInstanceAttributes; ++a)
            glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + a * sizeof(glm::vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        Drew(m.count, static_cast<GLsizei>(count));
    }

    // Draws opaque meshes, outlines, sky and transparent meshes, in the order of the uploaded
    // instances. It leaves depth testing and blending on, depth writes and culling off; the scene
    // quads that DrawScene() draws next rely on that state.
    void DrawMeshes(const FrameData& f, bool sky, const glm::mat4& vp) {
        UploadInstances(f);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal rather than less, so that the sky at the far plane passes against the
        // cleared depth of 1.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the mirrored view turns outward faces clockwise
        // Other programs have been current since the last mesh was drawn, so the first UseMesh()
        // must not skip its switch.
        meshInUse = nullptr;

        std::size_t next = 0;
        DrawBatches(f, f.opaque, f.opaqueBatches, vp, next);
        if (!f.outlineBatches.empty() && UseMesh(gl::kMeshOutline | (f.fogEnabled ? gl::kMeshFog : 0u), f, vp)) {
            // Outlines: the back faces of a slightly inflated copy, in flat colour.
            glCullFace(GL_FRONT);
            for (const MeshBatch& b : f.outlineBatches) {
                // A batch here counts positions in `outlined`, which in turn gives the index of
                // the opaque draw that owns the mesh.
                DrawInstances(*f.opaque[f.outlined[b.first]].mesh, next, b.count);
                next += b.count;
            }
            glCullFace(GL_BACK);
        } else {
            // The outline instances were uploaded all the same. Stepping over them keeps the
            // transparent batches on their own data.
            next += f.outlined.size();
        }
        if (sky) {
            // At the far plane behind everything opaque: only the pixels left uncovered shade it.
            glDepthMask(GL_FALSE);
            // With culling off, the winding of the full-screen triangle does not matter.
            glDisable(GL_CULL_FACE);
            glUseProgram(skyProgram);
            glUniformMatrix4fv(skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(vp)));
            // Always 1, because `sky` is true only when the frame has a ramp, which DrawScene()
            // has already bound to unit 3.
            glUniform1i(skyHasRamp, 1);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            Drew(3);
            glEnable(GL_CULL_FACE);
            // The sky program is current now; without this the first transparent batch could be
            // drawn with it.
            meshInUse = nullptr;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against the depth but do not write it, so they cannot
        // hide what is blended after them. Their order is that of the frame's batches.
        glDepthMask(GL_FALSE);
        DrawBatches(f, f.transparent, f.transparentBatches, vp, next);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    // Whether `fbo` has a depth buffer to draw the scene into; the window's might not.
    bool HasDepth(GLuint fbo) {
        if (fbo != 0) return true;  // our own targets always do
        // Asked once and remembered, with -1 for not yet asked. The query binds framebuffer 0, so
        // DrawScene() binds its own target afterwards.
        if (windowDepthBits < 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            GLint bits = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
            // A query that ends in an error counts as no depth buffer, which sends the scene
            // through a target of its own.
            windowDepthBits = glGetError() == GL_NO_ERROR ? bits : 0;
        }
        return windowDepthBits >= 16;
    }

    // Draws the scene's colour texture over the whole viewport, which also scales a scene of lower
    // resolution. The output must be bound and a multisampled scene already resolved into
    // scene.fbo.
    void Composite(const FrameData& f) {
        glUseProgram(compositeProgram);
        glUniform1f(glGetUniformLocation(compositeProgram, "uStrength"), f.distortion);
        glUniform1f(glGetUniformLocation(compositeProgram, "uTime"), f.time);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Drew(3);
    }

    // Draws one frame to `outFbo` by one of three routes: straight into it, through a multisampled
    // target that is resolved into it, or through the scene target and Composite(). The interface
    // is drawn last, on the output itself.
    void DrawScene(const FrameData& f, GLuint outFbo, int outWidth, int outHeight) {
        ++frame;
        drawCalls = 0;
        triangles = 0;
        // Rounds to the nearest pixel and keeps at least one: 1081 at a factor of 0.5 gives 541,
        // and a tiny output never yields a target of size 0.
        const int sceneW = std::max(1, static_cast<int>(outWidth * f.resolutionFactor + 0.5f));
        const int sceneH = std::max(1, static_cast<int>(outHeight * f.resolutionFactor + 0.5f));
        const int samples = SceneSamples(f.quality, f.antialiasing, software);
        // Without distortion or a lower resolution the scene goes straight to the output (through
        // a resolve when multisampled), saving a full-screen copy.
        const bool direct = f.distortion <= 0.0f && sceneW == outWidth && sceneH == outHeight && (samples > 0 || HasDepth(outFbo));
        // A multisampled scene needs its own target even on the direct route; what it saves there
        // is the composite pass.
        const bool ownTarget = !direct || samples > 0;
        GLuint sceneFbo = outFbo;
        frameSamples = 0;
        if (ownTarget) {
            if (!EnsureTarget(scene, sceneW, sceneH, samples)) {
                Log::Error("cannot make the scene's render target");
                return;
            }
            // Chosen by the samples obtained, not those asked for, since EnsureTarget() may have
            // fallen back to none.
            sceneFbo = scene.samples ? scene.msFbo : scene.fbo;
            frameSamples = scene.samples;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, sceneW, sceneH);
        const CameraData& cam = f.camera;
        const bool sky = cam.valid && cam.clearFlags == CameraClearFlags::Skybox && f.skyRamp;
        glm::vec4 clear = cam.valid ? cam.clearColor : glm::vec4(0.12f, 0.12f, 0.16f, 1.0f);
        glDisable(GL_BLEND);
        // glClear obeys the write masks. If depth or colour writes were still off, old contents
        // would remain.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // What reaches the output stays opaque, whatever alpha the surfaces leave.
        if (direct) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

        // Without a valid camera the frame is just the default background and the interface.
        if (cam.valid) {
            const glm::mat4 vp = cam.projection * cam.view;
            // Bound once for both the meshes and the sky. The later passes of the frame use units
            // 0 to 2, so it stays in place.
            if (f.skyRamp) Bind(3, *f.skyRamp);
            DrawMeshes(f, sky, vp);
            DrawQuads(f.sceneQuads, vp, cam.position, f, true);
            if (!f.labelQuads.vertices.empty()) {
                // Labels over world things: screen pixels, tested against the scene's depth.
                glEnable(GL_DEPTH_TEST);
                // The projection below takes output pixels although the viewport has the scene's
                // size; clip space does not depend on either. With an output 1600 wide and a
                // factor of 0.5, x = 800 lands at clip 0, which is scene pixel 400.
                glDepthFunc(GL_LEQUAL);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                DrawQuads(f.labelQuads, ScreenPixelsToClip(outWidth, outHeight), glm::vec3(0.0f), f, false);
            }
            glDepthMask(GL_TRUE);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        if (ownTarget) {
            // The direct route copies even when multisampling was not available, because the scene
            // then lies in scene.fbo and still has to reach the output. Off that route, an
            // unresolved copy is needed only if there are samples.
            const bool resolve = direct || scene.samples > 0;
            if (resolve) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, direct ? outFbo : scene.fbo);
                // Source and destination are the same size, as a multisample resolve requires; any
                // scaling is left to Composite().
                glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
        glViewport(0, 0, outWidth, outHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (!direct) Composite(f);

        // Drawn after scaling and distortion, so the interface stays sharp at full resolution and
        // is unaffected by either.
        if (!f.uiQuads.vertices.empty()) {
            glEnable(GL_BLEND);
            DrawQuads(f.uiQuads, ScreenPixelsToClip(outWidth, outHeight), glm::vec3(0.0f), f, false);
        }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
        // Comes last, when the textures of this frame have been marked as used.
        PurgeTextures();
    }
};

// A failed start does not throw: ok() turns false, error() has the reason, and the drawing methods
// check for it.
GlRenderer::GlRenderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {
    window_.MakeCurrent();
    impl_->ok = impl_->Init();
    if (!impl_->ok) Log::Error("the GL renderer cannot start: " + impl_->error);
}

// Impl's destructor deletes GL objects, so it is run here by hand, once the context is current.
GlRenderer::~GlRenderer() {
    window_.MakeCurrent();
    impl_.reset();
}

bool GlRenderer::ok() const { return impl_->ok; }
const std::string& GlRenderer::error() const { return impl_->error; }
const std::string& GlRenderer::rendererName() const { return impl_->rendererName; }
bool GlRenderer::softwareGl() const { return impl_->software; }

// Looks for the names of known software rasterisers anywhere in the string, ignoring case, because
// drivers add further details around them.
bool GlRenderer::IsSoftwareGl(std::string_view renderer) {
    std::string lower(renderer);
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char can have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

// Gives 4 samples or none. Quality below 2 or Off means none; On forces 4 even in software; any
// other setting gives 4 on hardware and 0 on a software renderer, where they would cost too much.
int GlRenderer::SceneSamples(int quality, Antialiasing antialiasing, bool softwareGl) {
    if (quality < 2 || antialiasing == Antialiasing::Off) return 0;
    return antialiasing == Antialiasing::On || !softwareGl ? 4 : 0;
}
ScreenSize GlRenderer::screenSize() const { return window_.size(); }

void GlRenderer::DrawFrame(const FrameData& frame) {
    // Comes before the check, so the frame is counted even when the GL did not start.
    Count(frame, false);
    if (!impl_->ok) return;
    window_.MakeCurrent();
    // Framebuffer 0 is the window's own.
    impl_->DrawScene(frame, 0, frame.targetWidth, frame.targetHeight);
    stats_.drawCalls = impl_->drawCalls;
    stats_.triangles = impl_->triangles;
    stats_.samples = impl_->frameSamples;
    window_.Swap();
}

// Renders off-screen and returns tightly packed RGB with the top row first. When it returns false,
// `error` is set and `rgb` is left as it was. The window is not swapped.
bool GlRenderer::DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) {
    Count(frame, true);
    if (!impl_->ok) {
        error = "the GL renderer did not start: " + impl_->error;
        return false;
    }
    window_.MakeCurrent();
    const int w = frame.targetWidth, h = frame.targetHeight;
    // No samples are asked for here: DrawScene() multisamples in its own target and resolves into
    // this one, which must be single-sampled to be read.
    if (!impl_->EnsureTarget(impl_->output, w, h, 0)) {
        error = "cannot make an off-screen image of " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    impl_->DrawScene(frame, impl_->output.fbo, w, h);
    stats_.drawCalls = impl_->drawCalls;
    stats_.triangles = impl_->triangles;
    stats_.samples = impl_->frameSamples;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->output.fbo);
    // Rows of 3-byte pixels need not be multiples of 4. At a width of 5 a row has 15 bytes; the
    // default alignment would pad it to 16 and write past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * h * 3);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgb.resize(flipped.size());
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(flipped.data() + static_cast<std::size_t>(h - 1 - y) * row, row, rgb.data() + static_cast<std::size_t>(y) * row);
    return true;
}

}  // namespace engine
