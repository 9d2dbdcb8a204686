// Lining the needle's dots up.
#include "game/endings/stairs/DialNeedle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectNode.h"

namespace game {

void DialNeedle::LateUpdate() {
    constexpr float kDegrees = 3.14159265f / 180.0f;
    const float z = transform().localEulerAngles().z * kDegrees;
    // An angle of 0 points straight up; positive angles turn anticlockwise.
    const glm::vec2 along(-std::sin(z), std::cos(z));
    int i = 0;
    for (engine::Transform* child : transform().children()) {
        if (auto* node = child->gameObject().GetComponent<engine::RectNode>())
            node->anchoredPosition = along * (spacing * static_cast<float>(++i));
    }
}

void DialNeedle::Reflect(engine::TypeBuilder<DialNeedle>& t) { t.Field("spacing", &DialNeedle::spacing); }

}  // namespace game
