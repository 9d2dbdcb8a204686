// One gem of a gem level, loose on the track or in the line: its visual parts and what the
// machines and gates do to it. A gem goes mud -> raw stone (crushed) -> diamond (cut); colour and
// shine can be put on in any state but only show on the diamond.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// A gem's visual parts, all set per gem template.
struct RingType {
    /// The gem's model root.
    engine::Ref<engine::GameObject> Parent;
    /// The dirt shell, shown at first.
    engine::Ref<engine::GameObject> Mud;
    /// The uncut stone.
    engine::Ref<engine::GameObject> Raw;
    /// The cut diamond, hidden at first.
    engine::Ref<engine::GameObject> Diamond;
    /// The diamond's renderer: colour and shine go here as overrides.
    engine::Ref<engine::MeshRenderer> DiamondRender;
    /// Debris thrown off when the mud breaks, and when the raw stone is cut or destroyed; hidden
    /// until then. Entries destroyed earlier are skipped.
    std::vector<engine::Ref<engine::GameObject>> brokenDirt;
    std::vector<engine::Ref<engine::GameObject>> brokenGem;

    static void Reflect(engine::TypeBuilder<RingType>& t);
};

class GemProperties : public engine::Component {
public:
    RingType Objs;
    /// The gem's local scale, taken when it first runs; every pulse starts from it.
    glm::vec3 initObjSize{1.0f};
    /// The last colour applied; the diamond material's own colour when it first runs.
    glm::vec4 lastClr{1.0f};

    /// Breaks off the mud (with a slow-down and dirt debris) and pulses. False, changing
    /// nothing, when there is no mud left.
    bool Crush();
    /// Cuts the raw stone into the diamond and pulses; a diamond only pulses again. Nothing
    /// happens while the mud is still on.
    void Diamond_Shape();
    /// Paints the diamond `clr` (dropping any shine) and spins the gem once.
    void changeColor(const glm::vec4& clr);
    /// Polishes the diamond in its last colour and spins the gem once.
    void Shine();
    /// Throws off the raw stone's debris, with a slow-down; nothing unless the raw stone shows.
    void activeBroken_Gem();

    void Start() override;

    static void Reflect(engine::TypeBuilder<GemProperties>& t);

private:
    void activeBroken();
    void updateColor(engine::MeshRenderer& renderer, const glm::vec4& clr);
    void updateShine(engine::MeshRenderer& renderer);
    /// Swells by `size` and back, eased by the runner's curve, over 0.5 s.
    void Pulse(float size);
    void Spin();
    /// Detaches the debris, shows it and lets it go after `minSeconds`..`maxSeconds`.
    static void Release(const std::vector<engine::Ref<engine::GameObject>>& debris, float minSeconds, float maxSeconds);
};

}  // namespace game
