// An animation authored on an object and played each time it is enabled: the object swells by
// `punch` and settles back over `duration`, then turns about its vertical axis for as long as it
// stays enabled. The gem ending's crown plays one when the last gem is seated.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class TweenAnimation : public engine::Component {
public:
    /// Seconds of the swell and its return. 0.6 by default.
    float duration = 0.6f;
    /// Fraction of its scale the object swells by. 0.2 by default.
    float punch = 0.2f;
    /// Degrees per second of the turn that follows; 0 for none. 30 by default.
    float spinSpeed = 30.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TweenAnimation>& t);

private:
    glm::vec3 restScale_{1.0f};
    engine::Tween swell_;
    bool playing_ = false;
};

}  // namespace game
