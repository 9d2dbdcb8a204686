// CanvasGroup: fades, locks or lets pointers through a whole UI subtree at once (pop-ups fading
// in, a panel that must not take taps while it animates). Nested groups multiply; one group per
// object (a second one on the same object is ignored).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <class C>
class TypeBuilder;
class GameObject;

class CanvasGroup : public Component {
public:
    /// Multiplies the alpha of every graphic in this subtree, 0..1 (clamped). 1 by default.
    UnitFloat alpha{1.0f};
    /// False makes every button in this subtree ignore presses (they still block). True by default.
    bool interactable = true;
    /// False lets pointers pass through every graphic in this subtree. True by default.
    bool blocksRaycasts = true;

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

/// The combined effect of the enabled canvas groups on a chain of objects.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Folds in the enabled groups on `object` itself.
    void Apply(const GameObject& object);
    /// The state of `object` and all its parents.
    static GroupState Of(const GameObject& object);
};

}  // namespace engine
