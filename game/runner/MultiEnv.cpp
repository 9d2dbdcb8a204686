// Skies, fog and the sky ramp.
#include "game/runner/MultiEnv.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"

namespace game {

void MultiEnv::Start() {
    // The remainder wraps the level number round the list: with 4 skies, level 9 uses sky 1. The
    // empty check also prevents a remainder by zero.
    if (CanAutoSet && !skys.empty()) Set(GameData::VisibleLevelId() % static_cast<int>(skys.size()));
    // Runs second, so with both flags on sky 0 replaces the automatic choice.
    if (setatStart) Set(0);
}

void MultiEnv::Set(int index) {
    // Checked before any setting is touched, so a bad index leaves the previous sky and fog whole.
    if (index < 0 || index >= static_cast<int>(skys.size())) {
        engine::Log::Error("MultiEnv '" + gameObject().transform().path() + "': no sky " + std::to_string(index) +
                           " among " + std::to_string(skys.size()));
        return;
    }
    const engine::ColorGradient& sky = skys[static_cast<std::size_t>(index)];
    engine::RenderSettings& settings = engine::RenderSystem::Current().settings;
    // Fog is decoration that small devices go without.
    settings.fog = !AdsManager::IsLowMemoryDevice();
    // Without a material the skybox stays as it was, while the fog below still takes its colour
    // from the chosen sky.
    if (SkyMat) {
        SkyMat->SetTexture("_RampTex", engine::Texture::FromGradient(sky, kRampWidth, kRampHeight));
        settings.skybox = SkyMat;
    }
    // Sampled from the same gradient as the ramp, so distant objects fade into a colour that the
    // sky itself contains.
    settings.fogColor = sky.Evaluate(kFogAt);
    if (!CanAutoSet) {
        engine::Log::Info("Sky Index: " + std::to_string(index));
        // Both objects are set on each call, so moving from sky 3 to sky 1 hides the sun again.
        if (engine::GameObject* sun = Sun.get()) sun->SetActive(index == 3);
        if (engine::GameObject* sparkle = Sparkle.get()) sparkle->SetActive(index == 0);
    }
}

void MultiEnv::Reflect(engine::TypeBuilder<MultiEnv>& t) {
    t.Field("SkyMat", &MultiEnv::SkyMat)
        .Field("skys", &MultiEnv::skys)
        .Field("setatStart", &MultiEnv::setatStart)
        .Field("CanAutoSet", &MultiEnv::CanAutoSet)
        .Field("Sun", &MultiEnv::Sun)
        .Field("Sparkle", &MultiEnv::Sparkle)
        .Method("Set", &MultiEnv::Set);
}

}  // namespace game
