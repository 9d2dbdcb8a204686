// Shaders. Colours leave every fragment shader premultiplied by alpha; the blend is
// (ONE, ONE_MINUS_SRC_ALPHA) throughout.
#include "engine/render/GlShaders.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::gl {

// Sky ramp lookup shared by the sky and by reflections: u = 0.45 at the horizon, 1 at 27.5° up.
// The ramp is read at its full size: no derivatives or mipmaps to pay for per pixel.
#define GAME_SKY_FUNCTION                                                            \
    "uniform sampler2D uRamp;\n"                                                     \
    "uniform int uHasRamp;\n"                                                        \
    "uniform vec4 uSkyFallback;\n"                                                   \
    "vec3 SkyAt(vec3 dir) {\n"                                                       \
    "    float e = asin(clamp(normalize(dir).y, -1.0, 1.0));\n"                      \
    "    float u = clamp(0.45 + e / radians(55.0), 0.0, 1.0);\n"                     \
    "    if (uHasRamp == 0) return uSkyFallback.rgb;\n"                              \
    "    return textureLod(uRamp, vec2(u * (127.0 / 128.0) + 0.5 / 128.0, 0.5), 0.0).rgb;\n" \
    "}\n"

// NO_FOG (a mesh variant) leaves the fog out altogether.
#define GAME_FOG_FUNCTION                                                     \
    "uniform int uFogOn;\n"                                                   \
    "uniform vec4 uFogColor;\n"                                               \
    "uniform vec2 uFogRange;\n"                                               \
    "vec3 Fog(vec3 c, float dist) {\n"                                        \
    "#ifdef NO_FOG\n"                                                         \
    "    return c;\n"                                                         \
    "#else\n"                                                                 \
    "    if (uFogOn == 0) return c;\n"                                        \
    "    float f = clamp((uFogRange.y - dist) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
    "    return mix(uFogColor.rgb, c, f);\n"                                  \
    "#endif\n"                                                                \
    "}\n"

// Every mesh draw is instanced: the transform and the values that renderers override (colour,
// shine, reflection, emission, texture offset) come per instance; the rest of the surface is
// uniform for the call.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModelX;     // rows of the affine model matrix
layout(location = 4) in vec4 iModelY;
layout(location = 5) in vec4 iModelZ;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;   // rgb; w: shininess
layout(location = 8) in vec4 iReflect;    // rgb; w: how far the outline pass pushes the surface out
layout(location = 9) in vec4 iTextureST;  // scale xy, offset zw
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vReflect;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p));
    // Normals take the inverse transpose of the linear part: its cofactors, signed by the
    // determinant (normalising drops the scale).
    vec3 x = iModelX.xyz, y = iModelY.xyz, z = iModelZ.xyz;
    vec3 cx = cross(y, z), cy = cross(z, x), cz = cross(x, y);
    vec3 n = normalize(vec3(dot(cx, aNormal), dot(cy, aNormal), dot(cz, aNormal)) * (dot(x, cx) < 0.0 ? -1.0 : 1.0));
    world += n * iReflect.w;
    vWorld = world;
    vNormal = n;
    vUv = aUv * iTextureST.xy + iTextureST.zw;
    vColor = iColor;
    vEmission = iEmission;
    vReflect = iReflect;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Variants by #define (MeshVariantDefines): a software GL runs both sides of every branch, so
// what a batch does not use is compiled out rather than skipped.
const char* const kMeshFragment = GAME_SKY_FUNCTION GAME_FOG_FUNCTION R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vReflect;
uniform int uTexturePremultiplied;
uniform sampler2D uTexture;
uniform vec4 uTextureTint;
uniform vec4 uAtlasRect;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 oColor;
void main() {
    float dist = length(vWorld - uCameraPosition);
#ifdef OUTLINE
    oColor = vec4(Fog(vColor.rgb, dist), 1.0);
#else
    vec4 base = vColor;
#ifdef TEXTURE
    vec2 uv = vUv;
    if (uAtlasRect.z > 0.0) uv = uAtlasRect.xy + fract(uv) * uAtlasRect.zw;
    vec4 t = texture(uTexture, uv);
    vec3 texel = uTexturePremultiplied == 1 ? (t.a > 0.0 ? t.rgb / t.a : vec3(0.0)) : t.rgb;
    base.rgb = mix(base.rgb, texel * uTextureTint.rgb, t.a * uTextureTint.a);
#endif
#ifdef UNLIT
    vec3 color = base.rgb + vEmission.rgb;
#else
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = (uCameraPosition - vWorld) / max(dist, 1e-6);
    vec3 l = uLightDirection;  // normalised on the CPU
    // Wrapped diffuse: light reaches past the terminator, so shading stays soft and toy-like.
    float wrapped = clamp((dot(n, l) + 0.5) / 1.5, 0.0, 1.0);
    float diffuse = wrapped * wrapped * (3.0 - 2.0 * wrapped);
    // A little fill from the viewer, so that faces turned to the camera away from the sun
    // stay friendly instead of going muddy.
    vec3 ambient = uAmbient * (0.85 + 0.25 * n.y + 0.35 * max(dot(n, v), 0.0));
    vec3 color = base.rgb * (ambient + uLightColor * diffuse * 0.6);
#ifdef HIGHLIGHTS
    float facing = 1.0 - max(dot(n, v), 0.0);
    color += facing * facing * facing * 0.18 * (0.5 + 0.5 * diffuse) * uLightColor;
#ifdef SPECULAR
    float shininess = vEmission.w;
    if (shininess > 0.0) {
        vec3 h = normalize(l + v);
        float power = mix(6.0, 160.0, clamp(shininess, 0.0, 1.0));
        color += uLightColor * pow(max(dot(n, h), 0.0), power) * 0.45;
    }
#endif
#endif
#ifdef REFLECT
    if (dot(vReflect.rgb, vec3(1.0)) > 0.0) color += vReflect.rgb * SkyAt(reflect(-v, n)) * 0.55;
#endif
    color += vEmission.rgb;
#endif
    color = Fog(color, dist);
    oColor = vec4(color * base.a, base.a);
#endif
}
)";

// A triangle over the whole screen at the far plane: drawn after the opaque meshes, it shades
// only the pixels they left.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds the view ray of a pixel by sending its screen position back through the inverse matrix
// twice, at depth -1 (near plane) and at depth 1 (far plane). Each result needs its own division
// by w before the two are subtracted, or perspective would bend the direction. The difference does
// not have to be a unit vector, because SkyAt normalises it. The output alpha is 1, so under the
// premultiplied blend the sky replaces what lies behind it.
const char* const kSkyFragment = GAME_SKY_FUNCTION R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
out vec4 oColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = b.xyz / b.w - a.xyz / a.w;
    oColor = vec4(SkyAt(dir), 1.0);
}
)";

// There is no model matrix here: corners arrive in the space that uViewProjection and
// uCameraPosition work in. None of the outputs is flat, so values meant to be constant over a
// quad, such as the mode in aShape.x and the settings in aFill, must be the same at all of its
// corners; otherwise they would blend across the surface and the mode could change halfway.
// vDistance is measured at the corners and interpolated between them, which is exact only at the
// corners themselves.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out vec4 vFill;
out float vDistance;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vOutline = aOutline;
    vShape = aShape;
    vFill = aFill;
    vDistance = length(aPosition - uCameraPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vShape.x picks the source: 1 takes premultiplied atlas texels, 2 a rounded box, 3 and 4
// distance-field glyphs with an optional rim under the fill, 5 a straight-alpha texture, anything
// else plain colour. For a 100 by 40 box of radius 8, RoundBox gives -20 at the centre (full
// coverage) and 0 on the edge (half). vFill.x turns on a radial wipe: with share 0.25 and start 0,
// an angle of 1.0 is 0.16 of a turn and stays, while 3.14 is 0.5 and is discarded. Fog mixes
// straight colours, so alpha is divided out first and multiplied back afterwards.
const char* const kQuadFragment = GAME_FOG_FUNCTION R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in vec4 vFill;
in float vDistance;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
uniform sampler2D uTexture;
out vec4 oColor;
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = int(vShape.x + 0.5);
    vec4 c;
    if (mode == 1) {
        c = texture(uAtlas, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    } else if (mode == 2) {
        vec2 size = vShape.yz;
        float d = RoundBox((vLocal - 0.5) * size, size * 0.5, vShape.w);
        c = vec4(vColor.rgb, 1.0) * vColor.a * clamp(0.5 - d, 0.0, 1.0);
    } else if (mode == 3 || mode == 4) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        vec4 fill = vec4(vColor.rgb, 1.0) * vColor.a * smoothstep(0.5 - w, 0.5 + w, d);
        vec4 rim = vec4(0.0);
        if (vShape.w > 0.0) {
            float edge = 0.5 - vShape.w;
            rim = vec4(vOutline.rgb, 1.0) * vOutline.a * smoothstep(edge - w, edge + w, d);
        }
        c = fill + rim * (1.0 - fill.a);
    } else if (mode == 5) {
        vec4 t = texture(uTexture, vUv);
        c = vec4(t.rgb * vColor.rgb, 1.0) * t.a * vColor.a;
    } else {
        c = vec4(vColor.rgb * vColor.a, vColor.a);
    }
    if (vFill.x > 0.5) {
        vec2 d = vLocal - 0.5;
        float angle = atan(d.y, d.x);
        float swept = vFill.w > 0.5 ? vFill.z - angle : angle - vFill.z;
        if (mod(swept, 6.2831853) / 6.2831853 > vFill.y) discard;
    }
    if (c.a <= 0.002) discard;
    c.rgb = c.a > 0.0 ? Fog(c.rgb / c.a, vDistance) * c.a : c.rgb;
    oColor = c;
}
)";

// Linked with kSkyVertex, whose vNdc runs from -1 to 1 over the screen and is mapped here to 0 to
// 1. A strength of 0 copies the scene unchanged. Above that, at strength 1, the wobble shifts the
// lookup by up to 0.014 of the image, about 27 pixels in a width of 1920, and the second image
// lies up to 0.02 further off and is mixed in at 40 %. The clamps keep the shifted lookups from
// leaving the image at its borders.
const char* const kCompositeFragment = R"(
in vec2 vNdc;
uniform sampler2D uScene;
uniform float uStrength;
uniform float uTime;
out vec4 oColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 color;
    if (uStrength > 0.0) {
        // A slow swaying wobble with a faint double image: a dizzy, drunk view.
        float s = uStrength;
        vec2 wobble = vec2(sin(uv.y * 9.0 + uTime * 2.3), cos(uv.x * 7.0 + uTime * 1.9)) * 0.014 * s;
        vec2 sway = vec2(sin(uTime * 0.9), cos(uTime * 0.7)) * 0.01 * s;
        vec3 a = texture(uScene, clamp(uv + wobble, 0.0, 1.0)).rgb;
        vec3 b = texture(uScene, clamp(uv + wobble + sway * 2.0, 0.0, 1.0)).rgb;
        color = mix(a, b, 0.4 * s);
        float vignette = smoothstep(0.9, 0.3, length(uv - 0.5));
        color *= mix(1.0, 0.75 + 0.25 * vignette, s);
    } else {
        color = texture(uScene, uv).rgb;
    }
    oColor = vec4(color, 1.0);
}
)";

// Settled when the program is compiled, not at run time. It is also the default dialect of
// BuildProgram, so callers name one only to build for the other.
ShaderDialect PlatformDialect() {
#ifdef __EMSCRIPTEN__
    return ShaderDialect::Essl300;
#else
    return ShaderDialect::Glsl330;
#endif
}

// GLSL wants #version ahead of any other code, so Compile passes this text as the first piece of
// the source. Each prelude ends in a newline, because the #define lines that follow must start on
// a line of their own.
const char* ShaderPrelude(ShaderDialect dialect) {
    if (dialect == ShaderDialect::Glsl330) return "#version 330 core\n";
    // ES has no default float precision in fragment shaders; highp everywhere keeps the two
    // dialects computing alike (world positions and fog distances need it).
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
}

// Turns feature bits into the macros that kMeshFragment tests. For example, kMeshTexture |
// kMeshHighlights | kMeshFog (76) gives the lines for TEXTURE and HIGHLIGHTS and nothing for fog.
// The bits are taken as they come; MeshVariant is what drops combinations that make no difference.
std::string MeshVariantDefines(unsigned features) {
    std::string d;
    const std::pair<unsigned, const char*> names[] = {{kMeshUnlit, "UNLIT"},         {kMeshOutline, "OUTLINE"},
                                                      {kMeshTexture, "TEXTURE"},     {kMeshHighlights, "HIGHLIGHTS"},
                                                      {kMeshSpecular, "SPECULAR"},   {kMeshReflect, "REFLECT"}};
    for (const auto& [bit, name] : names)
        if (features & bit) d += std::string("#define ") + name + "\n";
    // Fog works the other way round: its absence is what gets defined. Programs built with empty
    // defines, such as the quad program's sources, therefore keep their fog code.
    if (!(features & kMeshFog)) d += "#define NO_FOG\n";
    return d;
}

// Maps feature sets that would compile to the same shader onto one value, so that they can share a
// program. The order of the tests follows the #ifdef nesting in kMeshFragment, where OUTLINE shuts
// out everything else and UNLIT shuts out the lighting: outline, unlit, texture and fog together
// (71) become outline and fog (66). Applying it to its own result changes nothing, which
// MeshVariants relies on.
unsigned MeshVariant(unsigned features) {
    if (features & kMeshOutline) return features & (kMeshOutline | kMeshFog);
    if (features & kMeshUnlit) return features & (kMeshUnlit | kMeshTexture | kMeshFog);
    // The SPECULAR block sits inside the HIGHLIGHTS block, so on its own the bit has no effect:
    // texture with specular (20) becomes texture alone (4).
    if (!(features & kMeshHighlights)) features &= ~kMeshSpecular;
    return features;
}

std::vector<unsigned> MeshVariants() {
    std::vector<unsigned> out;
    // A value is a variant of its own exactly when MeshVariant leaves it as it is. Of the 128
    // combinations 30 remain: 2 outline, 4 unlit and 24 lit ones, among them 0, which is lit
    // without fog. A new feature bit has to stay below kMeshFeatureLimit, or this loop never
    // reaches it.
    for (unsigned f = 0; f < kMeshFeatureLimit; ++f)
        if (MeshVariant(f) == f) out.push_back(f);
    return out;
}

std::span<const ProgramSource> ProgramSources() {
    // Static, because the returned span only points at the array. The mesh entry carries no
    // defines; built like that it is the lit variant with fog alone, the same as
    // MeshVariantDefines(kMeshFog), which is empty. The composite pass reuses the sky's vertex
    // shader for its screen-filling triangle.
    static const ProgramSource programs[] = {
        {"mesh", kMeshVertex, kMeshFragment},
        {"sky", kSkyVertex, kSkyFragment},
        {"quad", kQuadVertex, kQuadFragment},
        {"composite", kSkyVertex, kCompositeFragment},
    };
    return programs;
}

namespace {

// Returns a shader that the caller must delete, or 0 with `error` filled in and nothing left to
// release. On success `error` is not touched.
GLuint Compile(GLenum type, const char* source, const char* name, ShaderDialect dialect, const std::string& defines,
               std::string& error) {
    const GLuint shader = glCreateShader(type);
    // The driver joins the three pieces in this order: version, defines, source. Line numbers in
    // its log therefore count the prelude and the defines as well. Null lengths in the next call
    // mean that each piece ends at its terminating zero.
    const char* parts[3] = {ShaderPrelude(dialect), defines.c_str(), source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating zero and is 0 when there is no log. At
        // least one zeroed byte is kept so that log.data() can still be read as an empty string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Needs a current GL context. The caller owns the program returned. The stages are compiled one
// after the other, so when both are broken only the vertex shader's log is reported.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error, ShaderDialect dialect,
                    const std::string& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, dialect, defines, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, dialect, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program. Releasing
    // both here, before the link status is read, covers success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A link log longer than this buffer is cut off; GL still ends it with a zero.
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + " program: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::gl
