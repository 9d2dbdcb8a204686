// UI tweens over the scheduler's bound float, vector and colour tweens.
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"

namespace engine::Tweens {

// Builds each UI tween from a scheduler tween by passing it a getter, a setter, the end value and
// the duration. The closures hold a Ref instead of the caller's reference and test it on every
// call. Once the component is gone, the getter returns zero and the setter does nothing.
Tween DoFillAmount(Image& image, float end, float duration) {
    Ref<Image> ref(image);
    return DoFloat(
        Ref<Object>(image), [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](float v) {
            if (ref) ref->SetFillAmount(v);
        },
        end, duration);
}

Tween DoFade(CanvasGroup& group, float end, float duration) {
    Ref<CanvasGroup> ref(group);
    return DoFloat(
        Ref<Object>(group), [ref] { return ref ? ref->alpha.value() : 0.0f; },
        [ref](float v) {
            // The assignment clamps: with an end of 1.5, alpha stays at 1 once v passes it.
            if (ref) ref->alpha = v;
        },
        end, duration);
}

Tween DoFade(Graphic& graphic, float end, float duration) {
    Ref<Graphic> ref(graphic);
    return DoFloat(
        Ref<Object>(graphic), [ref] { return ref ? ref->color.w : 0.0f; },
        [ref](float v) {
            if (ref) ref->color.w = v;
        },
        end, duration);
}

Tween DoColor(Graphic& graphic, glm::vec4 end, float duration) {
    Ref<Graphic> ref(graphic);
    // Five arguments select the scheduler's DoColor, so this is not a recursive call.
    return DoColor(
        Ref<Object>(graphic), [ref] { return ref ? ref->color : glm::vec4(0.0f); },
        [ref](const glm::vec4& v) {
            // Writes alpha as well, so a DoFade running on the same graphic would set color.w too.
            if (ref) ref->color = v;
        },
        end, duration);
}

Tween DoAnchorPos(RectNode& node, glm::vec2 end, float duration) {
    Ref<RectNode> ref(node);
    // The 2D position travels as a vec3 whose z is 0 at both ends; the setter drops it.
    return DoVector(
        Ref<Object>(node), [ref] { return ref ? glm::vec3(ref->anchoredPosition, 0.0f) : glm::vec3(0.0f); },
        [ref](const glm::vec3& v) {
            if (ref) ref->anchoredPosition = glm::vec2(v);
        },
        glm::vec3(end, 0.0f), duration);
}

}  // namespace engine::Tweens
