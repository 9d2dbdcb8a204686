// The line of crowns the mother pushes ahead of her in a crown level. It works like the gem
// line: loose crowns join at the front, the line follows the crown she carries (MainObj), every
// crown passes through the gates on its own, and an obstacle costs the front crown. After the
// finish line the kill zone takes it apart, and the carried crown is judged at the coronation.
//
//   IncreaseMold             a loose crown joins at the front
//   KillMold                 the front crown is lost (shrinks away; `sound` plays the loss)
//   Crush, part gates, ChangeColor, Shine, RandomColor    effects on the crown that entered
//   IsMainCrownBad           the carried crown wears a bad cloth or a bad sign
//   LerpMethod               the follow step, every frame while she may move forward
//   Setup, CollectItems      for scene events: show the container, shrink from the front
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/stack/CrownProperties.h"
#include "game/runner/StackLineBase.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class CrownRefrence : public StackLineBase {
public:
    // --- settings (per scene) ---
    /// The crown she carries; the line follows it. It never joins or leaves the list.
    engine::Ref<CrownProperties> MainObj;
    /// World units: the most a crown may lag sideways behind the one it follows; 0 or less for
    /// no bound. 0 by default.
    float maxDistance = 0.0f;
    /// The container joined crowns are placed under.
    engine::Ref<engine::GameObject> Things;
    /// Palette of the random-colour gate (RGBA, 0..1).
    std::vector<glm::vec4> RandomColors;

    // --- run-time state ---
    /// The crowns of the line in joining order; the last one is the front crown.
    std::vector<engine::Ref<CrownProperties>> AllObjsToFollow;
    /// Smoothing velocity of the sideways lag, shared by every crown and kept between frames.
    glm::vec3 velocity{1.0f};
    /// Palette index used last, and the one just drawn.
    int lastColor = 0;
    int selectedColor = 0;
    /// How many times CollectItems ran.
    int collected = 0;
    /// Working values of the follow step.
    engine::Ref<engine::GameObject> ObjtoFollow;
    glm::vec3 desirePos{0.0f};

    /// `NewCrown` (a loose crown) joins at the front; the line pulses from it back to MainObj.
    void IncreaseMold(engine::GameObject* NewCrown);
    /// The line loses its front crown because `NewCrown` hit an obstacle or the kill zone; it
    /// always shrinks away, with the loss sound only when `sound`. False, costing nothing, for
    /// an empty line or the carried crown.
    bool KillMold(engine::GameObject* NewCrown, bool sound) override;

    /// Gate effects on the crown whose collider entered; nothing for an object that is no crown.
    bool Crush(engine::GameObject* CrownObj);
    void CrownDesign(engine::GameObject* CrownObj, bool isBad);
    void Cloth(engine::GameObject* CrownObj, bool isBad);
    void Cage(engine::GameObject* CrownObj, bool isBad);
    void RoyalBall(engine::GameObject* CrownObj, bool isBad);
    void Sign(engine::GameObject* CrownObj, bool isBad);
    void ChangeColor(engine::GameObject* CrownObj, const glm::vec4& clr);
    void Shine(engine::GameObject* CrownObj);
    /// A palette colour, drawn again once if it repeats the last one.
    void RandomColor(engine::GameObject* CrownObj);

    /// The carried crown shows a bad cloth or a bad sign (other bad parts do not count).
    bool IsMainCrownBad() const;

    void LerpMethod() override;

    /// Shows the container.
    void Setup();
    /// Shrinks the line by one crown from the front (it stays listed). True once every crown
    /// has gone, when the runner is held instead.
    bool CollectItems();
    /// CollectItems for scene events.
    void CollectNext() { CollectItems(); }

    static void Reflect(engine::TypeBuilder<CrownRefrence>& t);

private:
    engine::Routine KillCrown(engine::Ref<CrownProperties> crown, bool sound);
    CrownProperties* CrownOf(engine::GameObject* object) const;
    /// The buzz of a part gate, then `part` on the crown that entered.
    void AddPart(engine::GameObject* CrownObj, bool isBad, void (CrownProperties::*part)(bool));
};

}  // namespace game
