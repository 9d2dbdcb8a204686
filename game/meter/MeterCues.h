// The particle effects and the baby's crying loop the meter asks for. The presentation services
// connect these when they start; until then (and in tests that do not set them) nothing shows
// and nothing cries. Sounds and vibration go through RunnerCues, like the runner's.
#pragma once

#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace game {

struct MeterCues {
    /// Shows the pooled effect named like its ParticleType value ("ConfettiBlast") at a world
    /// position with Euler degrees, under `parent` (may be null), looping or not, at a local
    /// scale. A zero vector leaves that part of the effect's placement as it was.
    static std::function<void(std::string_view particle, glm::vec3 position, glm::vec3 rotation, engine::Transform* parent,
                              bool loop, glm::vec3 scale)>
        spawnParticles;
    /// Starts the looping cry named like its SoundType value at `volume`, 0..1.
    static std::function<void(std::string_view sound, float volume)> playBabyCry;
    static std::function<void()> stopBabyCry;

    /// A one-shot effect where it stands: no parent, no loop, its own rotation and scale.
    static void Burst(std::string_view particle, glm::vec3 position) {
        if (spawnParticles) spawnParticles(particle, position, glm::vec3(0.0f), nullptr, false, glm::vec3(0.0f));
    }
    static void PlayBabyCry(std::string_view sound, float volume) {
        if (playBabyCry) playBabyCry(sound, volume);
    }
    static void StopBabyCry() {
        if (stopBabyCry) stopBabyCry();
    }
};

}  // namespace game
