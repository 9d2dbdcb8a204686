// The longest shipped level, run by the bot from its start to the finish line: the height ray
// the mother casts finds ground under her feet all the way, and never only ground far below, so
// the length of a track never makes her fall through it.
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/Physics.h"
#include "game/bot/Peek.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/runner/PlayerMovement.h"
#include "tests/scenarios/Session.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

struct LevelPick {
    std::string scene;
    int sub = -1;
    float length = 0.0f;  // finish line z less the start's
};

void Choose(int sub) {
    GameData::SetLevelNo(0);
    GameData::SetSubLevelNo(sub);
    GameData::SetVisibleSubLevelNo(sub);
}

float LevelLength(Session& s) {
    const GameManager* manager = GameManager::Instance.get();
    const std::vector<engine::GameObject*> finish = bot::ObjectsWith(s.world(), "FinishLine");
    if (!manager || !manager->Player || finish.empty()) return 0.0f;
    return finish.front()->transform().position().z - manager->Player->transform().position().z;
}

LevelPick LongestLevel() {
    LevelPick best;
    for (const std::string& scene : ShippedLevelScenes())
        for (int sub = 0; sub < ShippedLevelCount(scene); ++sub) {
            Session s(BotPolicy::Good);
            Choose(sub);
            s.Open(scene);
            s.RunSeconds(0.5f);  // the level's content loads in the background
            if (const float length = LevelLength(s); length > best.length) best = {scene, sub, length};
        }
    return best;
}

unsigned GroundMask(const PlayerMovement& runner) {
    unsigned mask = 0;
    for (const std::string& name : runner.ToHitGround)
        if (const int layer = engine::LayerMask::NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

TEST(GroundRays, FindTheTrackAllAlongTheLongestShippedLevel) {
    const LevelPick longest = LongestLevel();
    ASSERT_GT(longest.length, 50.0f) << "no level with a finish line ahead of its start";
    SCOPED_TRACE(::testing::Message() << longest.scene << " level " << longest.sub + 1 << ", " << longest.length << " m");

    Session s(BotPolicy::Good);
    Choose(longest.sub);
    s.Open(longest.scene);
    const auto* runner = GameManager::Instance ? dynamic_cast<const PlayerMovement*>(GameManager::Instance->Player.get()) : nullptr;
    ASSERT_TRUE(runner);
    const unsigned mask = GroundMask(*runner);
    const float finishZ = runner->transform().position().z + longest.length;
    int rays = 0, misses = 0, farBelow = 0;
    float lastZ = runner->transform().position().z;
    s.RunUntil([&] {
        if (!runner->TempStop) {
            // The ray the game casts: from a unit above her feet, along her own down axis.
            const glm::vec3 feet = runner->transform().position();
            engine::RaycastHit hit;
            ++rays;
            if (!engine::Physics::Raycast(feet + glm::vec3(0, 1, 0), -runner->transform().up(),
                                          std::numeric_limits<float>::infinity(), mask, hit))
                ++misses;
            else if (feet.y > hit.point.y + 0.5f)
                ++farBelow;
            lastZ = feet.z;
        }
        return lastZ >= finishZ || (s.bot().stats().runsStarted > 0 && runner->TempStop && lastZ > finishZ - 5.0f);
    }, 300.0f);
    EXPECT_GE(lastZ, finishZ - 5.0f) << "the bot ran the level to its finish line: " << s.Trace();
    EXPECT_GT(rays, 500);
    EXPECT_EQ(misses, 0) << "of " << rays << " rays";
    EXPECT_EQ(farBelow, 0) << "of " << rays << " rays";
}

}  // namespace
}  // namespace game::testing
