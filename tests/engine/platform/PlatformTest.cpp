// The platform module in a world: how game code reaches the store, replacing the store, and work
// from other threads arriving at the start of a frame.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(Platform, GameCodeReachesTheCurrentWorldsStore) {
    World world;
    Platform& platform = world.Module<Platform>();
    EXPECT_EQ(&Platform::Store(), &platform.store());
    Platform::Store().SetInt("Coins", 3);
    EXPECT_EQ(platform.store().GetInt("Coins"), 3);

    // Each world has its own: a second world (a test next to the game, say) starts empty.
    World other;
    EXPECT_NE(&Platform::Store(), &platform.store());
    EXPECT_FALSE(Platform::Store().HasKey("Coins"));
    world.MakeCurrent();
    EXPECT_EQ(Platform::Store().GetInt("Coins"), 3);
}

TEST(Platform, SetStoreReplacesTheStoreAndNullGivesAFreshOne) {
    World world;
    Platform& platform = world.Module<Platform>();
    Platform::Store().SetInt("Coins", 3);

    auto save = std::make_unique<MemoryStore>();
    save->SetInt("Coins", 40);
    const KeyValueStore* installed = save.get();
    platform.SetStore(std::move(save));
    EXPECT_EQ(&Platform::Store(), installed);
    EXPECT_EQ(Platform::Store().GetInt("Coins"), 40);

    platform.SetStore(nullptr);
    EXPECT_FALSE(Platform::Store().HasKey("Coins")) << "expected a fresh, empty store";
    Platform::Store().SetInt("Coins", 1);
    EXPECT_EQ(Platform::Store().GetInt("Coins"), 1);
}

TEST(Platform, WorkPostedFromAnotherThreadRunsAtTheNextFrame) {
    testing::TestWorld test;
    Platform& platform = test.world().Module<Platform>();
    bool rewarded = false;
    std::thread adCallback([&] { platform.dispatcher().Post([&] { rewarded = true; }); });
    adCallback.join();
    EXPECT_FALSE(rewarded) << "the job ran before any frame";
    test.Step();
    EXPECT_TRUE(rewarded) << "the job did not run at the start of the frame";
}

}  // namespace
}  // namespace engine
