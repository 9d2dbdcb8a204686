// Career levels: a gate pair lets the mother choose her child's career, and from then on the
// items of that career count as good and every other career's as bad.
//
// CareerData (one per career scene, the level controller's `careerData`) lists the careers with
// their item templates, gate icons and colours, and the head and hand items the child wears for
// each; it holds a copy of the chosen one. The meter decides what of the chosen career is shown:
// nothing below half, the head item from half, the hand item too above 0.9.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class CareerGate;
class CareerPickable;

enum class CareerType {
    Football = 0,
    Astranout = 1,
    Police = 2,
    Teacher = 3,
};

/// The career's name as the enumeration spells it ("Astranout").
const char* CareerName(CareerType type);

/// One career. A value: copies share the events' data calls but not their code listeners.
struct Carrer {
    CareerType type = CareerType::Football;
    /// Template of the career's items on the track.
    engine::Ref<CareerPickable> Pickable;
    /// Sprite name of the career's icon on a gate.
    std::string sprite;
    /// Tint of a gate's backdrop.
    glm::vec4 color{1.0f};
    /// Worn and held by the child while the meter allows; hidden at the start.
    engine::Ref<engine::GameObject> HeadItem;
    engine::Ref<engine::GameObject> HandItem;
    /// Raised on the scene's entry when this career is chosen, or when another one is.
    engine::SceneEvent OnSelect;
    engine::SceneEvent OnUnSelect;

    static void Reflect(engine::TypeBuilder<Carrer>& t);
};

class CareerData : public engine::Component {
public:
    /// Fill at or above which the head item is worn.
    static constexpr float kHeadFill = 0.5f;
    /// Fill above which the hand item is held too.
    static constexpr float kHandFill = 0.9f;

    std::vector<Carrer> carrer;
    /// The gate template both gates of a pair are made from.
    engine::Ref<CareerGate> gate;
    /// A copy of the chosen entry; empty until a gate is hit.
    Carrer selectedCareer;

    /// A copy of the first entry of `type`; an empty entry when there is none.
    Carrer GetYouCareer(CareerType type) const;
    /// Chooses `type`: the entries of that type raise OnSelect, the others OnUnSelect.
    void SelectCareer(CareerType type);
    /// Moves the meter by `Val`, then shows or hides the chosen career's items by the fill the
    /// meter had before this change (it takes effect over the next 0.3 s).
    void FillBar(float Val);
    /// Hides the chosen career's head and hand items; for events bound in a scene.
    void DisableSelectedCareer();

    static void Reflect(engine::TypeBuilder<CareerData>& t);
};

}  // namespace game
