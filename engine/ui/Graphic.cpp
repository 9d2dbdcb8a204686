// Graphic: the alpha a graphic is drawn with.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::effectiveAlpha() const { return color.w * GroupState::Of(gameObject()).alpha; }

}  // namespace engine
