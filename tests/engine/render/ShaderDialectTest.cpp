// Every program of the GL backend, each mesh variant included, builds from one source in both
// dialects: GLSL 3.30 core on the desktop and GLSL ES 3.00 for WebGL 2 in the browser (here on an
// OpenGL ES 3.0 context).
#include <SDL2/SDL.h>

#include "engine/render/GlShaders.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

using gl::ShaderDialect;

// Takes the implicit int-to-float conversion that GLSL 3.30 allows and GLSL ES refuses.
constexpr const char* kDesktopOnlyFragment = R"(
out vec4 oColor;
void main() { float one = 1; oColor = vec4(one); }
)";

// Builds into whichever GL context is current, so the caller must first make current one that
// accepts the dialect. The checks are EXPECTs, so one broken program does not hide the errors of
// those after it.
void ExpectEveryProgramBuilds(ShaderDialect dialect) {
    for (const gl::ProgramSource& p : gl::ProgramSources()) {
        std::string error;
        const GLuint program = gl::BuildProgram(p.vertex, p.fragment, p.name, error, dialect);
        EXPECT_NE(program, 0u) << error;
        if (program) glDeleteProgram(program);
    }
    const std::vector<unsigned> variants = gl::MeshVariants();
    // Without a floor on the count, an empty variant list would let the loop below pass without
    // building a thing.
    EXPECT_GT(variants.size(), 10u);
    for (unsigned v : variants) {
        std::string error;
        // The variants share one vertex and one fragment source; only the defines differ. The
        // variant number goes into the failure message because the program name is "mesh" for each
        // of them.
        const GLuint program = gl::BuildProgram(gl::kMeshVertex, gl::kMeshFragment, "mesh", error, dialect, gl::MeshVariantDefines(v));
        EXPECT_NE(program, 0u) << "variant " << v << ": " << error;
        if (program) glDeleteProgram(program);
    }
}

// A hidden window with an OpenGL ES 3.0 context, current while it lives.
class EsContext {
public:
    // Throws nothing on failure: the constructor leaves context_ null and the SDL error in why_,
    // and the test decides through ok() whether to skip.
    EsContext() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = SDL_GetError();
            return;
        }
        // SDL reads these attributes when the window and its context are created, so they have to
        // be set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // Attributes are global to SDL and outlast the window they were set for, so flags left by
        // a desktop context are cleared here.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        window_ = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // Serves both failures, since a window that was not made leaves context_ null as well.
        if (!context_) why_ = SDL_GetError();
        else SDL_GL_MakeCurrent(window_, context_);
    }
    // The context goes before its window. Resetting the attributes keeps the ES profile from
    // leaking into windows made later, and the shared desktop window, if there is one, gets its
    // context back as the current one for the tests that follow.
    ~EsContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_GL_ResetAttributes();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (Window* w = TestWindow()) w->MakeCurrent();
    }
    // The epoxy calls ask the current context, so context_ is tested first. epoxy counts versions
    // as ten times the major plus the minor: 3.0 gives 30.
    bool ok() const { return context_ && epoxy_is_desktop_gl() == 0 && epoxy_gl_version() >= 30; }
    const std::string& why() const { return why_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string why_;
};

TEST(ShaderDialects, EveryProgramBuildsAsDesktopGlsl330) {
    std::string why;
    Window* window = TestWindow(&why);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    window->MakeCurrent();
    ExpectEveryProgramBuilds(ShaderDialect::Glsl330);

    std::string error;
    // The counterpart of the strict check in the next test: the same pair links here, so a refusal
    // there comes from the dialect and not from a broken source.
    const GLuint lenient = gl::BuildProgram(gl::kSkyVertex, kDesktopOnlyFragment, "desktop-only", error, ShaderDialect::Glsl330);
    EXPECT_NE(lenient, 0u) << error;
    if (lenient) glDeleteProgram(lenient);
}

TEST(ShaderDialects, EveryProgramBuildsAsGlslEs300ForTheBrowser) {
    TestWindow();  // the video subsystem stays up between the two contexts
    EsContext es;
    if (!es.ok()) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << es.why();
    ExpectEveryProgramBuilds(ShaderDialect::Essl300);

    // The ES compiler really is strict: what only desktop GLSL accepts is refused.
    std::string error;
    const GLuint strict = gl::BuildProgram(gl::kSkyVertex, kDesktopOnlyFragment, "desktop-only", error, ShaderDialect::Essl300);
    EXPECT_EQ(strict, 0u) << "an implicit int-to-float conversion compiled as GLSL ES 3.00";
    // The message must name the program and the failing stage, which also shows that the fragment
    // shader was refused and not the sky vertex shader.
    EXPECT_NE(error.find("desktop-only fragment shader"), std::string::npos) << error;
}

TEST(MeshVariants, DropWhatDoesNotApplyAndDefineTheRest) {
    using namespace gl;
    EXPECT_EQ(MeshVariant(kMeshOutline | kMeshTexture | kMeshReflect | kMeshFog), kMeshOutline | kMeshFog)
        << "an outline is its colour and the fog";
    EXPECT_EQ(MeshVariant(kMeshUnlit | kMeshHighlights | kMeshSpecular | kMeshTexture), kMeshUnlit | kMeshTexture)
        << "unlit surfaces get no light";
    EXPECT_EQ(MeshVariant(kMeshSpecular | kMeshReflect), kMeshReflect) << "no shine without the highlights of quality 1";
    EXPECT_EQ(MeshVariant(kMeshHighlights | kMeshSpecular), kMeshHighlights | kMeshSpecular);
    // Fog is defined the other way round: leaving kMeshFog out adds NO_FOG, while the texture and
    // reflection flags add a define when they are present.
    const std::string defines = MeshVariantDefines(kMeshTexture | kMeshReflect);
    EXPECT_NE(defines.find("#define TEXTURE\n"), std::string::npos) << defines;
    EXPECT_NE(defines.find("#define REFLECT\n"), std::string::npos) << defines;
    EXPECT_NE(defines.find("#define NO_FOG\n"), std::string::npos) << defines;
    EXPECT_EQ(MeshVariantDefines(kMeshFog).find("NO_FOG"), std::string::npos);
    // Reducing a listed variant again must change nothing; otherwise the list would hold a
    // combination that MeshVariant reduces to another one.
    for (unsigned v : MeshVariants()) EXPECT_EQ(MeshVariant(v), v);
}

}  // namespace
}  // namespace engine::testing
