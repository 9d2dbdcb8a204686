// One crown of a crown level, loose on the track or in the line: its parts and what the
// machines and gates do to it. A crown starts in its iron ore; the crusher frees its base; then
// gates put on a design, a cloth and a cage (in any order), a royal ball on the cage and a sign
// on the ball, each in a good or a bad variant. Colour and shine go on its renderers.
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

/// A part of a crown in its two variants.
struct Items {
    /// The good variant; required.
    engine::Ref<engine::GameObject> Good;
    /// The bad variant; may be absent.
    engine::Ref<engine::GameObject> Bad;

    /// Either variant shows.
    bool isActive() const;
    /// Hides both variants.
    void disable();

    static void Reflect(engine::TypeBuilder<Items>& t);
};

/// A crown's parts, all set per crown template.
struct CrownType {
    /// The crown's model root.
    engine::Ref<engine::GameObject> Parent;
    Items Ore;
    Items CrownBase;
    Items Cloth;
    Items Sign;
    Items Ball;
    Items CrownDesign;
    Items Cage;
    /// The renderers that take colour and shine.
    std::vector<engine::Ref<engine::MeshRenderer>> CrownRendrers;
    /// Debris thrown off when the ore breaks, hidden until then. Entries destroyed earlier are
    /// skipped.
    std::vector<engine::Ref<engine::GameObject>> brokenIronOre;

    static void Reflect(engine::TypeBuilder<CrownType>& t);
};

class CrownProperties : public engine::Component {
public:
    CrownType Objs;
    /// The crown's local scale, taken when it first runs; every pulse starts from it.
    glm::vec3 initObjSize{1.0f};
    /// The last colour applied; the first colour renderer's material colour when it first runs,
    /// so a shine before any paint keeps the crown's own gold.
    glm::vec4 lastClr{1.0f};

    /// Breaks the ore off and frees the base (with a slow-down, iron debris and a pulse). False,
    /// changing nothing, when the ore is already gone.
    bool Crush();
    /// Throws off the iron debris, with a slow-down.
    void activeBroken_Iron();
    /// Part gates: each needs its base part (the crown base; the cage for the ball; the ball for
    /// the sign) and replaces its own part with the good variant (with a pulse) or the bad one.
    void CrownDesign(bool isbad);
    void Cloth(bool isbad);
    void Cage(bool isbad);
    void RoyalBall(bool isbad);
    void Sign(bool isbad);
    /// Paints every colour renderer `clr` (dropping any shine) and spins the crown once.
    void changeColor(const glm::vec4& clr);
    /// Polishes every colour renderer in the last colour and spins the crown once.
    void Shine();

    void Start() override;

    static void Reflect(engine::TypeBuilder<CrownProperties>& t);

private:
    void ScaleUp();
    void AddPart(const Items& needs, Items& part, bool isbad);
    void updateColor(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const glm::vec4& clr);
    void updateShine(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers);
};

}  // namespace game
