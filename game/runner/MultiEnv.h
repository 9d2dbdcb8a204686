// The sky setter: a list of sky gradients, one of which colours the sky material's ramp and the
// fog. By default it picks a sky from the level number, so the sky changes from level to level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class MultiEnv : public engine::Component {
public:
    /// Width and height in pixels of the ramp made from a sky.
    static constexpr int kRampWidth = 128;
    static constexpr int kRampHeight = 2;
    /// Where on a sky's gradient the fog takes its colour (about the horizon).
    static constexpr float kFogAt = 0.45f;

    /// The sky material; its "_RampTex" is replaced on every Set, and it becomes the scene's sky.
    engine::MaterialRef SkyMat;
    /// The skies, bottom (0) to top (1) of each gradient.
    std::vector<engine::ColorGradient> skys;
    /// Sets sky 0 when it first runs (after the automatic choice).
    bool setatStart = false;
    /// Picks the sky from GameData::VisibleLevelId when it first runs. True by default. When
    /// off, Set logs the index and shows `Sun` for sky 3 and `Sparkle` for sky 0 only.
    bool CanAutoSet = true;
    engine::Ref<engine::GameObject> Sun;
    engine::Ref<engine::GameObject> Sparkle;

    /// Uses sky number `index`. An index outside `skys` is reported and changes nothing.
    void Set(int index);

    void Start() override;

    static void Reflect(engine::TypeBuilder<MultiEnv>& t);
};

}  // namespace game
