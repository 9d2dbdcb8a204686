// The crown line: crowns join and are changed by the machines and gates on their own; parts need
// the part below them; obstacles and the kill zone cost the front crown.
#include <algorithm>

#include "engine/core/Transform.h"
#include "game/ads/AdsManager.h"
#include "tests/game/levels/stack/CrownFixture.h"

namespace game::testing {
namespace {

// The whole cue must match, number included: "Curse1 1" would not be found as "Curse1 0.5".
bool Has(const Strings& cues, const std::string& cue) { return std::find(cues.begin(), cues.end(), cue) != cues.end(); }

// The default zone distance of 60 leaves room to gather and then pass machines: with two crowns
// gathered by about 10 units, the second of two crushers stands at about 23.
class CrownLineTest : public CrownTest {
protected:
    void SetUp() override { OpenCrowns(); }

    /// A shipped template across her way, `ahead` units in front, with the line running through it.
    engine::GameObject* Ahead(const std::string& name, float ahead, float x = 0.0f) {
        // The distance counts from where her body is now, not from the start, so a test can set up
        // a further machine after each stretch of running.
        return Place("Stack/Crown/" + name, body->transform().position().z + ahead, x);
    }
};

TEST_F(CrownLineTest, LooseCrownsJoinInOrderAndTheCrusherFreesEachBaseOnce) {
    const std::vector<CrownProperties*> gathered = GatherCrowns(2);
    // Joining changes three things on a crown: it moves under the line's Things, takes the
    // "Player" tag, and its pick-up component is switched off.
    for (const CrownProperties* crown : gathered) {
        EXPECT_EQ(crown->transform().parent(), &things->transform());
        EXPECT_TRUE(crown->gameObject().CompareTag("Player"));
        EXPECT_FALSE(crown->gameObject().GetComponent<PickableCrown>()->enabled());
    }
    engine::GameObject* crusher = Ahead("Crown Crusher", 6.0f);
    RunPast(crusher->transform().position().z + 1.0f);
    for (const CrownProperties* crown : gathered) EXPECT_EQ(Parts(*crown), "base");
    EXPECT_EQ(Parts(*carriedCrown), "base") << "the carried crown passes the gates too";
    const Strings cues = TakeCues();
    EXPECT_TRUE(Has(cues, "Pick3 1")) << "the press thuds: " << ::testing::PrintToString(cues);

    // A second crusher finds no ore: it neither presses nor changes the crowns.
    engine::GameObject* again = Ahead("Crown Crusher", 6.0f);
    RunPast(again->transform().position().z + 1.0f);
    // The cues of the first crusher were taken above, so a thud found here could only belong to
    // the second.
    EXPECT_FALSE(Has(TakeCues(), "Pick3 1"));
    // The flag is true while no press is running.
    EXPECT_TRUE(again->GetComponent<Crusher>()->flag);
    EXPECT_EQ(Parts(*gathered[0]), "base");
}

TEST_F(CrownLineTest, ABadGateGroansForEveryoneAndGivesTheBadPart) {
    const std::vector<CrownProperties*> gathered = GatherCrowns(1);
    gathered[0]->Crush();
    carriedCrown->Crush();
    // The two crowns were crushed by hand, since cloth does not go on over ore. Their cues are
    // thrown away so that the count below holds the gate's sounds alone.
    TakeCues();
    engine::GameObject* gate = Ahead("Bad Cloth Gate", 6.0f);
    RunPast(gate->transform().position().z + 1.0f);
    EXPECT_EQ(Parts(*gathered[0]), "base bad cloth");
    EXPECT_EQ(Parts(*carriedCrown), "base bad cloth");
    EXPECT_TRUE(crowns->IsMainCrownBad());
    // Her body, the carried crown and the gathered's crown each entered it.
    const Strings cues = TakeCues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "Curse2 1"), 3) << ::testing::PrintToString(cues);
}

// Plain functions: calls through member pointers here tripped the alignment check of the
// undefined-behaviour sanitizer (asan preset).
using Step = void (*)(CrownProperties&, bool);
// The gates are applied in order to the carried crown after its ore has been crushed. The expected
// parts are in the wording of Parts, and judgedBad is the expected answer of IsMainCrownBad.
struct PartCase {
    const char* name;
    std::vector<std::pair<Step, bool>> gates;  // operation, isBad
    const char* parts;
    bool judgedBad;
};
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class CrownPartTest : public CrownTest, public ::testing::WithParamInterface<PartCase> {
protected:
    void SetUp() override { OpenCrowns(); }
};

// A later gate of the same part replaces the earlier variant: cage, ball, good sign, then bad sign
// gives "base cage ball bad sign" and a bad verdict, with no trace of the good sign.
TEST_P(CrownPartTest, EachPartNeedsTheOneBelowAndTheLastGateOfAPartWins) {
    ASSERT_TRUE(carriedCrown->Crush());
    // Refused steps are not reported here; they show only as words absent from the resulting text.
    for (const auto& [gate, isBad] : GetParam().gates) gate(*carriedCrown, isBad);
    EXPECT_EQ(Parts(*carriedCrown), GetParam().parts);
    EXPECT_EQ(crowns->IsMainCrownBad(), GetParam().judgedBad);
}

// A lambda without captures converts to a plain function pointer at compile time, so these
// constants are ready when the case table is built during static initialisation.
constexpr Step kDesign = [](CrownProperties& c, bool bad) { c.CrownDesign(bad); };
constexpr Step kCloth = [](CrownProperties& c, bool bad) { c.Cloth(bad); };
constexpr Step kCage = [](CrownProperties& c, bool bad) { c.Cage(bad); };
constexpr Step kBall = [](CrownProperties& c, bool bad) { c.RoyalBall(bad); };
constexpr Step kSign = [](CrownProperties& c, bool bad) { c.Sign(bad); };

// Refusals carry on up the crown: in BallWithoutCage the ball finds no cage, so the bad sign then
// finds no ball, and the crown stays a bare base that is not judged bad. A bad variant still
// supports the next part, as BadCageStillHoldsABall shows. Bad design, cage and ball leave the
// verdict good; a bad sign turns it.
INSTANTIATE_TEST_SUITE_P(
    Crowns, CrownPartTest,
    ::testing::Values(
        PartCase{"SignWithoutBall", {{kSign, false}}, "base", false},
        PartCase{"BallWithoutCage", {{kBall, false}, {kSign, true}}, "base", false},
        PartCase{"FullGoodCrown", {{kDesign, false}, {kCloth, false}, {kCage, false}, {kBall, false}, {kSign, false}},
                 "base design cloth cage ball sign", false},
        PartCase{"BadClothThenGood", {{kCloth, true}, {kCloth, false}}, "base cloth", false},
        PartCase{"GoodSignThenBad", {{kCage, false}, {kBall, false}, {kSign, false}, {kSign, true}},
                 "base cage ball bad sign", true},
        PartCase{"OtherBadPartsAreNotJudged", {{kDesign, true}, {kCage, true}, {kBall, true}, {kCloth, false}},
                 "base bad design cloth bad cage bad ball", false},
        PartCase{"BadCageStillHoldsABall", {{kCage, true}, {kBall, false}, {kSign, false}}, "base bad cage ball sign",
                 false}),
    [](const auto& c) { return std::string(c.param.name); });

// Crush is left out on purpose. Design, cloth and cage each go straight on once the base is free,
// so the ore alone is what refuses them here.
TEST_F(CrownLineTest, NoPartGoesOnWhileTheOreIsOn) {
    carriedCrown->CrownDesign(false);
    carriedCrown->Cloth(true);
    carriedCrown->Cage(false);
    EXPECT_EQ(Parts(*carriedCrown), "ore");
}

TEST_F(CrownLineTest, ShineKeepsTheCrownsGoldUntilPaintedAndPaintDropsTheShine) {
    ASSERT_FALSE(carriedCrown->Objs.CrownRendrers.empty());
    // The colour is read from the shared material before any override exists, so it is the crown's
    // own gold and a fair reference for the first shine.
    const glm::vec4 gold = carriedCrown->Objs.CrownRendrers[0]->sharedMaterial().color;
    // Names and order are compared on each renderer, so a crown shined or painted on only some of
    // its meshes fails, and so does a leftover override.
    const auto overridesOfEveryRenderer = [&](const Strings& expected) {
        for (const engine::Ref<engine::MeshRenderer>& r : carriedCrown->Objs.CrownRendrers) {
            Strings names;
            for (const engine::MaterialOverride& o : r->overrides) names.push_back(o.name);
            EXPECT_EQ(names, expected) << r->gameObject().name();
        }
    };
    carriedCrown->Shine();
    overridesOfEveryRenderer({"_Color", "_Shininess", "_ReflectColor"});
    const engine::MaterialOverride& reflect = carriedCrown->Objs.CrownRendrers[0]->overrides[2];
    EXPECT_TRUE(Near(glm::vec4(reflect.value), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f))) << "a grey polish";
    EXPECT_TRUE(Near(glm::vec4(carriedCrown->Objs.CrownRendrers[0]->overrides[0].value), gold));

    const glm::vec4 pink{1.0f, 0.42f, 0.75f, 1.0f};
    // Painting replaces the whole override list instead of adding to it, so the two shine entries
    // disappear and the colour alone is left.
    crowns->RandomColor(&carriedCrown->gameObject());
    overridesOfEveryRenderer({"_Color"});
    EXPECT_TRUE(Near(carriedCrown->lastClr, pink)) << "a palette of one colour always gives it";
    // This second shine must start from the colour last painted, not from the material: _Color
    // stays pink where the first shine wrote gold.
    carriedCrown->Shine();
    EXPECT_TRUE(Near(glm::vec4(carriedCrown->Objs.CrownRendrers[0]->overrides[0].value), pink));
    EXPECT_GT(player->SlowTimer, 0.0f);
}

TEST_F(CrownLineTest, HerOwnBodyPassesAGateUnchangedAndTheGateStays) {
    carriedCrown->gameObject().SetActive(false);  // only her body goes through
    engine::GameObject* gate = Ahead("Cloth Gate", 4.0f);
    // With canDestroy set, a gate that changed a crown would hide itself, so a gate still active
    // afterwards shows that her body did not use it up.
    gate->GetComponent<PickableCrown>()->canDestroy = true;
    RunPast(gate->transform().position().z + 1.0f);
    EXPECT_TRUE(gate->activeSelf());
}

// A crown can be lost by a hurdle, which goes through the player, or by a direct KillMold call
// with its second argument false, as for the kill zone. Both must take the same crown; they differ
// in the sound.
struct LossCase {
    const char* name;
    bool byHurdle;
    const char* sound;  // the loss sound expected, or "" for a silent one
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class CrownLossTest : public CrownTest, public ::testing::WithParamInterface<LossCase> {
protected:
    void SetUp() override { OpenCrowns(); }
};

// The second crown gathered is the front one, so the first must be all that remains. It leaves the
// list at once, while the object itself stays active until it has shrunk.
TEST_P(CrownLossTest, TheFrontCrownShrinksAwayInAThirdOfASecond) {
    const std::vector<CrownProperties*> gathered = GatherCrowns(2);
    if (GetParam().byHurdle) {
        player->Hurdle(&gathered[1]->gameObject());
    } else {
        EXPECT_TRUE(crowns->KillMold(&gathered[1]->gameObject(), false));
    }
    EXPECT_EQ(Crowns(), std::vector<CrownProperties*>{gathered[0]});
    const Strings cues = TakeCues();
    // Both sides are yes-or-no answers, so the silent case fails if the sound is heard, just as
    // the hurdle case fails if it is missing.
    EXPECT_EQ(Has(cues, "Curse1 0.5"), std::string(GetParam().sound) == "Curse1 0.5") << ::testing::PrintToString(cues);
    EXPECT_TRUE(Has(cues, "vibrate 20"));
    // At 50 steps a second, 18 steps are 0.36 s, just over the third of a second that the
    // shrinking takes.
    tw.Step(18);
    EXPECT_FALSE(gathered[1]->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Crowns, CrownLossTest,
                         ::testing::Values(LossCase{"Hurdle", true, "Curse1 0.5"}, LossCase{"KillZone", false, ""}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(CrownLineTest, BrokenOreThrowsIronThatGoesWithinTwoToThreeSecondsExceptOnSmallDevices) {
    // 4 stands for a device with enough memory and 2 for a small one; the comparisons with 2 below
    // turn that into the expected result of each pass.
    for (const float ram : {4.0f, 2.0f}) {
        world().Module<RamCache>().RamSize = ram;
        CrownProperties* crown = PlaceCrown(body->transform().position().z + 30.0f);
        tw.Step();
        // The references are copied before the crush, so the pieces can still be followed
        // afterwards; a reference turns false once its object is destroyed.
        std::vector<engine::Ref<engine::GameObject>> iron = crown->Objs.brokenIronOre;
        ASSERT_FALSE(iron.empty());
        // Reset so that the value checked below comes from this crush and not from the previous
        // pass of the loop.
        player->SlowTimer = 0.0f;
        ASSERT_TRUE(crown->Crush());
        EXPECT_GT(player->SlowTimer, 0.4f) << "the slow-down comes on every device";
        for (const auto& piece : iron) EXPECT_EQ(piece->activeSelf(), ram > 2.0f) << "ram " << ram;
        // The two waits bracket the lifetime: at 1.9 s no piece may be gone yet, and at 3.1 s none
        // may be left. On the small device nothing was thrown, so pieces must still exist at the
        // end.
        Wait(1.9f);
        EXPECT_TRUE(std::all_of(iron.begin(), iron.end(), [](const auto& p) { return static_cast<bool>(p); }));
        Wait(1.2f);
        EXPECT_EQ(std::none_of(iron.begin(), iron.end(), [](const auto& p) { return static_cast<bool>(p); }), ram > 2.0f)
            << "ram " << ram;
    }
}

// What KillMold returns tells whether a crown was lost. Her body costs nothing while the line is
// empty but takes the front crown once there is one; the carried crown never costs any.
TEST_F(CrownLineTest, NothingIsLostFromAnEmptyLineOrByTheCarriedCrown) {
    EXPECT_FALSE(crowns->KillMold(body, true));
    GatherCrowns(1);
    EXPECT_FALSE(crowns->KillMold(&carriedCrown->gameObject(), true));
    EXPECT_EQ(Crowns().size(), 1u);
    EXPECT_TRUE(crowns->KillMold(body, true)) << "her body costs the front crown";
    // The object that was hit is not the one removed, so her body must not be detached or moved
    // under another parent by the loss.
    EXPECT_EQ(body->transform().parent(), nullptr) << "and stays where it is";
}

}  // namespace
}  // namespace game::testing
