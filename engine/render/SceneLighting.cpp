// Scene lightings in the order they were enabled; the last one writes the render settings.
#include "engine/render/SceneLighting.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Where the sky shader puts the horizon on the ramp.
constexpr float kHorizon = 0.45f;

// One stack per World, filled by OnEnable and emptied by OnDisable. The pointers are not owned, so
// a lighting has to leave the list when it is disabled; Apply and OnDisable dereference or compare
// the last entry.
class LightingStack : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Render;
    explicit LightingStack(World& world) : WorldModule(world) {}
    std::vector<SceneLighting*> enabled;
};

// Puts back the values of a default-constructed RenderSettings for colours and distances, so they
// follow any change to those defaults. Settings not listed here keep what they hold.
void ClearLighting(RenderSettings& s) {
    const RenderSettings plain;
    s.skybox = nullptr;
    s.fog = false;
    s.fogColor = plain.fogColor;
    s.fogStart = plain.fogStart;
    s.fogEnd = plain.fogEnd;
    s.ambientColor = plain.ambientColor;
}

}  // namespace

glm::vec4 SceneLighting::EffectiveFogColor() const {
    if (!fogFromSky || !sky || !sky->rampTexture) return fogColor;
    const Texture& ramp = *sky->rampTexture;
    // Rounds to the nearest column: a ramp 128 wide gives 0.45 * 127 + 0.5 = 57.65, so column 57.
    // The clamp keeps the index inside the ramp.
    const int x = std::clamp(static_cast<int>(kHorizon * static_cast<float>(ramp.width() - 1) + 0.5f), 0, ramp.width() - 1);
    glm::vec4 c = ramp.GetPixel(x, 0);
    c.w = 1.0f;
    return c;
}

void SceneLighting::Apply() {
    World& w = gameObject().world();
    const auto& stack = w.Module<LightingStack>().enabled;
    // OnEnable must push before calling Apply, or this test would turn the new lighting away.
    if (stack.empty() || stack.back() != this) return;
    RenderSettings& s = w.Module<RenderSystem>().settings;
    s.skybox = sky;
    s.fog = fog;
    s.fogColor = EffectiveFogColor();
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.ambientColor = ambientColor;
}

void SceneLighting::OnEnable() {
    auto& stack = gameObject().world().Module<LightingStack>().enabled;
    // Removing an earlier entry first keeps each lighting in the list once and moves a re-enabled
    // one to the end.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    stack.push_back(this);
    Apply();
}

void SceneLighting::OnDisable() {
    World& w = gameObject().world();
    LightingStack* lightings = w.FindModule<LightingStack>();
    if (!lightings) return;
    auto& stack = lightings->enabled;
    // Has to be read before the erase below, which changes what back() is.
    const bool wasInForce = !stack.empty() && stack.back() == this;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (!wasInForce) return;
    // With this lighting erased, the previous one is now last and passes the check in Apply.
    // Removing one from the middle returned above, since the settings in force don't change.
    if (!stack.empty())
        stack.back()->Apply();
    else if (RenderSystem* render = w.FindModule<RenderSystem>())
        ClearLighting(render->settings);
}

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    t.Field("sky", &SceneLighting::sky)
        .Field("fog", &SceneLighting::fog)
        .Field("fogFromSky", &SceneLighting::fogFromSky)
        .Field("fogColor", &SceneLighting::fogColor)
        .Field("fogStart", &SceneLighting::fogStart)
        .Field("fogEnd", &SceneLighting::fogEnd)
        .Field("ambientColor", &SceneLighting::ambientColor)
        .Method("Apply", &SceneLighting::Apply);
}

}  // namespace engine
