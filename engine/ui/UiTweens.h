// Tweens of UI values: fill amounts, fades, colours and anchored positions. Each is bound to
// its component, so it ends with it; the image clamps every fill value it is given.
#pragma once

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectNode;

namespace Tweens {

Tween DoFillAmount(Image& image, float end, float duration);
/// The group's alpha.
Tween DoFade(CanvasGroup& group, float end, float duration);
/// The graphic's colour alpha; r, g, b stay.
Tween DoFade(Graphic& graphic, float end, float duration);
Tween DoColor(Graphic& graphic, glm::vec4 end, float duration);
/// Canvas units.
Tween DoAnchorPos(RectNode& node, glm::vec2 end, float duration);

}  // namespace Tweens
}  // namespace engine
