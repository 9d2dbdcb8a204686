// Storage of the meter's cue hooks.
#include "game/meter/MeterCues.h"

namespace game {

std::function<void(std::string_view, glm::vec3, glm::vec3, engine::Transform*, bool, glm::vec3)> MeterCues::spawnParticles;
std::function<void(std::string_view, float)> MeterCues::playBabyCry;
std::function<void()> MeterCues::stopBabyCry;

}  // namespace game
