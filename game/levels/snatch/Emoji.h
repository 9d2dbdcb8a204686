// An emoji over a chaser's head: each time it is shown it pops up and bobs, then hides itself
// again, so that the crowd only ever has to show it.
#pragma once

#include "engine/core/Component.h"
#include <glm/glm.hpp>

#include "engine/core/Routine.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Emoji : public engine::Component {
public:
    /// Seconds it stays up. 1.5 by default.
    float showSeconds = 1.5f;
    /// Seconds of the pop from nothing to full size. 0.2 by default.
    float popSeconds = 0.2f;

    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<Emoji>& t);

private:
    engine::Routine Show();

    glm::vec3 restScale_{1.0f};
};

}  // namespace game
