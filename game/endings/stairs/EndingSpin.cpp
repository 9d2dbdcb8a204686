// The spin panel's sectors.
#include "game/endings/stairs/EndingSpin.h"

#include <cmath>

#include "engine/data/Reflection.h"

namespace game {

int EndingSpin::MultiplierAt(float z) {
    if ((z > 23.0f && z < 53.0f) || (z > 304.0f && z < 335.0f)) return 3;
    if ((z > 53.0f && z < 90.0f) || (z > 285.0f && z < 304.0f)) return 2;
    return 5;
}

int EndingSpin::Multiplier() const {
    const engine::GameObject* node = arrow.get();
    if (!node) return MultiplierAt(0.0f);
    // An angle read back from a rotation carries float noise (53 may come back as 52.99998), so
    // it is taken to a thousandth of a degree: an arrow placed on a border stays on it.
    const float z = node->transform().localEulerAngles().z;
    return MultiplierAt(std::round(z * 1000.0f) / 1000.0f);
}

void EndingSpin::Reflect(engine::TypeBuilder<EndingSpin>& t) {
    t.Field("arrow", &EndingSpin::arrow).Field("arrowPlayer", &EndingSpin::arrowPlayer);
}

}  // namespace game
