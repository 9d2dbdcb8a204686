// Data tables of the render components, and their registration.
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TextureScroll.h"
#include "engine/render/WorldRenderers.h"

namespace engine {

// Ties the string names used in data to the members of the render components, then enters those
// components in the type registry. A Reflect function hands its builder a name and a member
// pointer for one field or method after another; it reads no object, so a table describes the type
// and not an instance. RegisterRenderTypes adds enums first, then plain structs, then components,
// and a second call returns at once. SceneLighting is registered here as well, although its table
// stands beside its own code.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("height", &MeshRenderer::height)
        .Field("cornerRadius", &MeshRenderer::cornerRadius)
        .Field("tubeRadius", &MeshRenderer::tubeRadius)
        .Field("segments", &MeshRenderer::segments)
        .Field("material", &MeshRenderer::material)
        .Field("overrides", &MeshRenderer::overrides)
        .Method("ClearOverrides", &MeshRenderer::ClearOverrides);
}

// The quoted names are independent of the C++ names: renaming a member needs just the pointer
// changed, while changing a string changes the key that data has to use.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

void DistortionEffect::Reflect(TypeBuilder<DistortionEffect>& t) { t.Field("strength", &DistortionEffect::strength); }

void Light::Reflect(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

// Stop goes through a cast to void (bool). The cast fixes which signature the table exposes,
// because the bare name of an overloaded member would leave the template argument ambiguous.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("preset", &ParticleSystem::preset)
        .Field("settings", &ParticleSystem::settings)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("tint", &ParticleSystem::tint)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop))
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("loop", &LineRenderer::loop)
        .Field("material", &LineRenderer::material);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("color", &TextMesh::color)
        .Field("bold", &TextMesh::bold)
        .Field("outline", &TextMesh::outline)
        .Field("outlineColor", &TextMesh::outlineColor)
        .Field("billboard", &TextMesh::billboard);
}

void RegisterRenderTypes() {
    // One name stands for the whole set: if "MeshRenderer" is already known, everything below is
    // skipped. A type added to this function is therefore registered on the first call or not at
    // all.
    if (TypeRegistry::Instance().Find("MeshRenderer")) return;
    // The numbers are literals and are not taken from the enum, so they must be kept equal to the
    // enumerators' values by hand. For example "Torus" has to stay 7 for as long as
    // PrimitiveType's torus is 7.
    RegisterEnum<PrimitiveType>("PrimitiveType", {{"Box", 0}, {"RoundedBox", 1}, {"Sphere", 2}, {"Capsule", 3},
                                                  {"Cylinder", 4}, {"Cone", 5}, {"Plane", 6}, {"Torus", 7}, {"Quad", 8}});
    RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}});
    RegisterEnum<ParticlePreset>("ParticlePreset", {{"Custom", 0}, {"Hearts", 1}, {"Puff", 2}, {"Confetti", 3},
                                                    {"Rain", 4}, {"Wind", 5}, {"Sparkles", 6}});
    // The values run row by row, three to a row: row * 3 + column, with upper and left as 0.
    // "MiddleRight" is 1 * 3 + 2 = 5.
    RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                            {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                                            {"LowerCenter", 7}, {"LowerRight", 8}});
    // Value types go in ahead of the components; put a new struct in this group so that it is
    // known before a component whose table uses it.
    RegisterStruct<MaterialOverride>("MaterialOverride");
    RegisterStruct<ParticleSettings>("ParticleSettings");
    RegisterStruct<GradientKey>("GradientKey");
    RegisterStruct<ColorGradient>("ColorGradient");
    // The string is the name a data file gives as its "type". "MeshRenderer" is also the name the
    // guard at the top looks for, so it has to be registered under exactly this spelling.
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<DistortionEffect>("DistortionEffect");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<TextMesh>("TextMesh");
    RegisterComponent<SceneLighting>("SceneLighting");
    RegisterComponent<TextureScroll>("TextureScroll");
}

}  // namespace engine
