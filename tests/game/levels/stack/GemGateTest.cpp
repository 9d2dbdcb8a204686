// The machines and gates of a gem level, each gem of the line passing through them on its own.
#include <algorithm>

#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "tests/game/levels/stack/StackFixture.h"

namespace game::testing {
namespace {

class GemGateTest : public StackTest {
protected:
    void SetUp() override { Open(); }

    /// Gathers one gem, then runs her through the shipped gates named, 8 apart.
    GemProperties* Through(const std::vector<std::string>& gates) {
        GemProperties* gem = Gather(1).front();
        float z = body->transform().position().z + 8.0f;
        for (const std::string& gate : gates) {
            Place("Stack/" + gate, z);
            z += 8.0f;
        }
        RunPast(z);
        Wait(1.2f);  // every pulse and spin over
        return gem;
    }
};

// The gates are passed in the order listed. The overrides are the full expected list, names and
// values in order, so an extra entry fails as surely as a missing one.
struct ShapeCase {
    const char* name;
    std::vector<std::string> gates;
    std::string look;
    Strings overrides;
};

// Lets a failed case be reported by its name instead of by its raw contents.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }

class GemShapeTest : public GemGateTest, public ::testing::WithParamInterface<ShapeCase> {};

const char* const kPink = "_Color=1,0.42,0.75,1";

// The cases mostly differ in order. Cutting needs a crushed gem, so a cutter alone leaves mud. A
// shine writes the current colour along with its own two values, taking the material's if none was
// painted, while paint clears the list first, so it keeps its colour only when it comes before the
// shine. Paint given to mud outlasts both crushing and cutting.
INSTANTIATE_TEST_SUITE_P(
    Gates, GemShapeTest,
    ::testing::Values(
        ShapeCase{"CutterOnMudDoesNothing", {"Cutter"}, "mud", {}},
        ShapeCase{"CrusherLeavesRawStone", {"Crusher"}, "raw", {}},
        ShapeCase{"CrusherThenCutterMakeADiamond", {"Crusher", "Cutter"}, "diamond", {}},
        ShapeCase{"CuttingADiamondAgainOnlyPulses", {"Crusher", "Cutter", "Cutter"}, "diamond", {}},
        ShapeCase{"PaintColoursTheDiamond", {"Crusher", "Cutter", "Paint Gate"}, "diamond", {kPink}},
        ShapeCase{"ShineBeforeAnyColourKeepsTheMaterialsColour",
                  {"Crusher", "Cutter", "Shine Gate"},
                  "diamond",
                  {"_Color=0.811765,0.952941,1,1", "_Shininess=0.05", "_ReflectColor=1,1,1,1"}},
        ShapeCase{"ColourThenShineKeepsBoth",
                  {"Crusher", "Cutter", "Paint Gate", "Shine Gate"},
                  "diamond",
                  {kPink, "_Shininess=0.05", "_ReflectColor=1,1,1,1"}},
        ShapeCase{"ShineThenColourLosesTheShine", {"Crusher", "Cutter", "Shine Gate", "Paint Gate"}, "diamond", {kPink}},
        ShapeCase{"PaintOnMudIsKeptForTheDiamond", {"Paint Gate", "Crusher", "Cutter"}, "diamond", {kPink}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

TEST_P(GemShapeTest, TheGemComesOutAsTheGatesMadeIt) {
    const ShapeCase& c = GetParam();
    GemProperties* gem = Through(c.gates);
    EXPECT_EQ(Look(*gem), c.look);
    EXPECT_EQ(Overrides(*gem), c.overrides);
    // The size is compared with the one the gem started with, so a second pulse that began from a
    // swollen gem and kept that size would be caught.
    EXPECT_TRUE(Near(gem->transform().localScale(), gem->initObjSize)) << "every pulse returns to the gem's size";
    // The carried gem passes the same gates and comes out the same.
    EXPECT_EQ(Look(*carried), c.look);
    EXPECT_EQ(Overrides(*carried), c.overrides);
}

TEST_F(GemGateTest, TheCrusherPressesForMuddyGemsWithAPuffAndAThud) {
    GemProperties* gem = Gather(1).front();
    engine::GameObject* gate = Place("Stack/Crusher", body->transform().position().z + 8.0f);
    auto* crusher = gate->GetComponent<Crusher>();
    engine::GameObject* handle = crusher->Handle.get();
    const glm::vec3 rest = handle->transform().localPosition();
    // The handle is back at rest by the time the run ends, so the lowest point and the running
    // press have to be recorded step by step.
    float lowest = rest.y;
    bool pressing = false;
    // The loop ends once her body is 2 units past the gate; the step limit keeps a stopped run
    // from hanging the test.
    for (int frame = 0; frame < 200 && body->transform().position().z < gate->transform().position().z + 2.0f; ++frame) {
        tw.Step();
        lowest = std::min(lowest, handle->transform().localPosition().y);
        pressing = pressing || !crusher->flag;
    }
    EXPECT_EQ(Look(*gem), "raw");
    EXPECT_TRUE(pressing);
    EXPECT_LT(lowest, rest.y - 0.5f) << "the press comes down";
    EXPECT_TRUE(Near(handle->transform().localPosition(), rest)) << "and goes back up";
    EXPECT_TRUE(crusher->flag);
    const Strings cues = TakeCues();
    // Two muddy gems (the line's and the carried one) close behind each other: the second may come
    // while the first press still runs.
    const auto thuds = std::count(cues.begin(), cues.end(), "Pick3 1");
    EXPECT_GE(thuds, 1) << ::testing::PrintToString(cues);
    EXPECT_LE(thuds, 2) << ::testing::PrintToString(cues);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "particle Poof"), 1) << "one pooled puff, shown again";

    // Clean gems go through without a press.
    Place("Stack/Crusher", body->transform().position().z + 8.0f);
    // The new crusher stands 8 units ahead and the run ends 4 beyond it. The gems are raw by now
    // and the earlier cues have been taken, so a thud would mean a press without mud.
    RunPast(body->transform().position().z + 12.0f);
    const Strings later = TakeCues();
    EXPECT_EQ(std::count(later.begin(), later.end(), "Pick3 1"), 0) << ::testing::PrintToString(later);
}

TEST_F(GemGateTest, APressAlreadyRunningIgnoresAnother) {
    auto* crusher = Place("Stack/Crusher", 30.0f)->GetComponent<Crusher>();
    tw.Step();
    engine::GameObject* handle = crusher->Handle.get();
    const glm::vec3 rest = handle->transform().localPosition();
    crusher->StartMoving();
    // At 50 steps a second this is 0.06 s, about the middle of a stroke of 1/8 s, when the handle
    // is near its lowest point.
    tw.Step(3);
    ASSERT_LT(handle->transform().localPosition().y, rest.y - 0.5f) << "well into the stroke";
    // Taking the cues here leaves the list empty, so anything found at the end must come from the
    // second call.
    const Strings first = TakeCues();
    ASSERT_NE(std::find(first.begin(), first.end(), "particle Poof"), first.end()) << ::testing::PrintToString(first);
    crusher->StartMoving();
    // Eight steps after the first start make 0.16 s, enough for one stroke. Had the second call
    // restarted it, only 0.1 s would have passed and the handle would still be away from its rest.
    tw.Step(5);  // 1/8 s and a frame since the first start
    EXPECT_TRUE(crusher->flag);
    EXPECT_TRUE(Near(handle->transform().localPosition(), rest));
    EXPECT_EQ(TakeCues(), Strings{}) << "no second stroke, so no second puff";
}

TEST_F(GemGateTest, HerOwnBodyPassesAGateUnchangedAndTheGateStays) {
    // With an empty line and no carried gem, only her body goes through.
    line->MainObj.reset();
    carried->gameObject().SetActive(false);
    engine::GameObject* gate = Place("Stack/Paint Gate", 6.0f);
    // Without this the gate would stay in any case; with it, a gate that had painted something
    // would hide itself.
    gate->GetComponent<Pickable_Gem>()->canDestroy = true;
    RunPast(9.0f);
    EXPECT_TRUE(gate->activeSelf()) << "nothing was painted, so nothing is used up";
    const Strings cues = TakeCues();
    // Searching from position 0 for a match at 0 tests the start of the text, so a vibration of
    // whatever strength is caught.
    EXPECT_TRUE(std::none_of(cues.begin(), cues.end(), [](const std::string& c) { return c.rfind("vibrate", 0) == 0; }))
        << ::testing::PrintToString(cues);
}

// No gem is gathered, so it is the carried gem that uses both gates. canDestroy alone hides the
// whole gate; together with DestroyChild it hides the first child and leaves the gate itself
// active.
TEST_F(GemGateTest, AUsedUpGateHidesItselfOrOnlyItsFirstChild) {
    engine::GameObject* whole = Place("Stack/Paint Gate", 8.0f);
    whole->GetComponent<Pickable_Gem>()->canDestroy = true;
    engine::GameObject* part = Place("Stack/Shine Gate", 16.0f);
    auto* shine = part->GetComponent<Pickable_Gem>();
    shine->canDestroy = true;
    shine->DestroyChild = true;
    RunPast(18.0f);
    EXPECT_FALSE(whole->activeSelf());
    EXPECT_TRUE(part->activeSelf());
    EXPECT_FALSE(part->transform().GetChild(0)->gameObject().activeSelf());
}

// Passing two rainbow gates makes the second draw meet its own last colour. A one-colour palette
// must still give a result then, with lastColor staying at index 0.
TEST_F(GemGateTest, APaletteOfOneColourAlwaysGivesThatColour) {
    line->RandomColors = {{0.2f, 0.4f, 0.6f, 1.0f}};
    GemProperties* gem = Through({"Crusher", "Cutter", "Rainbow Gate", "Rainbow Gate"});
    EXPECT_EQ(Overrides(*gem), Strings{"_Color=0.2,0.4,0.6,1"});
    EXPECT_EQ(line->lastColor, 0);
}

TEST_F(GemGateTest, TheRainbowRarelyRepeatsTheColourBeforeIt) {
    // With two colours a repeat needs both draws to repeat: about one in four.
    GemProperties* gem = PlaceGem(200.0f);
    tw.Step();
    int repeats = 0;
    int last = line->lastColor;
    for (int i = 0; i < 200; ++i) {
        line->RandomColor(&gem->gameObject());
        repeats += line->lastColor == last;
        last = line->lastColor;
    }
    // A quarter of 200 draws is about 50 repeats, and the limits leave wide room around it for
    // chance. A single draw without the second try would repeat about 100 times, well over the
    // upper limit.
    EXPECT_GT(repeats, 20);
    EXPECT_LT(repeats, 80) << "the second draw should spare most repeats";
}

TEST_F(GemGateTest, CrushingThrowsTheDirtOffAndSlowsHerDown) {
    GemProperties* gem = Gather(1).front();
    // The pieces are followed through copied references, which turn false once the objects are
    // destroyed.
    std::vector<engine::Ref<engine::GameObject>> dirt = gem->Objs.brokenDirt;
    ASSERT_FALSE(dirt.empty());
    ASSERT_TRUE(line->Crush(&gem->gameObject()));
    EXPECT_GT(player->SlowTimer, 0.4f);
    for (const auto& piece : dirt) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->activeSelf());
        EXPECT_EQ(piece->transform().parent(), nullptr) << "debris leaves the gem behind";
    }
    // The checks fall at 3.9 s, when no piece may be gone, and at 6.2 s, when all must be, one
    // just before and one just after the span of 4 to 6 s.
    Wait(3.9f);
    EXPECT_TRUE(std::all_of(dirt.begin(), dirt.end(), [](const auto& p) { return static_cast<bool>(p); }));
    Wait(2.3f);
    EXPECT_TRUE(std::none_of(dirt.begin(), dirt.end(), [](const auto& p) { return static_cast<bool>(p); }))
        << "debris goes within 4 to 6 s";
    EXPECT_FALSE(line->Crush(&gem->gameObject())) << "no mud is left to crush";
}

TEST_F(GemGateTest, ASmallDeviceGetsNoDebrisButTheSlowDownStays) {
    // The memory size is set before anything is broken.
    world().Module<RamCache>().RamSize = 2.0f;
    GemProperties* gem = Gather(1).front();
    // Cleared so that the slow-down measured below can only come from the calls that follow.
    player->SlowTimer = 0.0f;
    ASSERT_TRUE(line->Crush(&gem->gameObject()));
    line->Diamond_Shape(&gem->gameObject());
    EXPECT_GT(player->SlowTimer, 0.4f);
    // Crushing breaks the dirt and cutting breaks the raw stone, each with its own list of pieces,
    // so both are checked. The gem must still change its look although nothing is thrown.
    for (const auto* list : {&gem->Objs.brokenDirt, &gem->Objs.brokenGem})
        for (const auto& piece : *list) EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(Look(*gem), "diamond");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A press that is already running ignores a further start, so several muddy gems may share one
// stroke. All four gems and the carried one must come out raw all the same, whichever of them set
// the press going.
TEST_F(GemGateTest, EveryGemOfTheLineGoesThroughEachGateOnItsOwn) {
    const std::vector<GemProperties*> gems = Gather(4);
    Place("Stack/Crusher", body->transform().position().z + 12.0f);
    RunPast(body->transform().position().z + 16.0f);
    for (GemProperties* gem : gems) EXPECT_EQ(Look(*gem), "raw") << gem->gameObject().name();
    EXPECT_EQ(Look(*carried), "raw");
}

}  // namespace
}  // namespace game::testing
