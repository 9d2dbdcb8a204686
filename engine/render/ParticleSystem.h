// ParticleSystem: CPU-simulated billboard particles, from a burst when played and/or a steady
// stream while it loops. Presets give the game's effects (hearts, puffs, confetti, rain, wind,
// sparkles); Custom uses `settings`. Every random choice comes from a generator seeded from the
// world's Random, so a seeded run looks the same every time.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {

template <class C>
class TypeBuilder;

enum class ParticlePreset { Custom, Hearts, Puff, Confetti, Rain, Wind, Sparkles };

struct ParticleSettings {
    std::string sprite = "soft";
    int maxParticles = 100;
    /// Particles per second while emitting (looping systems, or within `duration`).
    float rate = 10.0f;
    /// Particles emitted at once when played.
    int burst = 0;
    glm::vec2 lifetime{1.0f, 1.5f};
    glm::vec2 speed{1.0f, 2.0f};
    glm::vec2 size{0.3f, 0.5f};
    /// Size at the end of life, as a factor of the start size.
    float endSize = 1.0f;
    /// Units per second² pulling down (world y); negative floats up.
    float gravity = 0.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    /// Local direction of emission and the half-angle (degrees) of the cone around it.
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 30.0f;
    /// Local box the particles start in (full extents; zero for a point).
    glm::vec3 shapeSize{0.0f};
    /// Each particle picks one of these (white when empty).
    std::vector<glm::vec4> colors;
    /// Fractions of life spent fading in and out.
    float fadeIn = 0.1f;
    float fadeOut = 0.3f;
    /// Degrees per second, chosen in this range.
    glm::vec2 spin{0.0f, 0.0f};
    /// Stretches the quad along the velocity (rain): length = size + speed × stretch.
    float stretch = 0.0f;
    /// Particles stay where they were born (true) or move with the object (false).
    bool worldSpace = true;
    /// Direction, shape and gravity ignore the object's rotation (weather stays upright).
    bool alignToWorld = false;
    /// Where the shape's centre sits from the object.
    glm::vec3 shapeOffset{0.0f};

    static ParticleSettings ForPreset(ParticlePreset preset);
    static void Reflect(TypeBuilder<ParticleSettings>& t);
};

struct Particle {
    glm::vec3 position{0.0f};  // world or local, by settings.worldSpace
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
public:
    /// Which effect; Custom reads `settings`.
    ParticlePreset preset = ParticlePreset::Custom;
    ParticleSettings settings;
    /// Emits for ever (true) or for `duration` seconds after Play.
    bool loop = false;
    float duration = 1.0f;
    bool playOnAwake = true;
    /// Multiplies every particle's colour.
    glm::vec4 tint{1.0f};

    /// The settings in force: the preset's, or `settings` for Custom.
    const ParticleSettings& effective() const;

    /// Restarts emission (the burst again) without removing live particles.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Advances by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    void SpawnOne(const ParticleSettings& s);

    std::vector<Particle> particles_;
    RandomGenerator random_;
    float emitClock_ = 0.0f;  // seconds since Play
    float emitDebt_ = 0.0f;   // fractional particles owed to the rate
    bool emitting_ = false;
    bool started_ = false;
    mutable ParticleSettings presetCache_;
    mutable ParticlePreset cachedPreset_ = ParticlePreset::Custom;
};

}  // namespace engine
