// Particle emission, lifetimes, limits, presets and seeded determinism.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Runs setup right after the component is added and before any step. Since playing begins with the
// first step, the settings are in place by then.
ParticleSystem* Add(TestWorld& tw, const std::function<void(ParticleSystem&)>& setup) {
    auto* ps = tw.Create("Effect")->AddComponent<ParticleSystem>();
    setup(*ps);
    return ps;
}

TEST(ParticleTest, BurstThenStreamThenDieOut) {
    TestWorld tw(3, 0.1f);
    ParticleSystem* ps = Add(tw, [](ParticleSystem& p) {
        p.settings.burst = 5;
        p.settings.rate = 10.0f;
        // Equal ends make each lifetime exactly 0.5 s, so the counts below do not depend on the
        // random seed.
        p.settings.lifetime = {0.5f, 0.5f};
        p.duration = 1.0f;
    });
    EXPECT_EQ(ps->particleCount(), 0u) << "plays when it starts, after set-up";
    tw.Step();  // Start: burst of 5, then 0.1 s of stream
    // 5 from the burst plus 10 per second x 0.1 s = 1 from the stream.
    EXPECT_EQ(ps->particleCount(), 6u);
    tw.Step(5);  // the burst has died; the stream holds about rate x lifetime
    // 0.6 s have passed, so the burst is over its 0.5 s. The stream holds 10 x 0.5 = 5, give or
    // take one being born or dying on this step.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 5.0, 1.0);
    tw.Step(6);  // emission ended at 1 s; the last ones live 0.5 s more
    EXPECT_FALSE(ps->isEmitting());
    // Brings the time to 1.8 s, past the 1.5 s at which the last particle can still be alive.
    tw.Step(6);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleTest, LoopingNeverStopsAndTheCapHolds) {
    TestWorld tw(3, 0.1f);
    ParticleSystem* ps = Add(tw, [](ParticleSystem& p) {
        p.loop = true;
        p.settings.rate = 100.0f;
        p.settings.lifetime = {10, 10};
        // In 5 s the stream would emit 500 particles and none would reach its 10 s lifetime, so
        // only the cap can hold the count at 30.
        p.settings.maxParticles = 30;
    });
    tw.Step(50);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 30u);
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 30u) << "stopping lets live particles finish";
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0u) << "hiding the effect clears it";
}

TEST(ParticleTest, GravityAndDragShapeTheMotion) {
    TestWorld tw(3, 0.05f);
    ParticleSystem* ps = Add(tw, [](ParticleSystem& p) {
        p.settings.burst = 1;
        p.settings.rate = 0;
        p.settings.lifetime = {3, 3};
        // With no starting speed, gravity alone moves the particle.
        p.settings.speed = {0, 0};
        p.settings.gravity = 4.0f;
    });
    tw.Step(20);  // 1 s
    ASSERT_EQ(ps->particleCount(), 1u);
    // A positive gravity pulls down: 4 for 1 s gives about 0.5 x 4 = 2 units of fall, so the limit
    // of 1 leaves room for the step size and starting point.
    EXPECT_LT(ps->particles()[0].position.y, -1.0f);
}

// Builds a new world for each call, so nothing but the seed can differ. The positions are copied
// out because the particles go with the world on return.
std::vector<glm::vec3> Positions(std::uint64_t seed) {
    TestWorld tw(seed);
    ParticleSystem* ps = Add(tw, [](ParticleSystem& p) { p.preset = ParticlePreset::Confetti; });
    tw.Step(10);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
}

TEST(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // Compares floats exactly, not approximately: a repeated run must match to the last bit.
    EXPECT_EQ(Positions(42), Positions(42));
    EXPECT_NE(Positions(42), Positions(43));
}

class PresetTest : public ::testing::TestWithParam<ParticlePreset> {};

TEST_P(PresetTest, EmitsVisibleParticlesSoonAfterPlay) {
    TestWorld tw(9);
    // Looping keeps a short effect from finishing before the count is taken.
    ParticleSystem* ps = Add(tw, [](ParticleSystem& p) { p.preset = GetParam(); p.loop = true; });
    tw.RunSeconds(0.5f);
    // Also guards the loop below, which would pass without checking anything if there were no
    // particles.
    EXPECT_GT(ps->particleCount(), 0u);
    // effective() is read in place of settings because the sprite comes from the preset, which the
    // test sets without touching settings.
    EXPECT_TRUE(SpriteAtlas::Instance().Has(ps->effective().sprite)) << ps->effective().sprite;
    for (const Particle& p : ps->particles()) {
        EXPECT_GT(p.size, 0.0f);
        EXPECT_GT(p.color.w, 0.0f);
    }
}

// Presets are listed by hand, so a new one is covered only once it is added here.
INSTANTIATE_TEST_SUITE_P(Presets, PresetTest,
                         ::testing::Values(ParticlePreset::Hearts, ParticlePreset::Puff, ParticlePreset::Confetti,
                                           ParticlePreset::Rain, ParticlePreset::Wind, ParticlePreset::Sparkles));

TEST(ParticleTest, WeatherFollowsItsObjectAndStaysUpright) {
    TestWorld tw(5);
    ParticleSystem* rain = Add(tw, [](ParticleSystem& p) { p.preset = ParticlePreset::Rain; p.loop = true; });
    // Tips the emitter over; a direction taken from its rotation would no longer point down.
    rain->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // as the game spawns weather
    tw.Step(10);
    ASSERT_GT(rain->particleCount(), 0u);
    for (const Particle& p : rain->particles()) {
        EXPECT_LT(p.velocity.y, 0.0f) << "rain falls whatever the emitter's rotation";
        EXPECT_GT(p.position.y, 0.0f) << "it starts above the object";
    }
}

}  // namespace
}  // namespace engine::testing
