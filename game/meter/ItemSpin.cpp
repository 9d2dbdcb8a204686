// Turning and bobbing.
#include "game/meter/ItemSpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

// Spins an object at a steady rate and moves it up and down on a sine around the local height it
// had at Start.
void ItemSpin::Start() { baseY_ = transform().localPosition().y; }

void ItemSpin::Update() {
    const float dt = engine::Time::deltaTime();
    clock_ += dt;
    transform().Rotate(glm::vec3(0.0f, degreesPerSecond * dt, 0.0f), engine::Space::World);
    glm::vec3 local = transform().localPosition();
    // With the default 1.6 s, a clock of 0.4 s gives 0.25, the top of the bob. A period of zero or
    // less stops the bob instead of dividing by it.
    const float phase = bobSeconds > 0.0f ? clock_ / bobSeconds : 0.0f;
    local.y = baseY_ + bobHeight * std::sin(phase * 6.2831853f);
    transform().SetLocalPosition(local);
}

void ItemSpin::Reflect(engine::TypeBuilder<ItemSpin>& t) {
    t.Field("degreesPerSecond", &ItemSpin::degreesPerSecond)
        .Field("bobHeight", &ItemSpin::bobHeight)
        .Field("bobSeconds", &ItemSpin::bobSeconds);
}

}  // namespace game
