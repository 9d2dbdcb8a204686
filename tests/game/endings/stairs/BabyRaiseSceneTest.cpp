// The shipped baby-raise scene played by pointer from the first press: a player who picks well
// reaches the top of the stairs and spins, one who settles for less sees the stairs fold at her
// floor, one who picks badly fails at the finish line. Completing opens the idle market.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/data/Data.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/ArrowSwing.h"
#include "game/endings/stairs/EndingSpin.h"
#include "game/endings/stairs/Stairs.h"
#include "game/endings/stairs/StairsEnding.h"
#include "game/levels/makeover/DadData.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/meter/Gate.h"
#include "game/meter/GatesHandler.h"
#include "game/meter/Pickable.h"
#include "game/meter/PickableData.h"
#include "game/runner/Hurdle.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/SteeringFinger.h"

namespace game::testing {
namespace {

/// What the player goes for at each choice, given the mother's costume now; nothing means she keeps
/// to the middle of the lane, away from every item, and takes the good door of a gate.
using Wants = std::function<std::optional<ItemType>(int costume)>;

class BabyRaiseSceneTest : public ShippedProjectTest {
protected:
    BabyRaiseSceneTest() : BabyRaiseSceneTest("Game 1", 0) {}
    BabyRaiseSceneTest(const std::string& scene, int subLevel) {
        // The counters are stored before the scene opens because the scene picks its level from
        // them, and LevelNo comes before the sub-level number that is kept under it.
        GameData::SetLevelNo(0);
        GameData::SetSubLevelNo(subLevel);
        tw.OpenScene(scene);
        manager = GameManager::Instance.get();
        // A missing controller or a reference of another type leaves a null pointer here, so each
        // test first asserts that all three are there.
        player = manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
        ending = manager ? dynamic_cast<StairsEnding*>(manager->stairsEnding.get()) : nullptr;
        tw.RunSeconds(1.2f);  // the screen clears
    }

    int Costume() const { return player->motherCoustume->index; }
    float X() const { return player->transform().position().x; }
    float Z() const { return player->transform().position().z; }

    void Tap(glm::vec2 at) {
        finger.Press(at);
        tw.Step();
        finger.Release();
        tw.Step();
    }
    // Controls pop in when their screen shows: a player taps them once they are there.
    void TapOn(const engine::GameObject& ui) {
        tw.RunSeconds(0.6f);
        Tap(ui.GetComponent<engine::RectNode>()->screenRect().center());
    }

    // Where she should be for the nearest choice ahead: the father, door or item of the kind she
    // wants; away from a hurdle in her way; otherwise where she is.
    float TargetX(const Wants& wants) {
        const float z = Z();
        const std::optional<ItemType> wanted = wants(Costume());
        // Without a wish, "want" still becomes Good, so she takes good fathers and doors. The item
        // branch below asks for "wanted" itself and therefore ignores every item in that case.
        const ItemType want = wanted.value_or(ItemType::Good);
        const auto* table = dynamic_cast<const PickableData*>(manager->pickableData.get());
        float bestZ = 1e9f;
        // Used when nothing suitable lies ahead: with a wish she stays where she is, without one
        // she returns to the middle at 0.
        float target = wanted ? X() : 0.0f;
        auto consider = [&](float atZ, float atX) {
            // Only choices from 0.3 to 16 units ahead count, and the nearest wins. The lower limit
            // lets her turn to the next choice just before she reaches the present one.
            if (atZ > z + 0.3f && atZ < z + 16.0f && atZ < bestZ) {
                bestZ = atZ;
                target = atX;
            }
        };
        for (engine::GameObject* o : tw.world().objects()) {
            if (!o->activeInHierarchy()) continue;
            const glm::vec3 p = o->transform().position();
            // A disabled collider marks a choice that can no longer be made, so it must not pull
            // her towards it.
            if (const auto* dad = o->GetComponent<DadData>(); dad && dad->collider && dad->collider->enabled()) {
                if (dad->type == want) consider(p.z, p.x);
            } else if (const auto* pair = o->GetComponent<GatesHandler>(); pair && pair->trigger && pair->trigger->enabled()) {
                // Only the left door is checked. When it is not of the wanted kind she goes right,
                // without looking at what the right door offers.
                const bool leftWanted = pair->leftGate && pair->leftGate->type == want;
                consider(p.z, leftWanted ? -1.3f : 1.3f);
            } else if (const auto* item = o->GetComponent<Pickable>(); item && table) {
                const auto* collider = o->GetComponent<engine::Collider>();
                const ObjData* row = table->Find(item->item);
                if (wanted && collider && collider->enabled() && row && row->type == want) consider(p.z, p.x);
            }
        }
        // Hurdles come in a second pass because they overrule the chosen target. One within 8
        // units ahead and less than 1.4 to the side of the target sends her to the other half of
        // the lane: with target 1.0 and a hurdle at 0.8 she goes to -1.3. A hurdle exactly in the
        // middle sends her to 1.3.
        for (engine::GameObject* o : tw.world().objects()) {
            const auto* hurdle = o->activeInHierarchy() ? o->GetComponent<Hurdle>() : nullptr;
            const glm::vec3 p = o->transform().position();
            if (hurdle && p.z > z && p.z < z + 8.0f && std::abs(p.x - target) < 1.4f) target = p.x > 0.0f ? -1.3f : 1.3f;
        }
        return target;
    }

    /// Plays from the first press until the finish line has been crossed and the mother stopped.
    void PlayToTheFinish(const Wants& wants) {
        Tap({540.0f, 1100.0f});
        ASSERT_FALSE(player->TempStop) << "the first press starts the run";
        const float finishZ = manager->FinishLine->transform().position().z;
        // Both conditions are needed, since TempStop alone could be a stop earlier on the track.
        // 60 * 60 frames are one minute of play, after which the assertion below reports how far
        // she got.
        for (int frame = 0; frame < 60 * 60 && !(Z() > finishZ - 1.0f && player->TempStop); ++frame) {
            finger.SteerFrame(*player, TargetX(wants));
            tw.Step();
        }
        finger.Release();
        ASSERT_TRUE(player->TempStop && Z() > finishZ - 1.0f) << "she stops at the finish line; z " << Z();
    }

    // The condition is tested before each step, so one that already holds costs no time. It is
    // asked once more for the result and should therefore change nothing itself.
    template <class Pred>
    bool RunUntil(Pred done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !done(); ++frame) tw.Step();
        return done();
    }

    // Returns the first object whose full path matches, or null. It goes through the world's whole
    // object list, not just the active objects.
    engine::GameObject* Path(const std::string& path) {
        for (engine::GameObject* o : tw.world().objects())
            if (o->transform().path() == path) return o;
        return nullptr;
    }

    bool InTheMarket() { return tw.world().scenes().activeScene().name() == "Idle Part"; }

    // These point into the opened scene and do not own anything, so they must not be used once the
    // idle market has replaced it.
    GameManager* manager = nullptr;
    PlayerMovement* player = nullptr;
    StairsEnding* ending = nullptr;

private:
    SteeringFinger finger;
};

struct SpinCase {
    const char* name;
    float tapAfter;  // seconds of swinging before the tap
    int multiplier;
};

class PlayedWell : public BabyRaiseSceneTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(PlayedWell, TheChildReachesTheTopAndTheSpinPicksASceneThatCompletesTheLevel) {
    ASSERT_TRUE(manager && player && ending);
    const int coins = GameData::Coins();
    PlayToTheFinish([](int) -> std::optional<ItemType> { return ItemType::Good; });
    EXPECT_EQ(Costume(), static_cast<int>(ClothCatergory::Angel));
    ASSERT_TRUE(RunUntil([&] { return manager->EndingScreen->activeSelf(); }, 14.0f)) << "the child reaches the top";
    EXPECT_EQ(ending->evolutionIndex, 3);
    // The total is unchanged on arrival at the top, which lets the first increase further down
    // stand for the completion of the level.
    EXPECT_EQ(GameData::Coins(), coins) << "nothing is paid before the spin";

    Tap({540.0f, 400.0f});
    EXPECT_FALSE(manager->endingSpinPanel->gameObject().activeSelf()) << "a tap before the spin is offered does nothing";
    TapOn(*Path("Canvas/EndingScreen/Panel/Spin"));
    EXPECT_TRUE(manager->endingSpinPanel->gameObject().activeSelf());
    EXPECT_FALSE(manager->EndingScreen->activeSelf());
    tw.RunSeconds(GetParam().tapAfter);
    Tap({540.0f, 400.0f});
    EXPECT_FALSE(manager->endingSpinPanel->arrowPlayer->enabled()) << "the tap stops the arrow";
    // Asserted and not just expected, because the multiplier decides which steps come next.
    ASSERT_EQ(manager->endingSpinPanel->Multiplier(), GetParam().multiplier);

    // Only the multiplier 5 scene stops for a choice. Seven seconds are allowed for its panel, and
    // the level goes on once Dance has been tapped.
    if (GetParam().multiplier == 5) {
        ASSERT_TRUE(RunUntil([&] { return manager->ActionPanel->activeSelf(); }, 7.0f)) << "the bed scene offers its actions";
        EXPECT_EQ(GameData::Coins(), coins) << "and waits for one";
        TapOn(*Path("Canvas/ActionPanel/Dance"));
        EXPECT_FALSE(manager->ActionPanel->activeSelf());
        EXPECT_TRUE(ending->rotationCam->activeSelf());
    }
    ASSERT_TRUE(RunUntil([&] { return GameData::Coins() > coins; }, 11.0f)) << "the final scene completes the level";
    // The amount expected is TempTotalCash as it stands, with no multiplier applied to it here.
    EXPECT_EQ(GameData::Coins(), coins + manager->TempTotalCash);
    EXPECT_TRUE(RunUntil([&] { return InTheMarket(); }, 8.0f)) << "the idle market opens";
}

// The arrow swings 80 degrees either way in 0.9 s sweeps, so the tap's moment picks the sector.
INSTANTIATE_TEST_SUITE_P(Spins, PlayedWell,
                         ::testing::Values(SpinCase{"BedNearTheMiddle", 0.05f, 5}, SpinCase{"Billionaire", 0.15f, 3},
                                           SpinCase{"Dance", 0.3f, 2}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BabyRaiseSceneTest, ALesserRunFoldsTheStairsAtItsFloorAndLeavesThroughTheDoor) {
    ASSERT_TRUE(manager && player && ending);
    // A good father, then no further than halfway: bad things once the mother is Good or better.
    PlayToTheFinish([](int costume) -> std::optional<ItemType> { return costume >= 3 ? ItemType::Bad : ItemType::Good; });
    const int floor = Costume();
    // The lower and upper limits also keep "floor - 1" within the three partners checked below.
    ASSERT_GE(floor, 1);
    ASSERT_LE(floor, 3);
    SCOPED_TRACE(::testing::Message() << "costume " << floor);
    Stairs* steps = ending->stair.get();
    ASSERT_TRUE(steps);
    // Reaching the index is not enough: the path tween must have ended too, or the steps would be
    // measured while the climb is still going on.
    ASSERT_TRUE(RunUntil([&] { return ending->evolutionIndex == floor && !ending->pathTween.IsPlaying(); }, 14.0f))
        << "the climb stops after the point of her grade";
    tw.RunSeconds(1.1f);
    const float h = Stairs::FloorHeight(floor);
    EXPECT_NEAR(steps->Data.back().obj->transform().position().y, h, 1e-4f) << "the top step comes down to the floor";
    EXPECT_FALSE(ending->LastEndingPart->activeSelf());
    // Exactly one partner is shown, the one for her floor: floor 2 shows partner 1 and hides 0 and
    // 2.
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(ending->Girls[static_cast<std::size_t>(g)]->gameObject().activeSelf(), g == floor - 1) << "partner " << g;
    const int coins = GameData::Coins();
    ASSERT_TRUE(RunUntil([&] { return GameData::Coins() > coins; }, 5.0f)) << "paid as the door walk starts";
    EXPECT_TRUE(RunUntil([&] { return InTheMarket(); }, 8.0f));
}

TEST_F(BabyRaiseSceneTest, PlayedBadlyTheLevelFailsAtTheFinishLine) {
    ASSERT_TRUE(manager && player && ending);
    // The bad father, then bad things whenever one would not end the run at once; at Evil she keeps
    // away from everything.
    PlayToTheFinish([](int costume) -> std::optional<ItemType> {
        // At costume 0 another bad item would end the run before the finish line, so she gives up
        // wanting anything and keeps to the middle.
        if (costume == 0) return std::nullopt;
        return ItemType::Bad;
    });
    EXPECT_EQ(Costume(), 0);
    tw.RunSeconds(2.0f);
    EXPECT_TRUE(manager->LvlFailscreenOnEnd->activeSelf()) << "the fail screen of the ending";
    EXPECT_EQ(ending->evolutionIndex, 0) << "no climb";
    // On a successful climb the child leaves her; here its holder must still have a parent.
    EXPECT_TRUE(player->babiesHolder->transform().parent()) << "the child stays with her";
}

struct LevelCase {
    const char* scene;
    int level;  // from 0
};

class EveryLevel : public BabyRaiseSceneTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The parameter is already available while the fixture is being constructed, so it can choose
    // the scene and level to open.
    EveryLevel() : BabyRaiseSceneTest(GetParam().scene, GetParam().level) {}
};

TEST_P(EveryLevel, PlayedWellTakesTheChildToTheTop) {
    ASSERT_TRUE(manager && player && ending);
    // Makes sure the stored sub-level number really selected the level under test before a whole
    // run is spent on it.
    ASSERT_EQ(manager->CurrentLevel(), manager->Levels[static_cast<std::size_t>(GetParam().level)].get());
    PlayToTheFinish([](int) -> std::optional<ItemType> { return ItemType::Good; });
    EXPECT_EQ(Costume(), static_cast<int>(ClothCatergory::Angel));
    EXPECT_TRUE(RunUntil([&] { return manager->EndingScreen->activeSelf(); }, 14.0f)) << "the child reaches the top";
}

INSTANTIATE_TEST_SUITE_P(BabyRaiseScenes, EveryLevel, ::testing::ValuesIn([] {
    std::vector<LevelCase> cases;
    for (int level = 0; level < ShippedLevelCount("Game 1"); ++level) cases.push_back({"Game 1", level});
    return cases;
}()), [](const auto& c) { return std::string(c.param.scene).replace(4, 1, "") + "Level" + std::to_string(c.param.level + 1); });

}  // namespace
}  // namespace game::testing
