// Particle emission and simulation, and the game's effect presets.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

// Spawns, moves and removes particles, using either a preset or the component's own settings.
// Awake seeds the generator, OnEnable registers with the RenderSystem, and Start, or a later
// OnEnable, calls Play, which resets the clock and emits the burst. Update then passes the frame
// time to Simulate, which turns the rate into whole particles, moves the live ones and erases the
// expired. Spawning goes through Emit, which enforces the cap, and then SpawnOne. These steps read
// their values through effective, so choosing a preset hides the custom settings.
ParticleSettings ParticleSettings::ForPreset(ParticlePreset preset) {
    ParticleSettings s;
    switch (preset) {
        case ParticlePreset::Custom:
            break;
        case ParticlePreset::Hearts:
            s.sprite = "heart";
            s.rate = 6.0f;
            s.burst = 6;
            s.lifetime = {1.2f, 1.8f};
            s.speed = {0.4f, 1.0f};
            s.size = {0.25f, 0.45f};
            s.endSize = 1.3f;
            // Simulate subtracts gravity, so a negative value lifts. Against a drag of 0.8 the
            // upward speed settles near 1.2 / 0.8 = 1.5 units per second.
            s.gravity = -1.2f;
            s.drag = 0.8f;
            s.spread = 60.0f;
            s.shapeSize = {0.6f, 0.2f, 0.6f};
            s.colors = {HexColor("#FF5C8A"), HexColor("#FF8FB1"), HexColor("#FF3B6B")};
            s.spin = {-30.0f, 30.0f};
            s.alignToWorld = true;
            break;
        case ParticlePreset::Puff:
            s.sprite = "puff";
            // With no rate, particles come only from the burst in Play or from direct calls to
            // Emit.
            s.rate = 0.0f;
            s.burst = 14;
            s.lifetime = {0.45f, 0.75f};
            s.speed = {1.5f, 3.0f};
            s.size = {0.35f, 0.6f};
            s.endSize = 2.2f;
            s.drag = 3.5f;
            // 180 degrees opens the cone to a full sphere, so the direction no longer matters.
            s.spread = 180.0f;
            s.shapeSize = {0.3f, 0.3f, 0.3f};
            s.colors = {glm::vec4(1.0f), glm::vec4(0.95f, 0.95f, 1.0f, 1.0f)};
            s.fadeIn = 0.05f;
            s.fadeOut = 0.6f;
            s.spin = {-90.0f, 90.0f};
            break;
        case ParticlePreset::Confetti:
            s.sprite = "confetti";
            // Leaves room for overlapping bursts, though not two full ones: with 90 still alive, a
            // second Play adds 70.
            s.maxParticles = 160;
            s.rate = 0.0f;
            s.burst = 90;
            s.lifetime = {1.4f, 2.2f};
            s.speed = {4.0f, 8.0f};
            s.size = {0.12f, 0.22f};
            s.gravity = 6.0f;
            s.drag = 1.6f;
            s.spread = 50.0f;
            s.shapeSize = {0.4f, 0.1f, 0.4f};
            s.colors = {HexColor("#FF5C8A"), HexColor("#FFC83D"), HexColor("#3CCB5A"), HexColor("#4DA3FF"),
                        HexColor("#B76CFF"), HexColor("#FF8A3D")};
            s.fadeIn = 0.0f;
            s.fadeOut = 0.25f;
            s.spin = {-540.0f, 540.0f};
            s.alignToWorld = true;
            break;
        case ParticlePreset::Rain:
            s.sprite = "streak";
            s.maxParticles = 300;
            // At most about 220 * 0.7 = 154 drops are alive at this rate, well under the cap of
            // 300.
            s.rate = 220.0f;
            s.lifetime = {0.55f, 0.7f};
            s.speed = {16.0f, 20.0f};
            s.size = {0.05f, 0.07f};
            s.direction = {0.05f, -1.0f, 0.0f};
            s.spread = 2.0f;
            s.shapeSize = {14.0f, 0.5f, 18.0f};
            s.shapeOffset = {0.0f, 9.0f, 6.0f};
            s.colors = {glm::vec4(0.75f, 0.85f, 1.0f, 0.7f)};
            s.fadeIn = 0.05f;
            s.fadeOut = 0.1f;
            s.stretch = 0.045f;
            // Positions are stored relative to the object, so the whole field of drops moves along
            // with it.
            s.worldSpace = false;
            s.alignToWorld = true;
            break;
        case ParticlePreset::Wind:
            s.sprite = "streak";
            s.maxParticles = 80;
            s.rate = 28.0f;
            s.lifetime = {0.6f, 0.9f};
            s.speed = {12.0f, 16.0f};
            s.size = {0.04f, 0.07f};
            // Need not have unit length, since SpawnOne normalizes it.
            s.direction = {1.0f, 0.05f, -0.25f};
            s.spread = 4.0f;
            s.shapeSize = {2.0f, 3.0f, 14.0f};
            s.shapeOffset = {-6.0f, 1.8f, 5.0f};
            s.colors = {glm::vec4(1.0f, 1.0f, 1.0f, 0.55f)};
            s.fadeIn = 0.25f;
            s.fadeOut = 0.35f;
            s.stretch = 0.09f;
            s.worldSpace = false;
            s.alignToWorld = true;
            break;
        case ParticlePreset::Sparkles:
            s.sprite = "sparkle";
            s.rate = 10.0f;
            s.burst = 12;
            s.lifetime = {0.5f, 1.0f};
            s.speed = {0.5f, 1.6f};
            s.size = {0.15f, 0.35f};
            s.endSize = 0.2f;
            s.drag = 1.5f;
            s.spread = 180.0f;
            s.shapeSize = {0.8f, 0.8f, 0.8f};
            s.colors = {glm::vec4(1.0f), HexColor("#FFF3B0"), HexColor("#B8FFD0")};
            s.spin = {-120.0f, 120.0f};
            break;
    }
    return s;
}

void ParticleSettings::Reflect(TypeBuilder<ParticleSettings>& t) {
    t.Field("sprite", &ParticleSettings::sprite)
        .Field("maxParticles", &ParticleSettings::maxParticles)
        .Field("rate", &ParticleSettings::rate)
        .Field("burst", &ParticleSettings::burst)
        .Field("lifetime", &ParticleSettings::lifetime)
        .Field("speed", &ParticleSettings::speed)
        .Field("size", &ParticleSettings::size)
        .Field("endSize", &ParticleSettings::endSize)
        .Field("gravity", &ParticleSettings::gravity)
        .Field("drag", &ParticleSettings::drag)
        .Field("direction", &ParticleSettings::direction)
        .Field("spread", &ParticleSettings::spread)
        .Field("shapeSize", &ParticleSettings::shapeSize)
        .Field("shapeOffset", &ParticleSettings::shapeOffset)
        .Field("colors", &ParticleSettings::colors)
        .Field("fadeIn", &ParticleSettings::fadeIn)
        .Field("fadeOut", &ParticleSettings::fadeOut)
        .Field("spin", &ParticleSettings::spin)
        .Field("stretch", &ParticleSettings::stretch)
        .Field("worldSpace", &ParticleSettings::worldSpace)
        .Field("alignToWorld", &ParticleSettings::alignToWorld);
}

// Builds the preset's values only when the preset changes, because this is called on each spawn
// and each step. Changes to `settings` take effect at once under Custom and are ignored under any
// other preset.
const ParticleSettings& ParticleSystem::effective() const {
    if (preset == ParticlePreset::Custom) return settings;
    if (cachedPreset_ != preset) {
        presetCache_ = ParticleSettings::ForPreset(preset);
        cachedPreset_ = preset;
    }
    return presetCache_;
}

void ParticleSystem::Awake() {
    // One draw from the world's generator per system keeps the world's sequence predictable.
    random_.Seed(gameObject().world().random().NextUInt());
}

void ParticleSystem::OnEnable() {
    gameObject().world().Module<RenderSystem>().Add(this);
    // The first play waits for Start, so that code which adds the component can set it up first.
    if (playOnAwake && started_) Play();
}

// The emitting_ test keeps a system that code has already started from firing its burst twice.
void ParticleSystem::Start() {
    started_ = true;
    if (playOnAwake && !emitting_) Play();
}

// Clears the live particles too, so enabling again starts from an empty system.
void ParticleSystem::OnDisable() {
    if (auto* r = gameObject().world().FindModule<RenderSystem>()) r->Remove(this);
    Stop(true);
}

// Particles already alive stay and count towards the cap, so playing again adds a burst to them.
void ParticleSystem::Play() {
    emitting_ = true;
    emitClock_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(effective().burst);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Particles over the cap are dropped, not saved for later. A negative cap counts as 0, and a
// negative count spawns nothing.
void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = effective();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, s.maxParticles); ++i) SpawnOne(s);
}

void ParticleSystem::SpawnOne(const ParticleSettings& s) {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // Speed and particle size need a single factor, so a scale of (1, 2, 3) is averaged to 2,
    // while the spawn box keeps the scale per axis.
    const float uniformScale = (scale.x + scale.y + scale.z) / 3.0f;
    const glm::quat rotation = s.alignToWorld ? glm::quat(1, 0, 0, 0) : t.rotation();

    Particle p;
    // Ranges over half a unit to each side, which makes shapeSize a full extent: 0.6 spawns within
    // 0.3 of the centre.
    const glm::vec3 box(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f));
    glm::vec3 offset = (s.shapeOffset + box * s.shapeSize) * scale;

    // A direction inside the cone around `direction`.
    glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(std::clamp(s.spread, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap instead of
    // crowding them around the axis. A spread of 60 gives cosMax = 0.5, and a draw of 0.5 gives
    // 0.75, about 41 degrees off the axis.
    const float cosTheta = 1.0f - random_.NextUnitInclusive() * (1.0f - cosMax);
    // Rounding could push the difference just below 0, and the square root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.Range(0.0f, 6.2831853f);
    // A helper nearly parallel to the axis would make the cross product vanish. The Rain direction
    // has a y of about -0.999 once normalized, so it takes the x axis.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis)), v = glm::cross(axis, u);
    const glm::vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
    const glm::vec3 velocity = dir * random_.Range(s.speed.x, s.speed.y) * uniformScale;

    offset = rotation * offset;
    // Local particles keep world-aligned offsets from the object, so they follow it without turning.
    p.position = s.worldSpace ? t.position() + offset : offset;
    p.velocity = rotation * velocity;
    // The floor keeps a zero or negative setting from producing a particle without a lifetime.
    p.lifetime = std::max(0.01f, random_.Range(s.lifetime.x, s.lifetime.y));
    p.size = random_.Range(s.size.x, s.size.y) * uniformScale;
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(s.spin.x, s.spin.y);
    // The empty case must be caught first, as there would be no colour to pick; white stands in.
    p.color = s.colors.empty() ? glm::vec4(1.0f)
                               : s.colors[random_.NextBelow(static_cast<std::uint32_t>(s.colors.size()))];
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // A zero time step, as in a pause, changes nothing.
    if (dt <= 0.0f) return;
    const ParticleSettings& s = effective();
    if (emitting_) {
        emitClock_ += dt;
        if (!loop && emitClock_ >= duration) {
            // Only emission ends here; particles already alive go on until they expire.
            emitting_ = false;
        } else {
            // Carries the fraction over between frames. A rate of 28 at 0.016 s adds 0.448 a step,
            // so the third step reaches 1.344, emits one particle and keeps 0.344.
            emitDebt_ += std::max(0.0f, s.rate) * dt;
            const int count = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(count);
            Emit(count);
        }
    }
    // Without the floor a long step would reverse the motion: a drag of 3.5 over 0.5 s gives
    // -0.75, which becomes 0, a full stop.
    const float damping = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        // Gravity and drag change the velocity before it moves the particle. Those emitted in this
        // step are moved and aged by the full dt as well.
        p.velocity.y -= s.gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        p.age += dt;
    }
    // Runs after ageing, so no expired particle is left when the step ends.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
