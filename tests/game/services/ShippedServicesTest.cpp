// The services as the game ships them: the splash's set is the run's only one, later scenes'
// copies give way, and every sound and effect kind the game names has something to play.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/PerformanceHandler.h"
#include "game/services/SoundManager.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

// Opens the shipped scenes one after another and reads the live world, the null audio backend's
// event log and the render settings to see what survives each change. Each test opens "Splash"
// first, because the singletons and the profile it checks are set up there, and later scenes are
// compared with that state. The sound and effect checks walk the enums by number and ask the live
// managers for each kind.
class ShippedServicesTest : public ShippedProjectTest {
protected:
    int LiveServiceObjects() {
        int n = 0;
        // A copy that has given way may still be listed until it is destroyed, so objects pending
        // destruction do not count.
        for (engine::GameObject* o : tw.world().objects())
            if (o->name() == "Services" && o->activeInHierarchy() && !o->isPendingDestroy()) ++n;  // not the template
        return n;
    }
    // The reference cast throws if another backend is installed, so a test fails at once.
    engine::NullAudio& backend() { return dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend()); }
};

TEST_F(ShippedServicesTest, TheSplashSetServesTheWholeRunAndLaterScenesCopiesGiveWay) {
    tw.OpenScene("Splash");
    ASSERT_TRUE(SoundManager::Instance);
    ASSERT_TRUE(ParticleManager::Instance);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    engine::GameObject* services = &SoundManager::Instance->gameObject();
    EXPECT_EQ(&ParticleManager::Instance->gameObject(), services);
    EXPECT_EQ(backend().Looping(engine::LoopChannel::Music), "Music");
    EXPECT_FLOAT_EQ(backend().LoopVolume(engine::LoopChannel::Music), 0.25f);

    for (const char* scene : {"Game 1", "Idle Part", "Snatch Run"}) {
        SCOPED_TRACE(scene);
        tw.OpenScene(scene);
        EXPECT_EQ(&SoundManager::Instance->gameObject(), services);
        EXPECT_EQ(&ParticleManager::Instance->gameObject(), services);
        EXPECT_EQ(&AdsManager::Instance()->gameObject(), services);
        EXPECT_EQ(LiveServiceObjects(), 1);
    }
    // The log covers the whole run: a later copy that restarted the music would make this 2,
    // although the looping clip would still be "Music".
    std::size_t musicStarts = 0;
    for (const engine::AudioEvent& e : backend().events())
        if (e.kind == engine::AudioEvent::Kind::LoopStart && e.channel == engine::LoopChannel::Music) ++musicStarts;
    EXPECT_EQ(musicStarts, 1u) << "the music runs on through the scene changes";
}

TEST_F(ShippedServicesTest, EverySoundKindPlaysAndEveryEffectKindShows) {
    tw.OpenScene("Splash");
    SoundManager& sound = *SoundManager::Instance;
    // Reaches every kind only while MomUpgrade is the last enumerator and the values run from 0
    // without gaps.
    for (int type = 0; type <= static_cast<int>(SoundType::MomUpgrade); ++type) {
        SCOPED_TRACE(::testing::Message() << "SoundType " << type);
        // Taken anew for each kind, so the splash's music and earlier clips are not counted.
        const std::size_t before = backend().events().size();
        sound.PlayOnShot(static_cast<SoundType>(type), 1.0f);
        ASSERT_EQ(backend().events().size(), before + 1) << "one clip played";
        EXPECT_EQ(backend().events().back().kind, engine::AudioEvent::Kind::OneShot);
    }
    ParticleManager& effects = *ParticleManager::Instance;
    for (int type = 0; type <= static_cast<int>(ParticleType::Wind); ++type) {
        SCOPED_TRACE(::testing::Message() << "ParticleType " << type);
        engine::GameObject* holder = effects.spawnParticles(static_cast<ParticleType>(type), glm::vec3(0, 1, 0));
        ASSERT_NE(holder, nullptr);
        auto* system = holder->GetComponentInChildren<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->isEmitting());
    }
}

TEST_F(ShippedServicesTest, TheSplashChoosesTheRunsProfileAndLaterScenesLeaveItAlone) {
    tw.OpenScene("Splash");
    engine::RenderSettings& render = world().Module<engine::RenderSystem>().settings;
    EXPECT_TRUE(PerformanceHandler::hasInitialized());
    EXPECT_EQ(render.qualityLevel, 1) << "the stand-in device has 4096 MB";
    EXPECT_FLOAT_EQ(render.resolutionFactor, 0.8f);
    // Differs from the 1 chosen at the splash, so a second choice in "Game 1" would show.
    render.qualityLevel = 2;
    tw.OpenScene("Game 1");
    EXPECT_EQ(render.qualityLevel, 2) << "chosen once per run";
    EXPECT_EQ(LiveServiceObjects(), 1);
}

}  // namespace
}  // namespace game::testing
