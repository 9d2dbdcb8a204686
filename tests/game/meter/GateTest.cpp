// Choice gates: both doors built and filled from the ordinary or the decor table, tinted good or
// bad, the random side swap of ordinary pairs, and the door taken by the mother's x, once.
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "tests/game/meter/MeterFixture.h"

namespace game::testing {
namespace {

// The tests fill the gate tables by hand, place pairs on the road and let one step build their
// doors, then look at the doors or run the mother through them. OpenWithTable comes first in each,
// since it makes the level, the door template and the rows that the pairs draw on. Ordinary pairs
// may swap sides at random, so checks find a door by its label or by its side and never assume
// which content is where. The effect of a door is read from the bar's fill and from a marker
// object that its event shows.
class GateTest : public MeterTest {
protected:
    // The order matters. The memory size is fixed before the level starts, Open creates the gates
    // table that MakeDoorTemplate writes to, and the marker must exist before Row stores a pointer
    // to it. The marker is in the active scene, so the next Open destroys it and it is made anew
    // each time.
    void OpenWithTable(int deviceMemoryMb = 4096) {
        world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(deviceMemoryMb);
        world().Module<RamCache>().RamSize = -1.0f;  // read the device anew
        LevelSetup setup;
        setup.type = LevelType::CareerSelection;
        Open(setup);
        MakeDoorTemplate();
        burgerIcon = MakeTemplate("Burger Icon");
        saladIcon = MakeTemplate("Salad Icon");
        taken = tw.Create("Taken");
        // Hidden at first, so that finding it active proves a door's event ran.
        taken->SetActive(false);
        // Two rows have 3D icons and two have flat ones, each kind with one good and one bad row.
        // The values are changes to the bar's fill, so Burger takes it from 0.5 to 0.2.
        gates->data = {
            Row(GatePickable::Burger, "Burger", ItemType::Bad, -0.3f, burgerIcon),
            Row(GatePickable::Salad, "Salad", ItemType::Good, 0.3f, saladIcon),
            Row(GatePickable::Milk, "Milk", ItemType::Good, 0.2f, nullptr, "circle"),
            Row(GatePickable::Rum, "Rum", ItemType::Bad, -0.2f, nullptr, "star"),
        };
    }
    // Passing an icon object makes the row a 3D one; with nullptr the flat sprite name is used.
    GateDataHolder Row(GatePickable key, const char* text, ItemType type, float value, engine::GameObject* icon,
                       const char* flat = "") {
        GateDataHolder row;
        row.pickable = key;
        row.Text = text;
        row.type = type;
        row.value = value;
        row.isEnvironmentIcon = icon != nullptr;
        row.environmentIcon = icon;
        row.Icon = flat;
        // Taking the door shows the marker named after it.
        engine::SceneEventCall call;
        call.target = taken;
        call.method = "SetActive";
        call.arg = true;
        row.OnTrigger.calls.push_back(call);
        return row;
    }
    static std::string Label(const Gate* door) { return door->text->text; }
    // Checks only the left door's label: a label that neither door carries also gives the right
    // door. Both doors must be built already.
    static Gate* Door(GatesHandler* pair, const std::string& label) {
        return Label(pair->leftGate.get()) == label ? pair->leftGate.get() : pair->RightGate.get();
    }
    void ExpectTinted(const Gate& door, bool good) {
        EXPECT_EQ(door.gradient->color, good ? gates->GoodColor : gates->BadColor);
        EXPECT_EQ(door.Icon->sprite, good ? gates->GoodArrow : gates->BadArrow);
    }

    engine::GameObject* burgerIcon = nullptr;
    engine::GameObject* saladIcon = nullptr;
    engine::GameObject* taken = nullptr;
};

TEST_F(GateTest, ABurgerAndSaladPairIsFilledTintedAndSwapsSidesAboutHalfTheTime) {
    OpenWithTable();
    std::vector<GatesHandler*> pairs;
    // From z 300 onwards the pairs are far ahead of her start, so none is crossed while it is
    // examined.
    for (int i = 0; i < 60; ++i) pairs.push_back(MakePair(300.0f + 5.0f * static_cast<float>(i), GatePickable::Burger, GatePickable::Salad));
    tw.Step();
    int saladLeft = 0;
    for (GatesHandler* pair : pairs) {
        ASSERT_TRUE(pair->leftGate && pair->RightGate);
        const glm::vec3 centre = pair->transform().position();
        // The doors keep their places at 1.2 either side of the centre; a swap moves their
        // contents, not the doors.
        EXPECT_TRUE(Near(pair->leftGate->transform().position(), centre + glm::vec3(-1.2f, 0.0f, 0.0f)));
        EXPECT_TRUE(Near(pair->RightGate->transform().position(), centre + glm::vec3(1.2f, 0.0f, 0.0f)));
        const std::string left = Label(pair->leftGate.get());
        const std::string right = Label(pair->RightGate.get());
        ASSERT_TRUE((left == "Burger" && right == "Salad") || (left == "Salad" && right == "Burger")) << left << "/" << right;
        saladLeft += left == "Salad";

        // Looked up by label, so the checks below hold whichever side the swap chose.
        Gate* burger = Door(pair, "Burger");
        Gate* salad = Door(pair, "Salad");
        ExpectTinted(*burger, false);
        ExpectTinted(*salad, true);
        EXPECT_EQ(burger->type, ItemType::Bad);
        EXPECT_FLOAT_EQ(burger->value, -0.3f);
        EXPECT_EQ(salad->type, ItemType::Good);
        EXPECT_FLOAT_EQ(salad->value, 0.3f);
        // The 3D icons travel with their contents.
        ASSERT_TRUE(burger->Tempenvironment && salad->Tempenvironment);
        EXPECT_EQ(salad->Tempenvironment->name(), "Salad Icon");
        EXPECT_TRUE(Near(salad->Tempenvironment->transform().position(), salad->transform().position()));
        EXPECT_TRUE(Near(burger->Tempenvironment->transform().position(), burger->transform().position()));
        EXPECT_TRUE(salad->_img->sprite.empty()) << "a 3D icon replaces the flat one";
    }
    // Of 60 pairs about 30 should swap. The limits accept 19 to 41, roughly three standard
    // deviations either way for an even chance.
    EXPECT_GT(saladLeft, 18) << "the good door is not always on the right";
    EXPECT_LT(saladLeft, 42) << "nor always on the left";
}

TEST_F(GateTest, FlatIconsSwapWithTheirLabels) {
    OpenWithTable();
    std::vector<GatesHandler*> pairs;
    for (int i = 0; i < 20; ++i) pairs.push_back(MakePair(300.0f + 5.0f * static_cast<float>(i), GatePickable::Milk, GatePickable::Rum));
    tw.Step();
    int swapped = 0;
    for (GatesHandler* pair : pairs) {
        // Milk was asked for on the left, so Rum there means the pair was swapped.
        swapped += Label(pair->leftGate.get()) == "Rum";
        EXPECT_EQ(Door(pair, "Milk")->_img->sprite, "circle");
        EXPECT_EQ(Door(pair, "Rum")->_img->sprite, "star");
        ExpectTinted(*Door(pair, "Milk"), true);
    }
    EXPECT_GT(swapped, 0);
    EXPECT_LT(swapped, 20);
}

TEST_F(GateTest, TheDoorTakenIsDecidedByHerWorldX) {
    struct Case {
        float x;
        bool left;
    };
    // Zero itself belongs to the right door, and -0.01 is already left. The cases at 2.5 lie
    // outside the door centres but within the trigger, which reaches 3 to each side.
    for (const Case c : {Case{0.0f, false}, Case{-0.01f, true}, Case{2.5f, false}, Case{-2.5f, true}}) {
        SCOPED_TRACE(c.x);
        OpenWithTable();
        GatesHandler* pair = MakePair(15.0f, GatePickable::Burger, GatePickable::Salad);
        tw.Step();
        // Started here rather than by RunPast, which would call Run only after she had been
        // placed.
        Run();
        tw.Step();
        PlaceAt(c.x);
        RunPast(16.0f);
        Gate* through = c.left ? pair->leftGate.get() : pair->RightGate.get();
        Gate* other = c.left ? pair->RightGate.get() : pair->leftGate.get();
        // The swap decides which content is behind this door, so the expected change is read from
        // the door: 0.8 for Salad, 0.2 for Burger.
        const float change = through->value;
        EXPECT_FALSE(through->gameObject().activeSelf()) << "the door taken goes";
        EXPECT_TRUE(other->gameObject().activeSelf());
        EXPECT_TRUE(taken->activeSelf()) << "its event fired";
        Settle();
        EXPECT_NEAR(Fill(), 0.5f + change, 1e-4f);
    }
}

TEST_F(GateTest, APairCountsOnce) {
    OpenWithTable();
    GatesHandler* pair = MakePair(15.0f, GatePickable::Milk, GatePickable::Rum);
    tw.Step();
    RunPast(16.0f);
    Settle();
    const float once = Fill();
    // Guards the test: had the first crossing done nothing, an unchanged fill after the second
    // would prove nothing.
    ASSERT_NE(once, 0.5f);
    EXPECT_FALSE(pair->trigger->enabled());

    // The first crossing was at x 0 and took the right door. At x -1 she would now take the left
    // one, whose value differs, so a second count would show in the fill.
    player->transform().SetPosition({-1.0f, 0.0f, 12.0f});  // back before the pair, on the other side
    RunPast(16.0f);
    Settle();
    EXPECT_FLOAT_EQ(Fill(), once) << "crossing the pair again does nothing";
    // Exactly one door is gone; a second crossing that worked would have removed both.
    EXPECT_TRUE(pair->leftGate->gameObject().activeSelf() != pair->RightGate->gameObject().activeSelf());
}

TEST_F(GateTest, ADecorPairIsNeverSwappedAndPlacesItsIconsByTheRow) {
    OpenWithTable();
    engine::GameObject* bed = MakeTemplate("Bed Icon");
    bed->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    bed->transform().SetLocalScale(glm::vec3(2.0f));
    GateDecorData bedRow;
    bedRow.pickable = RoomDecorPickable::Bed;
    bedRow.Text = "Bed";
    bedRow.isEnvironmentIcon = true;
    bedRow.environmentIcon = bed;
    bedRow.offset = {0.0f, 1.0f, -0.5f};
    bedRow.scaleFactor = 0.5f;
    GateDecorData toiletRow;
    toiletRow.pickable = RoomDecorPickable::Toilet;
    toiletRow.Text = "Toilet";
    toiletRow.type = ItemType::Bad;
    toiletRow.Icon = "square";
    gates->decoreData = {bedRow, toiletRow};

    std::vector<GatesHandler*> pairs;
    // This outer bracket holds back the pairs' start until their decor fields are set. MakePair
    // closes its own bracket with only the ordinary choices filled in.
    world().BeginConstruction();
    for (int i = 0; i < 40; ++i) {
        // Party and Work have no row in the ordinary table, so the labels Bed and Toilet can only
        // come from the decor table.
        GatesHandler* pair = MakePair(300.0f + 5.0f * static_cast<float>(i), GatePickable::Party, GatePickable::Work);
        pair->isForDecor = true;
        pair->leftGateDecor = RoomDecorPickable::Bed;
        pair->RightGateDecor = RoomDecorPickable::Toilet;
        pairs.push_back(pair);
    }
    world().EndConstruction();
    tw.Step();
    for (GatesHandler* pair : pairs) {
        // If decor pairs swapped at even odds, 40 in a row with Bed on the left would be all but
        // impossible.
        ASSERT_EQ(Label(pair->leftGate.get()), "Bed");
        EXPECT_EQ(Label(pair->RightGate.get()), "Toilet");
        ExpectTinted(*pair->RightGate, false);
        EXPECT_EQ(pair->RightGate->_img->sprite, "square");
        const engine::GameObject* icon = pair->leftGate->Tempenvironment.get();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(Near(icon->transform().position(), pair->leftGate->transform().position() + glm::vec3(0.0f, 1.0f, -0.5f)));
        EXPECT_NEAR(icon->transform().eulerAngles().y, 45.0f, 1e-3f) << "the template's own turn";
        // The template's scale of 2 times the row's factor of 0.5 gives 1.
        EXPECT_TRUE(Near(icon->transform().localScale(), glm::vec3(1.0f)));
        pair->SwitchSide();
        EXPECT_EQ(Label(pair->leftGate.get()), "Bed") << "asked to, a decor pair still does not swap";
    }
}

TEST_F(GateTest, SmallDevicesLeaveTheDoorsParticlesAlone) {
    // The two sizes sit on either side of the limit: 2048 still counts as small, 2049 does not.
    for (int mb : {2048, 2049}) {
        SCOPED_TRACE(mb);
        OpenWithTable(mb);
        GatesHandler* pair = MakePair(15.0f, GatePickable::Milk, GatePickable::Rum);
        tw.Step();
        const bool decorated = mb > 2048;
        Gate* good = Door(pair, "Milk");
        Gate* bad = Door(pair, "Rum");
        // The template's particles start hidden, so on a small device both stay off, while the
        // tint and arrow below are set at either size.
        EXPECT_EQ(good->GoodParticle->activeSelf(), decorated);
        EXPECT_FALSE(good->BadParticle->activeSelf());
        EXPECT_FALSE(bad->GoodParticle->activeSelf());
        EXPECT_EQ(bad->BadParticle->activeSelf(), decorated);
        ExpectTinted(*good, true);
        ExpectTinted(*bad, false);
    }
}

TEST_F(GateTest, BuildingAgainReplacesTheDoorsAndDestroyRemovesThem) {
    OpenWithTable();
    GatesHandler* pair = MakePair(15.0f, GatePickable::Burger, GatePickable::Salad);
    tw.Step();
    pair->Spawn_n_Setup();
    // The old doors go when new ones are built; otherwise there would be four children. The 3D
    // icons are not direct children of the pair, so they don't count here.
    EXPECT_EQ(pair->transform().childCount(), 2u);
    pair->DestroyObj();
    EXPECT_EQ(pair->transform().childCount(), 0u);
    EXPECT_FALSE(pair->leftGate);
}

}  // namespace
}  // namespace game::testing
