// RenderSystem: the world module that draws. In the frame's render step it gathers the screen's
// camera, the light, fog, sky, every enabled renderer and the UI canvases into a FrameData and
// hands it to the active backend. Without a backend (headless runs) it does nothing.
//
//   auto& render = world.Module<RenderSystem>();
//   render.SetRenderer(std::make_unique<GlRenderer>(window));   // or NullRenderer
//   render.settings.fog = true;
//   render.Screenshot("/tmp/shot.png", 640, 480);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/render/FrameData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class SpriteRenderer;
class TextMesh;

struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.85f, 0.88f, 0.95f, 1.0f};
    /// Linear fog from fogStart (clear) to fogEnd (all fog colour), in units from the camera.
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
    glm::vec4 ambientColor{0.46f, 0.46f, 0.52f, 1.0f};
    /// The sky material ("_RampTex" holds its ramp); null clears to the camera's colour.
    MaterialRef skybox;
    /// 0: no outlines or highlights, 1: outlines and highlights, 2: also smoothed edges.
    int qualityLevel = 2;
    /// Whether quality 2 smooths edges by multisampling; Auto leaves it out on a software GL.
    Antialiasing antialiasing = Antialiasing::Auto;
    /// Frames per second the main loop aims for; -1 for as many as the display allows.
    int targetFrameRate = 60;
    /// The 3D scene renders at this fraction of the screen resolution (0.25..1); the UI stays sharp.
    float resolutionFactor = 1.0f;
};

class RenderSystem : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Render;
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    static RenderSystem& Current();

    RenderSettings settings;

    void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    Renderer* renderer() const { return renderer_.get(); }

    /// The backend's screen, or the headless screen size when there is no backend.
    ScreenSize screenSize() const;
    void SetHeadlessScreenSize(ScreenSize size) { headlessSize_ = size; }

    /// The camera the screen shows: highest depth, then most recently enabled. Null when none.
    Camera* screenCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    Light* light() const { return lights_.empty() ? nullptr : lights_.back(); }

    /// Renders the screen's camera off-screen at width × height and writes a PNG. False, with
    /// `error` set, when there is no backend that draws pixels or the file cannot be written.
    bool Screenshot(const std::string& path, int width, int height, std::string* error = nullptr, bool includeUi = true);
    /// The same picture as RGB rows, top row first.
    bool RenderToImage(int width, int height, std::vector<std::uint8_t>& rgb, std::string* error = nullptr,
                       bool includeUi = true);

    /// Gathers the frame for a target of width × height pixels (what Render and Screenshot
    /// draw). Valid until the next call.
    const FrameData& BuildFrame(int width, int height, bool includeUi = true);

    MeshCache& meshes() { return meshes_; }

    void Render() override;

    // Renderers register themselves while enabled.
    void Add(MeshRenderer* r) { meshRenderers_.push_back(r); }
    void Remove(MeshRenderer* r) { Erase(meshRenderers_, r); }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }
    void Add(LineRenderer* l) { lines_.push_back(l); }
    void Remove(LineRenderer* l) { Erase(lines_, l); }
    void Add(SpriteRenderer* s) { sprites_.push_back(s); }
    void Remove(SpriteRenderer* s) { Erase(sprites_, s); }
    void Add(TextMesh* t) { texts_.push_back(t); }
    void Remove(TextMesh* t) { Erase(texts_, t); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));  // keeps registration order
                return;
            }
    }
    void GatherMeshes(const glm::mat4& viewProjection);
    void GatherParticles(const glm::mat3& cameraBasis);
    void GatherSprites(const glm::mat3& cameraBasis);
    void GatherLines();
    void GatherTexts(const glm::mat3& cameraBasis);
    void GatherUi(int width, int height);

    std::unique_ptr<Renderer> renderer_;
    ScreenSize headlessSize_;
    MeshCache meshes_;
    FrameData frame_;
    std::vector<std::uint32_t> order_;  // scratch for sorting

    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh*> texts_;
};

/// Registers the render components, structs and enums for data files (idempotent).
void RegisterRenderTypes();

}  // namespace engine
