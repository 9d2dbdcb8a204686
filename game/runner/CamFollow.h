// The follow camera: copies its target's height and depth with a fixed offset and follows only
// part of the sideways motion, so the runner drifts across the picture near the track's edges.
// It places the camera at once, with no smoothing, and never turns it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class CamFollow : public CamFollowBase {
public:
    /// What the camera follows; the endings re-point it.
    engine::Ref<engine::GameObject> Target;
    /// World units added to the target's position.
    glm::vec3 offset{0.0f};
    /// Follows by itself after every frame's updates and ignores follow(). False by default.
    bool Auto = false;
    /// In automatic mode, follow a fifth of the sideways motion instead of half. False by default.
    bool ExcludeX = false;
    /// Divisor of the sideways motion in follow(). 1.5 by default: two thirds of it. 0 reads as 1.
    float XOffsetVal = 1.5f;
    /// The world position last computed.
    glm::vec3 desirPos{0.0f};

    /// The runner's per-frame placement; does nothing in automatic mode or without a target.
    void follow();
    /// The automatic placement.
    void AutoFollow();
    /// A one-off placement following half the sideways motion.
    void QuickFollow();

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CamFollow>& t);

private:
    void Place(float divisor);
};

}  // namespace game
