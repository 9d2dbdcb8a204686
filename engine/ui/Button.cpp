// Button: press feedback and clicks.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

void Button::Click() {
    // Checked again at the click, so a button made non-interactable while held does not fire.
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    // A second press while held would save the already shrunk scale or tinted colour as the one to
    // restore.
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    switch (transition) {
        case ButtonTransition::None: break;
        case ButtonTransition::Scale:
            restoreScale_ = transform().localScale();
            transform().SetLocalScale(restoreScale_ * pressedScale);
            scaled_ = true;
            break;
        case ButtonTransition::ColorTint:
            // The graphic is remembered, so Release restores the one that was tinted even if
            // targetGraphic changes meanwhile.
            tinted_ = targetGraphic ? targetGraphic : Ref<Graphic>(gameObject().GetComponent<Graphic>());
            if (Graphic* g = tinted_.get()) {
                restoreColor_ = g->color;
                g->color = restoreColor_ * pressedColor;
            }
            break;
    }
}

// Not gated on IsInteractable, so the feedback is undone even if interaction was switched off
// while held.
void Button::OnPointerUp(const PointerEvent&) { Release(); }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

// Without this, a button disabled while held would keep its feedback, and pressed_ would block the
// next press.
void Button::OnDisable() { Release(); }

void Button::Release() {
    // Pointer up and disable may both arrive for one press; only the first restores anything.
    if (!pressed_) return;
    pressed_ = false;
    // Undo what the press did, even if the transition was changed while held.
    if (scaled_) transform().SetLocalScale(restoreScale_);
    scaled_ = false;
    if (Graphic* g = tinted_.get()) g->color = restoreColor_;
    tinted_.reset();
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("pressedScale", &Button::pressedScale)
        .Field("pressedColor", &Button::pressedColor)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("onClick", &Button::onClick)
        .Method("Click", &Button::Click);
}

}  // namespace engine
