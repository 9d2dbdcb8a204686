// Button: a raycast target that calls its onClick when pressed and released over it, with a
// small press feedback (shrinks, or tints its graphic) while held.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

template <class C>
class TypeBuilder;
class Graphic;

enum class ButtonTransition {
    None,
    Scale,      ///< the object's local scale is multiplied by pressedScale while held
    ColorTint,  ///< the target graphic's colour is multiplied by pressedColor while held
};

class Button : public Component, public PointerHandler {
public:
    /// False ignores presses and clicks (the button still blocks pointers). True by default.
    bool interactable = true;
    /// Scale by default.
    ButtonTransition transition = ButtonTransition::Scale;
    /// Factor on the local scale while held. 0.92 by default.
    float pressedScale = 0.92f;
    /// Factor on the target graphic's colour while held. Light grey (0.78), opaque, by default.
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// The graphic tinted by ColorTint; the first graphic on this object when null.
    Ref<Graphic> targetGraphic;
    /// Runs on a click: data calls first, then code listeners.
    SceneEvent onClick;

    /// Interactable, active and enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    /// Held down by a pointer right now (and showing the press feedback).
    bool isPressed() const { return pressed_; }
    /// Clicks from code or automation, as a tap would (nothing when not interactable).
    void Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Button>& t);

private:
    void Release();

    bool pressed_ = false;
    bool scaled_ = false;
    glm::vec3 restoreScale_{1.0f};
    glm::vec4 restoreColor_{1.0f};
    Ref<Graphic> tinted_;
};

}  // namespace engine
