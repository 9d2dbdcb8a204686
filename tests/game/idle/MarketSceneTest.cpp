// The shipped idle scene, played as a person would: the finger on the joystick walks the mother
// to the starter stall, she buys it, walks out through the door and the exit gate; on a later
// visit the done control takes her back to the game.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameData.h"
#include "game/idle/IdleManager.h"
#include "game/idle/MarketLook.h"
#include "game/idle/UnlockStall.h"
#include "tests/support/ObjectPaths.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

// The joystick's resting place and reach in the scene, in canvas units.
constexpr glm::vec2 kStick{540.0f, 330.0f};
// A full push ends this far from kStick: straight up goes from (540, 330) to (540, 480).
constexpr float kReach = 150.0f;

class MarketSceneTest : public ShippedProjectTest {
protected:
    void OpenMarket() { tw.OpenScene("Idle Part"); }
    // A path with no object throws and ends the test at that lookup, so callers use the reference
    // without a null check. Inactive objects are found too, which the checks for hidden stalls and
    // gates depend on. The search runs in the scene active at the time of the call, so once the
    // market is left the same path is looked up in the next scene.
    engine::GameObject& Find(const char* path) {
        if (engine::GameObject* o = engine::testing::FindByPath(scenes().activeScene().GetRootGameObjects(), path)) return *o;
        throw std::runtime_error(std::string("the market has no ") + path);
    }
    glm::vec2 PlayerXZ() {
        const glm::vec3 p = Find("Player").transform().position();
        return {p.x, p.z};
    }
    // Canvas y is measured from the bottom and pointer y from the top of a 1920 unit high screen,
    // so the stick's resting y of 330 becomes 1590.
    static glm::vec2 ToScreen(glm::vec2 canvas) { return {canvas.x, 1920.0f - canvas.y}; }

    /// Holds the stick towards `target` (world x, z) until the mother is within `near` of it.
    bool WalkTo(glm::vec2 target, float near = 0.3f, float maxSeconds = 12.0f) {
        // The press gets a frame of its own at the resting place, so that the moves that follow
        // read as tilts from there.
        engine::Input::Inject(engine::PointerEvent::Down(ToScreen(kStick)));
        tw.Step();
        bool arrived = false;
        // The direction is worked out again each frame from where she stands now, so sliding along
        // an obstacle is corrected. There is no path finding: a target behind a stall needs
        // several calls, and a blocked walk ends with false after `maxSeconds`.
        for (float t = 0.0f; t < maxSeconds && !arrived; t += tw.frameSeconds()) {
            const glm::vec2 to = target - PlayerXZ();
            // On arrival the stick goes back to its centre. This also avoids normalizing a zero
            // vector when she stands exactly on the target.
            arrived = glm::length(to) < near;
            // Stick up is world +z, so the world direction is the stick direction.
            const glm::vec2 tilt = arrived ? glm::vec2(0.0f) : glm::normalize(to) * kReach;
            engine::Input::Inject(engine::PointerEvent::Move(ToScreen(kStick + tilt)));
            tw.Step();
        }
        // The finger is lifted after a timeout as well, so the next call or tap starts with a
        // fresh press.
        engine::Input::Inject(engine::PointerEvent::Up(ToScreen(kStick)));
        tw.Step();
        return arrived;
    }
    // Press and release fall in separate frames. The rectangle is already in screen space, so its
    // centre must not go through ToScreen.
    void Tap(engine::GameObject& ui) {
        const glm::vec2 centre = ui.GetComponent<engine::RectNode>()->screenRect().center();
        engine::Input::Inject(engine::PointerEvent::Down(centre));
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up(centre));
        tw.Step();
    }
    std::vector<std::string> AdPlacements() {
        std::vector<std::string> out;
        // The cast is to a reference, so an analytics sink of another type throws std::bad_cast
        // here instead of giving an empty list.
        auto& sink = dynamic_cast<engine::MemoryAnalytics&>(tw.world().Module<engine::Platform>().analytics());
        // An "Ads" event with the pieces "interstitial" and "Idle_End" becomes "interstitial
        // Idle_End". Events with another name or number of pieces are left out.
        for (const auto& e : sink.customs())
            if (e.name == "Ads" && e.pieces.size() == 2) out.push_back(e.pieces[0] + " " + e.pieces[1]);
        return out;
    }
};

// The starter stall must stay first, because the first-visit test expects just that entry to be
// active.
const char* const kStalls[] = {"Fruit Stall", "Bakery Stall", "Flower Stall", "Toy Stall", "Fish Stall", "Ice Cream Stall"};

TEST_F(MarketSceneTest, AFirstVisitBuysTheStarterStallAndLeavesThroughTheDoor) {
    OpenMarket();
    EXPECT_EQ(GameData::Coins(), 1000);
    // The comparison is between pointers, not text. It works because `stall` is copied from the
    // array itself.
    for (const char* stall : kStalls)
        EXPECT_EQ(Find(stall).activeInHierarchy(), stall == kStalls[0]) << stall;
    EXPECT_TRUE(Find("Guide").activeInHierarchy());
    EXPECT_TRUE(Find("HUD/Tutorial").activeInHierarchy());
    // The price is read before she reaches the pad, so the coin check after the purchase does not
    // depend on what the field holds by then.
    const int price = Find("Fruit Stall").GetComponent<UnlockStall>()->RemainigPriceToUnlock;
    ASSERT_LE(price, 1000) << "the first stall can be bought on a first visit";

    const glm::vec3 pad = Find("Fruit Stall/Locked/Pad").transform().position();
    ASSERT_TRUE(WalkTo({pad.x, pad.z})) << "the mother never reached the starter stall's pad";
    EXPECT_FALSE(Find("HUD/Tutorial").activeInHierarchy()) << "the hint goes at the first touch";
    // She stands on the pad with the stick released while the purchase runs to its end.
    tw.RunSeconds(4.0f);
    ASSERT_TRUE(Find("Fruit Stall").GetComponent<UnlockStall>()->IsUnlocked);
    EXPECT_EQ(GameData::Coins(), 1000 - price);
    EXPECT_EQ(IdleManager::UnlockCount(), 1);
    // One purchase brings out all six stalls, though the unlock count is still 1.
    for (const char* stall : kStalls) EXPECT_TRUE(Find(stall).activeInHierarchy()) << stall;
    EXPECT_TRUE(Find("Fruit Stall/FruitStand").activeInHierarchy());

    // Out through the middle of the square, the door and the gate behind it.
    ASSERT_TRUE(WalkTo({0.0f, pad.z}));
    // The door belongs to the market, so its angle is read below only while that scene is still
    // the active one.
    const DoorPose& door = *Find("Exit Door").GetComponent<DoorPose>();
    float widest = 0.0f;
    const float gateZ = Find("Exit").transform().position().z;
    // The stick is held by hand here instead of through WalkTo, because the loop has to watch the
    // door and the active scene on each frame.
    engine::Input::Inject(engine::PointerEvent::Down(ToScreen(kStick)));
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Move(ToScreen(kStick + glm::vec2(0.0f, kReach))));
    bool left = false;
    const engine::Scene* market = &tw.world().scenes().activeScene();
    // The loop gives up after 720 frames. The angle is taken as an absolute value, so the
    // direction of the swing does not matter.
    for (int frame = 0; frame < 60 * 12 && !left; ++frame) {
        tw.Step();
        left = &tw.world().scenes().activeScene() != market;
        if (!left) widest = std::max(widest, std::abs(door.Angle()));
    }
    ASSERT_TRUE(left) << "the exit gate at z " << gateZ << " was never reached";
    EXPECT_GT(widest, 90.0f) << "the door opened for her";
    EXPECT_EQ(tw.world().scenes().activeScene().buildIndex(), 1);
    // The wait runs on in the next scene, and the whole list is compared, so a second ad within
    // those 25 seconds fails the test as well.
    tw.RunSeconds(25.0f);
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"interstitial Idle_End"});
}

TEST_F(MarketSceneTest, ALaterVisitShowsEveryStallAndTheDoneControlLeaves) {
    // The saved values are set before the scene opens, so it starts as a later visit. A count of 1
    // is what buying the starter stall leaves behind.
    engine::Platform::Store().SetInt("UnlockCount", 1);
    GameData::SetLevelNo(2);
    OpenMarket();
    for (const char* stall : kStalls) EXPECT_TRUE(Find(stall).activeInHierarchy()) << stall;
    EXPECT_FALSE(Find("Guide").activeInHierarchy());
    // The two waits bracket the moment the control appears: hidden at 14.5 seconds, shown by 15.1.
    tw.RunSeconds(14.5f);
    EXPECT_FALSE(Find("HUD/Done").activeInHierarchy());
    tw.RunSeconds(0.6f);
    ASSERT_TRUE(Find("HUD/Done").activeInHierarchy());
    const engine::Scene* market = &tw.world().scenes().activeScene();
    Tap(Find("HUD/Done"));
    // The change of scene may come some frames after the tap, so the loop waits up to 120 of them.
    for (int frame = 0; frame < 120 && &tw.world().scenes().activeScene() == market; ++frame) tw.Step();
    EXPECT_EQ(tw.world().scenes().activeScene().buildIndex(), 3);
    tw.RunSeconds(25.0f);
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"interstitial Idle_Done"});
}

TEST_F(MarketSceneTest, TheFirstVisitHasNoSideGate) {
    OpenMarket();
    EXPECT_FALSE(Find("Side Run Gate").activeInHierarchy()) << "the first visit shows only the starter stall";
}

TEST_F(MarketSceneTest, ALaterVisitsSideGateNamesTheNextSideRunAndWalksHerIntoIt) {
    engine::Platform::Store().SetInt("UnlockCount", 1);
    GameData::SetLevelNo(2);
    GameData::SetSideRunNo(5);  // the second of the four comes round again
    OpenMarket();
    engine::GameObject& gate = Find("Side Run Gate");
    ASSERT_TRUE(gate.activeInHierarchy());
    // 5 mod 4 is 1, the second place when counting from 0.
    EXPECT_EQ(Find("Side Run Gate/Sign").GetComponent<engine::TextMesh>()->text, "Career");
    // It stands beside the exit, on the market's side of the fence.
    const glm::vec3 exit = Find("Exit Door").transform().position();
    EXPECT_NEAR(gate.transform().position().z, exit.z, 2.0f);
    EXPECT_GT(std::abs(gate.transform().position().x - exit.x), 3.0f);

    // Up the aisle between the stalls, then across to the gate.
    const glm::vec3 at = gate.transform().position();
    // Both legs stay 1.5 short of the gate in z, so she does not enter it before the last walk.
    ASSERT_TRUE(WalkTo({exit.x, at.z - 1.5f}, 0.3f, 20.0f)) << "up the aisle";
    ASSERT_TRUE(WalkTo({at.x, at.z - 1.5f}, 0.3f, 10.0f)) << "the way to the gate is open";
    const engine::Scene* market = &tw.world().scenes().activeScene();
    // The result is ignored, because the scene may change during this walk before she gets within
    // 0.3 of the target.
    WalkTo({at.x, at.z + 0.2f}, 0.3f, 4.0f);
    for (int frame = 0; frame < 120 && &tw.world().scenes().activeScene() == market; ++frame) tw.Step();
    EXPECT_EQ(tw.world().scenes().activeScene().name(), "Career Run");
    EXPECT_EQ(GameData::LevelNo(), 2) << "the cycle's counter is untouched";
    tw.RunSeconds(25.0f);
    EXPECT_EQ(AdPlacements(), std::vector<std::string>{"interstitial Idle_Side"});
}

}  // namespace
}  // namespace game::testing
