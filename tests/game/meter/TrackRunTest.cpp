// The test track as a player runs it: loaded from the project, started with a press and steered
// with the finger through pickables and a gate pair while the meter and her costume change; and
// the templates and tables its content is made of.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/meter/Gate.h"
#include "game/meter/GatesData.h"
#include "game/meter/GatesHandler.h"
#include "game/meter/Pickable.h"
#include "game/meter/PickableData.h"
#include "tests/support/ShippedTrack.h"

namespace game::testing {
namespace {

// Plays the loaded track from the first tap to the far side of a gate pair, then checks the tables
// and templates behind it row by row. The constructor opens the track, so each test starts from a
// fresh level. The run is one chain: every grade builds on the one before, from 2 to 4 after two
// good picks, to 3 after the rifle, then to 4 or 2 at the gate. RunTo and SteerTo let her move on
// while they work, so their order and distances decide what she touches.
class TrackRunTest : public ShippedTrackTest {
protected:
    TrackRunTest() { OpenTrack(); }

    CoustumeController& costumes() { return *engine::GameObject::Find("Mother")->GetComponent<CoustumeController>(); }
    // The meter's screen is hidden in the menu, so it is reached through the level controller.
    BarHandler& bar() { return *dynamic_cast<BarHandler*>(GameManager::Instance->playerBar.get()); }
    // Null both when no object has the name and when it carries no GatesHandler, so callers check
    // the result before using it.
    GatesHandler* Pair(const char* name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<GatesHandler>() : nullptr;
    }
};

TEST_F(TrackRunTest, SheRunsThroughPicksAndAGatePairWhileTheMeterAndHerCostumeChange) {
    ASSERT_NE(mother, nullptr);
    // bar() dereferences this same cast without a check, so the test has to stop here if it fails.
    ASSERT_TRUE(GameManager::Instance && dynamic_cast<BarHandler*>(GameManager::Instance->playerBar.get()));
    EXPECT_EQ(costumes().index, 2) << "the level starts her Neutral";
    EXPECT_FLOAT_EQ(bar().FillAmount(), 0.5f);

    Tap();
    RunTo(19.0f);  // the milk bottle and the teddy bear lie on her way
    SteerTo(1.4f);
    // Steering takes time while she runs on; a slow turn would bring her to the rifle from another
    // line and spoil the next step.
    ASSERT_LT(At().z, 25.0f) << "steered over before the rifle";
    EXPECT_EQ(costumes().index, 4) << "two good picks raise her two grades";
    EXPECT_EQ(bar().Name->text, "Angel Mom");
    EXPECT_NEAR(bar().FillAmount(), 0.2f, 1e-3f);
    RunTo(28.0f);
    // Longer than a fill change and the restart after it, 0.3 s each, so the costume and label
    // have settled.
    tw.RunSeconds(0.7f);
    EXPECT_EQ(costumes().index, 3) << "the rifle costs her a grade";
    EXPECT_EQ(bar().Name->text, "Good Mom");

    GatesHandler* pair = Pair("Gates Salad Burger");
    ASSERT_NE(pair, nullptr);
    ASSERT_TRUE(pair->leftGate && pair->RightGate);
    const Gate& right = *pair->RightGate;
    // A positive x is the right side of the lane, which makes the right door the one she meets.
    ASSERT_GT(At().x, 0.0f);
    RunTo(40.0f);
    tw.RunSeconds(0.7f);
    EXPECT_FALSE(right.gameObject().activeSelf()) << "she went through the right door";
    EXPECT_TRUE(pair->leftGate->gameObject().activeSelf());
    // The sign of the door's value picks the outcome: from 3 she goes up to 4 or down to 2. The
    // door's label is printed on failure.
    EXPECT_EQ(costumes().index, right.value > 0 ? 4 : 2) << right.text->text;
    EXPECT_FALSE(runner().TempStop) << "still running";
}

TEST_F(TrackRunTest, TheTablesNameTemplatesThatMatchTheirRows) {
    const auto* tables = engine::GameObject::Find("Meter Tables");
    ASSERT_NE(tables, nullptr);
    const PickableData& items = *tables->GetComponent<PickableData>();
    EXPECT_EQ(items.toyData.size(), 12u) << "a row for every baby item";
    for (const ObjData& row : items.toyData) {
        SCOPED_TRACE(static_cast<int>(row.item));
        ASSERT_TRUE(row.Template);
        EXPECT_EQ(row.Template->item, row.item) << "the template is the row's item";
        EXPECT_FALSE(row.Template->onlyCollide);
        EXPECT_TRUE(row.Template->GoodVisual && row.Template->BadVisual);
        // Holds in both directions: a good row needs a value above zero, and a bad row must not
        // have one.
        EXPECT_EQ(row.Value > 0.0f, row.type == ItemType::Good) << "good items raise the meter, bad ones lower it";
    }
    EXPECT_EQ(items.propData.size(), 4u);
    for (const PropData& row : items.propData) {
        SCOPED_TRACE(static_cast<int>(row.prop));
        ASSERT_TRUE(row.template_);
        const Pickable& prop = *row.template_;
        EXPECT_TRUE(prop.onlyCollide) << "props act by their own goodness";
        // Only the visual for the prop's own goodness is required; the other may be empty.
        EXPECT_TRUE(prop.itemType == ItemType::Good ? static_cast<bool>(prop.GoodVisual) : static_cast<bool>(prop.BadVisual));
    }

    const GatesData& gates = *tables->GetComponent<GatesData>();
    ASSERT_TRUE(gates.gate);
    const Gate& door = *gates.gate;
    EXPECT_TRUE(door.text && door._img && door.Icon && door.gradient && door.GoodParticle && door.BadParticle);
    for (const GateDataHolder& row : gates.data) {
        SCOPED_TRACE(row.Text);
        EXPECT_TRUE(row.isEnvironmentIcon && row.environmentIcon) << "every door shows a 3D icon";
        EXPECT_FALSE(row.Text.empty());
        EXPECT_EQ(row.value > 0.0f, row.type == ItemType::Good);
    }
}

}  // namespace
}  // namespace game::testing
