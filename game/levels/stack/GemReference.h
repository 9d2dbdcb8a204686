// The line of gems the mother pushes ahead of her in a gem level. Loose gems join it at the
// front; it follows the gem she carries (MainObj) in steps of 1.25 along the track and snakes
// sideways behind her steering; every gem of it passes through the gates on its own; an
// obstacle costs it the front gem.
//
//   IncreaseMold             a loose gem joins at the front
//   KillMold                 the front gem is lost (shrinks away)
//   Crush, Diamond_Shape, ChangeColor, Shine, RandomColor    gate effects on the gem that entered
//   LerpMethod               the follow step, every frame while she may move forward
//   Setup, CollectItems      for scene events: show the container, shrink from the front
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/stack/GemProperties.h"
#include "game/runner/StackLineBase.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class GemReference : public StackLineBase {
public:
    // --- settings (per scene) ---
    /// The gem she carries; the line follows it. It never joins or leaves the list.
    engine::Ref<GemProperties> MainObj;
    /// World units: the most a gem may lag sideways behind the one it follows; 0 or less for no
    /// bound. 0 by default.
    float maxDistance = 0.0f;
    /// The container joined gems are placed under.
    engine::Ref<engine::GameObject> Things;
    /// Palette of the random-colour gate (RGBA, 0..1).
    std::vector<glm::vec4> RandomColors;

    // --- run-time state ---
    /// The gems of the line in joining order: item 0 follows MainObj, item i follows item i - 1.
    /// The last one is the front gem.
    std::vector<engine::Ref<GemProperties>> AllObjsToFollow;
    /// Smoothing velocity of the sideways lag, shared by every gem and kept between frames.
    glm::vec3 velocity{1.0f};
    /// Palette index used last, and the one just drawn.
    int lastColor = 0;
    int selectedColor = 0;
    /// How many times CollectItems ran.
    int collected = 0;
    /// Working values of the follow step.
    engine::Ref<engine::GameObject> ObjtoFollow;
    glm::vec3 desirePos{0.0f};

    /// `NewRing` (a loose gem) joins at the front: it takes the "Player" tag and a rigid body,
    /// stops being a pickable and goes under Things; the line pulses from it back to MainObj.
    void IncreaseMold(engine::GameObject* NewRing);
    /// The line loses its front gem because `NewRing` hit an obstacle; with `canKill` the gem
    /// shrinks away over 1/3 s. False, costing nothing, for an empty line or MainObj.
    bool KillMold(engine::GameObject* NewRing, bool canKill) override;

    /// Gate effects on the gem whose collider entered; nothing for an object that is no gem.
    bool Crush(engine::GameObject* RingObj);
    void Diamond_Shape(engine::GameObject* RingObj);
    void ChangeColor(engine::GameObject* RingObj, const glm::vec4& clr);
    void Shine(engine::GameObject* RingObj);
    /// A palette colour, drawn again once if it repeats the last one.
    void RandomColor(engine::GameObject* RingObj);

    void LerpMethod() override;

    /// Shows the container.
    void Setup();
    /// Shrinks the line by one gem from the front (it stays listed). True once every gem has
    /// gone, when the runner is held instead.
    bool CollectItems();
    /// CollectItems for scene events.
    void CollectNext() { CollectItems(); }

    static void Reflect(engine::TypeBuilder<GemReference>& t);

private:
    engine::Routine KillGem(engine::Ref<GemProperties> gem);
    GemProperties* GemOf(engine::GameObject* object) const;
};

}  // namespace game
