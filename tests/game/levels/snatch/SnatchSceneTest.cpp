// The shipped "Snatch Run" scene played by pointer from the first press: a player who keeps
// clear of the civilians runs to the finish line and the child climbs the stairs to a completed
// level; one who robs every civilian she can reach has the crowd after her, and the stop wall
// and the wall break act on it on the way.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/ui/Input.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/levels/snatch/Civillian.h"
#include "game/levels/snatch/CrowdManager.h"
#include "game/levels/snatch/SnatchProps.h"
#include "game/levels/snatch/WallBreak.h"
#include "game/runner/Hurdle.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/SteeringFinger.h"

namespace game::testing {
namespace {

class SnatchSceneTest : public ShippedProjectTest {
protected:
    explicit SnatchSceneTest(int subLevel = 0) {
        GameData::SetLevelNo(0);
        GameData::SetSubLevelNo(subLevel);
        tw.OpenScene("Snatch Run");
        manager = GameManager::Instance.get();
        player = manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
        crowd = manager ? manager->crowd.get() : nullptr;
        tw.RunSeconds(1.2f);  // the screen clears
    }

    float X() const { return player->transform().position().x; }
    float Z() const { return player->transform().position().z; }

    // Where she goes next: to the nearest waiting civilian ahead when she robs, else clear of
    // every civilian and hurdle ahead.
    float TargetX(bool robs) {
        const float z = Z();
        float target = X();
        float bestZ = 1e9f;
        std::vector<glm::vec2> obstacles;  // x, z of what she keeps clear of
        for (engine::GameObject* o : tw.world().objects()) {
            if (!o->activeInHierarchy()) continue;
            const glm::vec3 p = o->transform().position();
            if (p.z < z + 0.3f || p.z > z + 14.0f) continue;
            if (const auto* civilian = o->GetComponent<Civillian>(); civilian && !civilian->canFollow && civilian->visual &&
                                                                       civilian->visual->activeSelf()) {
                if (robs && p.z < bestZ) {
                    bestZ = p.z;
                    target = p.x;
                } else if (!robs) {
                    obstacles.push_back({p.x, p.z});
                }
            }
            if (o->GetComponent<Hurdle>()) obstacles.push_back({p.x, p.z});
        }
        for (const glm::vec2& at : obstacles)
            if (at.y < z + 8.0f && std::abs(at.x - target) < 1.4f) target = at.x > 0.0f ? at.x - 1.5f : at.x + 1.5f;
        return std::clamp(target, -2.4f, 2.4f);
    }

    /// Plays from the first press until she is held (the finish line, a wall, a catch) past `z`,
    /// or past `z` anyway.
    void PlayTo(float z, bool robs) {
        for (int frame = 0; frame < 60 * 40 && Z() < z && !Failed(); ++frame) {
            finger.SteerFrame(*player, TargetX(robs));
            tw.Step();
        }
        finger.Release();
    }
    void Start() {
        finger.Press({540.0f, 1100.0f});
        tw.Step();
        finger.Release();
        tw.Step();
    }
    bool Failed() const { return manager->LvlFailscreen->activeSelf(); }

    GameManager* manager = nullptr;
    PlayerMovement* player = nullptr;
    CrowdManager* crowd = nullptr;

private:
    SteeringFinger finger;
};

TEST_F(SnatchSceneTest, KeepingClearOfTheCiviliansSheRunsToTheStairsAndTheLevelCompletes) {
    ASSERT_TRUE(manager && player && crowd);
    ASSERT_EQ(manager->levelType, LevelType::SnatchRun);
    const int coins = GameData::Coins();
    Start();
    ASSERT_FALSE(player->TempStop) << "the first press starts the run";
    const float finishZ = manager->FinishLine->transform().position().z;
    PlayTo(finishZ - 0.5f, false);
    EXPECT_FALSE(Failed());
    for (int frame = 0; frame < 60 * 5 && !(player->TempStop && Z() > finishZ - 1.0f); ++frame) tw.Step();
    ASSERT_GT(Z(), finishZ - 1.0f) << "she reaches the finish line";
    EXPECT_TRUE(crowd->civillians.empty());
    bool paid = false;
    for (int frame = 0; frame < 60 * 30 && !paid; ++frame) {
        tw.Step();
        paid = GameData::Coins() > coins;
    }
    EXPECT_TRUE(paid) << "the stairs ending completes the level";
}

TEST_F(SnatchSceneTest, RobbedCiviliansChaseHerTheToyBlocksFellThemAndTheStopWallFreezesTheRest) {
    ASSERT_TRUE(manager && player && crowd);
    Start();
    const float meterAtStart = manager->playerBar->FillAmount();
    PlayTo(86.0f, true);
    ASSERT_FALSE(Failed()) << "caught at z " << Z();
    std::vector<Civillian*> early;
    for (const auto& c : crowd->civillians) early.push_back(c.get());
    EXPECT_GE(early.size(), 2u) << "the robbed civilians chase her";
    EXPECT_GT(manager->playerBar->FillAmount(), meterAtStart) << "what they held is in her bag";

    PlayTo(100.0f, true);
    ASSERT_FALSE(Failed()) << "caught at z " << Z();
    for (Civillian* c : early) {
        SCOPED_TRACE(c->gameObject().name());
        EXPECT_TRUE(c->anim->GetBool("die")) << "felled by the toy blocks she ran through";
        EXPECT_FALSE(c->canFollow);
    }

    PlayTo(124.0f, false);
    ASSERT_FALSE(Failed()) << "caught at z " << Z();
    EXPECT_FALSE(crowd->civillians.empty()) << "the next robbed civilian chases her";
    EXPECT_FALSE(player->canFollowMe) << "past the stop wall the chase halts";
    std::vector<glm::vec3> frozen;
    for (const auto& c : crowd->civillians) frozen.push_back(c->transform().position());
    tw.RunSeconds(0.5f);
    ASSERT_EQ(crowd->civillians.size(), frozen.size());
    for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(crowd->civillians[i]->transform().position(), frozen[i]);
}

}  // namespace
}  // namespace game::testing
