// Pickables on the track, run through by the mother: table items by their row, onlyCollide ones
// by their own goodness; and the spawners that place copies of the table's templates.
#include "engine/data/Instantiate.h"
#include "game/meter/SpawnObj.h"
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

// Runs the mother into pickables and checks their looks, the moment they vanish and their effect
// on cues, bar and costume, then checks the copies that spawners make from the same table. Each
// test fills the table through Row after Open, because Open builds a new one, then creates its
// objects and steps a frame so they set themselves up. RunThrough brings her to the touch,
// TakeCues reads what it caused, and Settle lets the bar finish before its fill or the costume is
// compared.
class PickableTest : public MeterTest {
protected:
    // Appends, and the order counts: a pickable follows the first row for its item, while a toy
    // spawner copies the template of every matching row. Rows for pickables placed by hand need no
    // template.
    void Row(PickableItems item, ItemType type, float value, Pickable* templ = nullptr) {
        ObjData row;
        row.item = item;
        row.type = type;
        row.Value = value;
        row.Template = templ;
        table->toyData.push_back(row);
    }
    /// Runs until the pickable is hidden or she is well past it; her z when it went.
    float RunThrough(const Pickable& pickable) {
        const float z = pickable.transform().position().z;
        if (player->TempStop) Run();
        for (int frame = 0; frame < 500 && player->transform().position().z < z + 2.0f; ++frame) {
            tw.Step();
            // A picked item is switched off and not destroyed, so the reference can still be read
            // here.
            if (!pickable.gameObject().activeSelf()) return player->transform().position().z;
        }
        // Also reached when the 500 frames run out. The tests place their items at positive z, so
        // a negative result can't be mistaken for a position.
        return -1.0f;
    }
    // A missing object counts as hidden, and only the object's own switch is read.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

    /// An item template: a trigger, the pickable and its two visuals.
    Pickable* ItemTemplate(const std::string& name, PickableItems item) {
        engine::GameObject* o = MakeTemplate(name);
        o->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* pickable = o->AddComponent<Pickable>();
        pickable->item = item;
        for (const char* visual : {"Good", "Bad"}) {
            // Created in the template's own scene, so the visuals stay out of the active level
            // along with their parent.
            engine::GameObject* child = world().CreateObject(visual, o->scene());
            child->transform().SetParent(&o->transform(), false);
            (std::string(visual) == "Good" ? pickable->GoodVisual : pickable->BadVisual) = child;
        }
        return pickable;
    }
    SpawnObj* Spawner(ObjectType type, glm::vec3 at) {
        world().BeginConstruction();
        engine::GameObject* o = tw.Create("Spawner");
        o->transform().SetPosition(at);
        // Turned a quarter on purpose: a copy that inherited the rotation would fail the check for
        // an unrotated one.
        o->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        auto* spawner = o->AddComponent<SpawnObj>();
        spawner->type = type;
        world().EndConstruction();
        return spawner;
    }
};

// One run of the table test: the row to add, the costume expected once the bar has settled, and
// the cues expected at the touch.
struct TableCase {
    const char* name;
    PickableItems item;
    ItemType type;
    float value;
    int costumeAfter;
    Strings cues;
};

TEST_F(PickableTest, ATableItemShowsItsRowsLookAndGoesAtTheTouch) {
    const TableCase cases[] = {
        {"a good teddy bear", PickableItems::Teddybear, ItemType::Good, 1.0f, 3, {"sound Pick4 1", "vibrate 50"}},
        {"bad alcohol", PickableItems::Alcohol, ItemType::Bad, -1.0f, 1, {"vibrate 50"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSetup setup;
        // From an empty bar in grade 2, a row value of 1 is expected to end one grade up, at
        // costume 3, and -1 one grade down, at costume 1.
        setup.fill = 0.0f;
        Open(setup);
        Row(c.item, c.type, c.value);
        Pickable* pickable = MakePickable(c.item, 10.0f);
        tw.Step();
        EXPECT_EQ(Shown(pickable->GoodVisual), c.type == ItemType::Good);
        EXPECT_EQ(Shown(pickable->BadVisual), c.type == ItemType::Bad);

        const float z = RunThrough(*pickable);
        // The trigger is centred on 10 and her body meets it before her centre does, hence the
        // margin in front. RunThrough's -1 for an item that stayed fails here too.
        EXPECT_GT(z, 9.0f) << "gone at the touch, not before";
        EXPECT_LT(z, 10.5f) << "gone at the touch";
        EXPECT_EQ(TakeCues(), c.cues);
        // The costume is compared only after the fill tweens have ended, as the change follows the
        // bar.
        Settle();
        EXPECT_EQ(costumes->index, c.costumeAfter) << "the bar moved by the row's value";
    }
}

TEST_F(PickableTest, AnOnlyCollideItemActsByItsOwnGoodnessAndStaysThreeSeconds) {
    for (ItemType type : {ItemType::Good, ItemType::Bad}) {
        SCOPED_TRACE(type == ItemType::Good ? "good" : "bad");
        LevelSetup setup;
        setup.type = LevelType::CareerSelection;
        Open(setup);
        // Carrot is the item MakeCollidePickable uses. Acting by this row would move the bar from
        // 0.5 to 0.4, while the item's own goodness sends it to 1 or 0.
        Row(PickableItems::Carrot, ItemType::Bad, -0.1f);  // ignored
        Pickable* pickable = MakeCollidePickable(type, 10.0f);
        tw.Step();
        EXPECT_TRUE(Shown(pickable->GoodVisual) && Shown(pickable->BadVisual)) << "its looks are its own";

        EXPECT_LT(RunThrough(*pickable), 0.0f) << "still there as she passes";
        EXPECT_EQ(TakeCues(), type == ItemType::Good ? (Strings{"sound Pick4 1", "vibrate 50"}) : Strings{"vibrate 50"});
        Settle();
        EXPECT_FLOAT_EQ(Fill(), type == ItemType::Good ? 1.0f : 0.0f);
        // Settle took 1 s, so this makes 2.6 s plus the time she ran from the touch to 2 units
        // past the item. That extra must stay under 0.4 s for the item to be there still; the next
        // 0.4 s takes the total beyond 3 s.
        tw.RunSeconds(1.6f);
        EXPECT_TRUE(pickable->gameObject().activeSelf());
        tw.RunSeconds(0.4f);
        EXPECT_FALSE(pickable->gameObject().activeSelf()) << "gone 3 s after the touch";
    }
}

TEST_F(PickableTest, AnItemMissingFromTheTableShowsNothingAndDoesNothing) {
    Open();
    // Fills the table with another item, so the lookup has a row to reject and does not just meet
    // an empty table.
    Row(PickableItems::MilkBottle, ItemType::Good, 1.0f);
    Pickable* pickable = MakePickable(PickableItems::Rifle, 10.0f);
    tw.Step();
    EXPECT_FALSE(Shown(pickable->GoodVisual));
    EXPECT_FALSE(Shown(pickable->BadVisual));
    EXPECT_LT(RunThrough(*pickable), 0.0f);
    EXPECT_EQ(TakeCues(), Strings{"vibrate 50"}) << "only the touch's pulse";
    Settle();
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(PickableTest, TheFirstMatchingRowDecidesAndOnlyThePlayerPicks) {
    Open();
    Row(PickableItems::MilkBottle, ItemType::Good, 0.2f);
    Row(PickableItems::MilkBottle, ItemType::Bad, -1.0f);
    Pickable* pickable = MakePickable(PickableItems::MilkBottle, 10.0f);

    world().BeginConstruction();
    engine::GameObject* stray = tw.Create("Stray");
    stray->transform().SetPosition({0.0f, 0.0f, 10.0f});
    stray->AddComponent<engine::CapsuleCollider>();
    // Kinematic, so it stays inside the pickable's trigger and does not fall out of it.
    stray->AddComponent<engine::Rigidbody>()->isKinematic = true;
    world().EndConstruction();
    // Gives the overlap several physics steps to be noticed, and lets the pickable set up its
    // visuals.
    tw.Step(3);
    EXPECT_TRUE(pickable->gameObject().activeSelf()) << "an untagged body picks nothing";
    EXPECT_TRUE(Shown(pickable->GoodVisual));
    EXPECT_FALSE(Shown(pickable->BadVisual));

    RunThrough(*pickable);
    Settle();
    // 0.5 plus the first row's 0.2. Had the second row's -1 been used, alone or on top, the bar
    // would have gone down.
    EXPECT_NEAR(Fill(), 0.7f, 1e-4f);
}

TEST_F(PickableTest, AToySpawnerPlacesOneCopyOfEachMatchingTemplateAboveItself) {
    Open();
    Row(PickableItems::Teddybear, ItemType::Good, 1.0f, ItemTemplate("Teddy", PickableItems::Teddybear));
    SpawnObj* spawner = Spawner(ObjectType::Toy, {1.0f, 0.0f, 20.0f});
    spawner->pickableType = PickableItems::Teddybear;
    tw.Step();
    engine::GameObject* copy = spawner->spawned();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &spawner->transform());
    EXPECT_TRUE(Near(copy->transform().position(), glm::vec3(1.0f, 0.5f, 20.0f)));
    // w is the cosine of half the angle: 1 for no rotation, about 0.71 for the spawner's 90
    // degrees. The absolute value is taken because a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(glm::abs(copy->transform().rotation().w), 1.0f, 1e-5f) << "no rotation, whatever the spawner's";
    EXPECT_TRUE(Shown(copy->GetComponent<Pickable>()->GoodVisual)) << "the copy sets itself up from the table";

    spawner->Spawn();
    EXPECT_EQ(spawner->transform().childCount(), 1u) << "spawning again replaces the copy";
    spawner->Destroy();
    EXPECT_EQ(spawner->transform().childCount(), 0u);

    // A second row for the same item, next to the first, so one Spawn now makes two copies.
    Row(PickableItems::Teddybear, ItemType::Good, 1.0f, ItemTemplate("Big Teddy", PickableItems::Teddybear));
    spawner->Spawn();
    EXPECT_EQ(spawner->transform().childCount(), 2u) << "every matching row spawns";
    EXPECT_NE(spawner->spawned()->name().find("Big Teddy"), std::string::npos) << "the last copy is the one it names";
    spawner->Spawn();
    EXPECT_EQ(spawner->transform().childCount(), 2u) << "spawning again replaces every copy, not just the last";
    spawner->Destroy();
    EXPECT_EQ(spawner->transform().childCount(), 0u);
}

TEST_F(PickableTest, ASpawnerForAnItemMissingFromTheTableSpawnsNothing) {
    Open();
    Row(PickableItems::Teddybear, ItemType::Good, 1.0f, ItemTemplate("Teddy", PickableItems::Teddybear));
    SpawnObj* spawner = Spawner(ObjectType::Toy, {0.0f, 0.0f, 20.0f});
    // The only row is for another item, so the search ends without a match and spawned() stays
    // null.
    spawner->pickableType = PickableItems::Guitar;
    tw.Step();
    EXPECT_EQ(spawner->spawned(), nullptr);
    EXPECT_EQ(spawner->transform().childCount(), 0u);
}

TEST_F(PickableTest, PropAndRewardSpawnersPlaceTheirTemplateOnTheSpot) {
    Open();
    PropData prop;
    prop.prop = Prop::ToyProp;
    prop.template_ = ItemTemplate("Toy Prop", PickableItems::Doll);
    table->propData = {prop};
    RampRewardData reward;
    reward.reward = RampReward::rocket;
    reward.template_ = MakeTemplate("Rocket");
    table->rewardData = {reward};

    GameManager::Instance.reset();  // spawners may run before the controller registers
    SpawnObj* props = Spawner(ObjectType::Prop, {-1.0f, 0.0f, 30.0f});
    props->prop = Prop::ToyProp;
    SpawnObj* rewards = Spawner(ObjectType::RewardProp, {0.0f, 0.0f, 40.0f});
    rewards->reward = RampReward::rocket;
    tw.Step();
    ASSERT_NE(props->spawned(), nullptr);
    // Props and rewards sit exactly at the spawner's position, unlike toys, which are lifted by
    // 0.5.
    EXPECT_TRUE(Near(props->spawned()->transform().position(), glm::vec3(-1.0f, 0.0f, 30.0f)));
    ASSERT_NE(rewards->spawned(), nullptr);
    EXPECT_EQ(rewards->spawned()->name(), "Rocket");
    EXPECT_TRUE(Near(rewards->spawned()->transform().position(), glm::vec3(0.0f, 0.0f, 40.0f)));
}

}  // namespace
}  // namespace game::testing
