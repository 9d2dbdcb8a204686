// The shipped "Career Run" scene: a press starts the run, the level's gate pair chooses the career
// on her side, the chosen career's items she runs through dress the child, and the child climbs
// the stairs to the top; the kiss ending sits in the scene for events to start.
#include <gtest/gtest.h>

#include "engine/data/SceneEvent.h"
#include "engine/ui/Input.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/levels/snatch/CareerData.h"
#include "game/levels/snatch/CareerGate.h"
#include "game/levels/snatch/CareerPickable.h"
#include "game/levels/snatch/KissEnding.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

class CareerSceneTest : public ShippedProjectTest {
protected:
    CareerSceneTest() {
        GameData::SetLevelNo(0);
        GameData::SetSubLevelNo(0);
        tw.OpenScene("Career Run");
        manager = GameManager::Instance.get();
        player = manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
        careers = manager ? manager->careerData.get() : nullptr;
        tw.RunSeconds(1.2f);  // the screen clears
    }

    void Start() {
        engine::Input::Inject(engine::PointerEvent::Down({540.0f, 1100.0f}));
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up({540.0f, 1100.0f}));
        tw.Step();
    }
    float Z() const { return player->transform().position().z; }
    /// Her x held at `x` (as a steady finger would) until she is past `z`.
    void RunAt(float x, float z) {
        for (int frame = 0; frame < 60 * 30 && Z() < z; ++frame) {
            glm::vec3 at = player->transform().position();
            at.x = x;
            player->transform().SetPosition(at);
            tw.Step();
        }
    }
    /// Her x on the good item of the next row until she is past `z`, or between the items where
    /// the row has none; she changes lanes only once the row beside her is behind her.
    void RunForGoodItems(float z) {
        for (int frame = 0; frame < 60 * 30 && Z() < z; ++frame) {
            float next = 1e9f;
            bool rowBeside = false;
            for (CareerPickable* item : All<CareerPickable>()) {
                const float at = item->transform().position().z;
                rowBeside |= std::abs(at - Z()) < 1.5f;
                if (at > Z()) next = std::min(next, at);
            }
            float x = 0.0f;
            for (CareerPickable* item : All<CareerPickable>())
                if (item->isSelected && std::abs(item->transform().position().z - next) < 0.1f) x = item->transform().position().x;
            if (!rowBeside) {
                glm::vec3 at = player->transform().position();
                at.x = x;
                player->transform().SetPosition(at);
            }
            tw.Step();
        }
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (engine::GameObject* o : tw.world().objects())
            if (T* c = o->GetComponent<T>(); c && o->activeInHierarchy()) out.push_back(c);
        return out;
    }

    GameManager* manager = nullptr;
    PlayerMovement* player = nullptr;
    CareerData* careers = nullptr;
};

TEST_F(CareerSceneTest, TheGateOnHerSideChoosesTheCareerWhoseItemsDressTheChildOnTheWayToTheStairs) {
    ASSERT_TRUE(manager && player && careers);
    ASSERT_EQ(manager->levelType, LevelType::CareerSelection);
    const std::vector<CarrerGateHandler*> pairs = All<CarrerGateHandler>();
    ASSERT_EQ(pairs.size(), 1u);
    const CareerType left = pairs[0]->leftGate->career;
    Start();
    ASSERT_FALSE(player->TempStop);
    RunAt(-1.5f, 62.0f);  // through the left gate
    ASSERT_EQ(careers->selectedCareer.type, left);
    const Carrer chosen = careers->GetYouCareer(left);
    int good = 0, bad = 0;
    for (CareerPickable* item : All<CareerPickable>()) (item->isSelected ? good : bad) += 1;
    EXPECT_GT(good, 0);
    EXPECT_GT(bad, 0);
    const float finishZ = manager->FinishLine->transform().position().z;
    RunForGoodItems(finishZ - 1.0f);
    EXPECT_TRUE(chosen.HeadItem->activeSelf()) << "worn once the meter passed half";
    EXPECT_TRUE(chosen.HandItem->activeSelf()) << "held once it passed nine tenths";
    for (const Carrer& other : careers->carrer)
        if (other.type != left) {
            EXPECT_FALSE(other.HeadItem->activeSelf()) << CareerName(other.type);
        }
    // A full meter takes the child to the top of the stairs, where the ending screen comes up.
    bool top = false;
    for (int frame = 0; frame < 60 * 20 && !top; ++frame) {
        tw.Step();
        top = manager->EndingScreen->activeSelf();
    }
    EXPECT_TRUE(top) << "the stairs ending reaches the top";
    EXPECT_FALSE(manager->LvlFailscreenOnEnd->activeSelf());
}

TEST_F(CareerSceneTest, TheKissEndingStartedByASceneEventSendsALowMeterOffWithAKick) {
    ASSERT_TRUE(manager && manager->kissEnding);
    engine::SceneEvent event;
    event.calls.push_back({&manager->kissEnding->gameObject(), "KissEnding", "StartEnding", {}});
    event.Invoke();
    EXPECT_LE(manager->kissEnding->imgFill, 0.5f) << "the scene's meter starts low";
    EXPECT_FALSE(manager->playerBar->gameObject().activeSelf());
    tw.RunSeconds(10.9f);
    EXPECT_FALSE(manager->LvlFailscreenOnEnd->activeSelf());
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(manager->LvlFailscreenOnEnd->activeSelf());
}

}  // namespace
}  // namespace game::testing
