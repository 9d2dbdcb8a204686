// Career levels from the shipped templates: the gate pair's set-up, its random sides and the
// choice by the player's side of the centre line; the marking of every career's items once a
// career is chosen; picks that move the meter; and the chosen career's head and hand items on
// the child as the meter rises and falls.
#include "engine/physics/Collider.h"
#include "game/meter/IconHolder.h"
#include "tests/game/levels/snatch/CareerFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using engine::testing::Near;

// Checks the career rules from gate to child: which career a gate offers, which gate a run
// selects, how items are marked, what a pick does to the meter and what the child then wears.
// Tests open the level first, then place content, and often wait 1.1 s because an item takes
// notice of a choice only after being enabled for a second. Some run the player through gates and
// items, while others call Choose or FillBar directly to look at one rule alone. Where sounds are
// counted after a choice or an earlier pick, the log is emptied beforehand.
std::string Label(const CareerGate& gate) { return gate.text ? gate.text->text : "(no label)"; }

TEST_F(CareerTest, EachGateShowsItsCareersNameIconAndTintAndTheGatesGoWhenAskedTo) {
    OpenCareer();
    CarrerGateHandler* pair = PlaceGates(CareerType::Police, CareerType::Astranout, {0.0f, 0.0f, 10.0f});
    ASSERT_TRUE(pair && pair->leftGate && pair->RightGate);
    const glm::vec3 centre = pair->transform().position();
    // The offsets are measured from the pair, so the gates stand 1.2 units to either side of it
    // wherever it is placed.
    EXPECT_TRUE(Near(pair->leftGate->transform().position(), centre + glm::vec3(-1.2f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(pair->RightGate->transform().position(), centre + glm::vec3(1.2f, 0.0f, 0.0f)));
    EXPECT_EQ(pair->leftGate->transform().parent(), &pair->transform());
    for (CareerGate* gate : {pair->leftGate.get(), pair->RightGate.get()}) {
        SCOPED_TRACE(CareerName(gate->career));
        EXPECT_EQ(Label(*gate), CareerName(gate->career));
        EXPECT_EQ(gate->c.type, gate->career);
        EXPECT_EQ(gate->Icon->sprite, Entry(gate->career).sprite);
        EXPECT_EQ(gate->Fade->color, Entry(gate->career).color);
    }
    EXPECT_NE(pair->leftGate->career, pair->RightGate->career);
    // The sides are random, so the test can't name the career on the left. Two different careers,
    // both drawn from the two offered, can only be the offered pair in one order or the other.
    for (CareerType offered : {CareerType::Police, CareerType::Astranout})
        EXPECT_TRUE(pair->leftGate->career == offered || pair->RightGate->career == offered) << CareerName(offered);

    const CareerType wasLeft = pair->leftGate->career;
    pair->SwitchSide();
    EXPECT_EQ(pair->RightGate->career, wasLeft);
    EXPECT_EQ(Label(*pair->RightGate), CareerName(wasLeft));
    EXPECT_EQ(pair->RightGate->Icon->sprite, Entry(wasLeft).sprite);

    // A counted-on raw pointer would dangle after the removal; the engine reference turns false
    // instead, which is what the next check reads.
    engine::Ref<CareerGate> left = pair->leftGate;
    pair->DestroyObj();
    EXPECT_FALSE(left) << "gone at once";
    EXPECT_FALSE(pair->RightGate);
    pair->DestroyObj();  // nothing left to remove
}

TEST_F(CareerTest, TheTwoCareersSwapSidesAboutHalfTheTime) {
    OpenCareer();
    CarrerGateHandler* pair = PlaceGates(CareerType::Football, CareerType::Teacher, {0.0f, 0.0f, 10.0f});
    ASSERT_TRUE(pair);
    int footballLeft = 0;
    // With 400 fair draws the expected count is 200 and the standard deviation 10. The limits of
    // 160 and 240 lie four deviations out, so chance alone very rarely fails the test, while a
    // fixed side gives 0 or 400 and does.
    constexpr int kBuilds = 400;
    for (int i = 0; i < kBuilds; ++i) {
        pair->Spawn_n_Setup();
        footballLeft += pair->leftGate->career == CareerType::Football ? 1 : 0;
        ASSERT_EQ(pair->transform().childCount(), 2u) << "a rebuild leaves one pair of gates";
    }
    EXPECT_GT(footballLeft, kBuilds * 4 / 10);
    EXPECT_LT(footballLeft, kBuilds * 6 / 10);
}

// The gate is chosen by her side of the track's centre line, not of the pair's own position.
struct SideCase {
    const char* name;
    // Her x in the world, not relative to the pair.
    float x;
    bool left;
};

class GateSideTest : public CareerTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(GateSideTest, TheGateOnHerSideOfTheCentreLineChoosesTheCareerOnce) {
    const SideCase& c = GetParam();
    OpenCareer();
    // Off centre: at x 0.6 she is left of the pair but right of the centre line.
    CarrerGateHandler* pair = PlaceGates(CareerType::Football, CareerType::Police, {1.0f, 0.0f, 6.0f});
    ASSERT_TRUE(pair);
    // Both gates and the career are noted before the run, because the sides are random and the
    // expected career is known only from the gate that ended up there.
    CareerGate* expected = c.left ? pair->leftGate.get() : pair->RightGate.get();
    CareerGate* other = c.left ? pair->RightGate.get() : pair->leftGate.get();
    const CareerType chosen = expected->career;
    Teleport({c.x, 0.0f, 4.0f});
    Run();
    ASSERT_TRUE(RunPast(7.0f));
    EXPECT_EQ(careers->selectedCareer.type, chosen);
    EXPECT_EQ(careers->selectedCareer.Pickable.get(), Entry(chosen).Pickable.get()) << "a copy of the entry";
    EXPECT_FALSE(expected->gameObject().activeSelf()) << "the gate she went through goes";
    EXPECT_TRUE(other->gameObject().activeSelf());
    // With the trigger off, a second pass through the pair can't choose again.
    EXPECT_FALSE(pair->trigger->enabled());

    // Back through the pair: the choice stands.
    careers->selectedCareer = Carrer{};
    Teleport({c.x, 0.0f, 4.0f});
    ASSERT_TRUE(RunPast(7.0f));
    // The selection was emptied before this second pass. Had it been left as it was, choosing the
    // same career again would look just like no choice at all.
    EXPECT_FALSE(careers->selectedCareer.Pickable);
}

INSTANTIATE_TEST_SUITE_P(Sides, GateSideTest,
                         ::testing::Values(SideCase{"JustLeftOfCentre", -0.01f, true}, SideCase{"OnTheCentreLine", 0.0f, false},
                                           SideCase{"LeftOfThePairRightOfCentre", 0.6f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CareerTest, OnceACareerIsChosenItsItemsAreMarkedGoodAndEveryOtherCareersBad) {
    OpenCareer();
    CareerPickable* football = PlaceItem(CareerType::Football, {-1.5f, 0.0f, 20.0f});
    CareerPickable* rocket = PlaceItem(CareerType::Astranout, {1.5f, 0.0f, 20.0f});
    CareerPickable* book = PlaceItem(CareerType::Teacher, {0.0f, 0.0f, 24.0f});
    ASSERT_TRUE(football && rocket && book);
    // Just over the second an item needs before it listens for the choice.
    Wait(1.1f);
    for (CareerPickable* item : {football, rocket, book}) {
        SCOPED_TRACE(item->gameObject().name());
        EXPECT_EQ(item->mat->GetFloat("_FirstOutlineWidth"), 0.0f) << "unmarked";
        EXPECT_FALSE(Shown(item->GoodVisual) || Shown(item->BadVisual));
        EXPECT_FALSE(item->iconHolder->gameObject().activeSelf());
        EXPECT_FALSE(item->isSelected);
    }
    Choose(CareerType::Astranout);
    // No step lies between the choice and these checks: the marking has to happen within the call
    // itself.
    EXPECT_TRUE(rocket->isSelected);
    EXPECT_TRUE(Shown(rocket->GoodVisual));
    EXPECT_FALSE(Shown(rocket->BadVisual));
    EXPECT_TRUE(rocket->iconHolder->gameObject().activeSelf());
    EXPECT_EQ(rocket->iconHolder->iconType, IconType::Positive);
    EXPECT_EQ(rocket->iconHolder->spriteRenderer->sprite, "arrow_up");
    EXPECT_FLOAT_EQ(rocket->mat->GetFloat("_FirstOutlineWidth"), rocket->outlineVal);
    const glm::vec4 green = rocket->mat->GetColor("_FirstOutlineColor");
    // Only the stronger channel is compared, so the shade can be tuned without touching the test.
    EXPECT_GT(green.y, green.x);
    for (CareerPickable* item : {football, book}) {
        SCOPED_TRACE(item->gameObject().name());
        EXPECT_FALSE(item->isSelected);
        EXPECT_TRUE(Shown(item->BadVisual));
        EXPECT_FALSE(Shown(item->GoodVisual));
        EXPECT_EQ(item->iconHolder->iconType, IconType::negative);
        EXPECT_EQ(item->iconHolder->spriteRenderer->sprite, "arrow_down");
        const glm::vec4 red = item->mat->GetColor("_FirstOutlineColor");
        EXPECT_GT(red.x, red.y);
        EXPECT_FLOAT_EQ(item->mat->GetFloat("_FirstOutlineWidth"), item->outlineVal);
    }

    // A second choice marks again, one look at a time.
    Choose(CareerType::Football);
    // Both looks are checked on both items, since turning on the new look without turning off the
    // old one would show two at once.
    EXPECT_TRUE(football->isSelected && Shown(football->GoodVisual) && !Shown(football->BadVisual));
    EXPECT_TRUE(!rocket->isSelected && Shown(rocket->BadVisual) && !Shown(rocket->GoodVisual));
}

TEST_F(CareerTest, AnItemEnabledLessThanASecondBeforeTheChoiceStaysUnmarkedAndCountsAsBad) {
    OpenCareer(0.6f);
    CareerPickable* item = PlaceItem(CareerType::Police, {0.0f, 0.0f, 12.0f});
    ASSERT_TRUE(item);
    // Together with the frame PlaceItem steps, this still falls short of the second, so the choice
    // is made before the item listens.
    Wait(0.9f);
    Choose(CareerType::Police);
    EXPECT_FALSE(item->isSelected);
    EXPECT_FALSE(Shown(item->GoodVisual));
    EXPECT_EQ(item->mat->GetFloat("_FirstOutlineWidth"), 0.0f);
    Pick(*item);
    // The item is of the chosen career, yet it missed the choice and counts as bad: 0.6 - 0.1 =
    // 0.5.
    EXPECT_NEAR(Fill(), 0.5f, 1e-4f);

    // Hidden and shown again, it listens a second after it is back, and only once.
    CareerPickable* later = PlaceItem(CareerType::Police, {0.0f, 0.0f, 40.0f});
    // Long enough for the item to be listening, so that the hiding which follows has a listener to
    // remove.
    Wait(1.1f);
    later->gameObject().SetActive(false);
    later->gameObject().SetActive(true);
    Choose(CareerType::Teacher);
    EXPECT_FALSE(Shown(later->BadVisual)) << "not listening while the second has not passed again";
    Wait(1.1f);
    // Counted once the new second has passed. Hiding the item must then lower the count by exactly
    // one.
    const std::size_t listeners = Entry(CareerType::Police).OnSelect.listenerCount();
    later->gameObject().SetActive(false);
    EXPECT_EQ(Entry(CareerType::Police).OnSelect.listenerCount(), listeners - 1) << "disabled: it stops listening";
}

struct PickCase {
    const char* name;
    // Ignored when `chooses` is false. The last row still names the item's own career, to show
    // that the item is bad until the choice is really made.
    CareerType chosen;
    bool chooses;  // false: no gate hit yet
    // Signed change of the fill: from 0.3 the meter ends at 0.4 or 0.2.
    float change;
};

class PickTest : public CareerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, APickMovesTheMeterByATenthAndTheItemGoes) {
    const PickCase& c = GetParam();
    OpenCareer(0.3f);
    CareerPickable* item = PlaceItem(CareerType::Football, {0.0f, 0.0f, 10.0f});
    ASSERT_TRUE(item);
    Wait(1.1f);
    if (c.chooses) Choose(c.chosen);
    // Clears what the choice may have played, leaving the pick as the source of the sound counted
    // below.
    TakeAudioEvents();
    Pick(*item);
    EXPECT_NEAR(Fill(), 0.3f + c.change, 1e-4f);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(CountOf(Sounds(), "Pick2@1.0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Picks, PickTest,
                         ::testing::Values(PickCase{"OfTheChosenCareer", CareerType::Football, true, 0.1f},
                                           PickCase{"OfAnotherCareer", CareerType::Teacher, true, -0.1f},
                                           PickCase{"BeforeAnyChoice", CareerType::Football, false, -0.1f}),
                         [](const auto& param) { return std::string(param.param.name); });

// What of the chosen career the child shows after a pick, by the fill read at that pick.
struct WearCase {
    const char* name;
    // The fill before FillBar adds its change, which is the value that decides what is worn.
    float fill;
    bool headBefore, handBefore;
    bool head, hand;
    // Compared only as none or some; the exact number is not checked.
    int puffs;
    // Expected only where the head item newly appears. A hand item that appears alone brings a
    // puff but no chime.
    bool chime;
};

class WearTest : public CareerTest, public ::testing::WithParamInterface<WearCase> {};

TEST_P(WearTest, TheChildWearsTheHeadItemFromHalfAndHoldsTheHandItemAboveNineTenths) {
    const WearCase& c = GetParam();
    OpenCareer(c.fill);
    Choose(CareerType::Teacher);
    const Carrer& teacher = Entry(CareerType::Teacher);
    // Set after the choice, so that the row's starting state holds whatever choosing did to the
    // items.
    teacher.HeadItem->SetActive(c.headBefore);
    teacher.HandItem->SetActive(c.handBefore);
    TakeAudioEvents();
    const std::size_t effectsBefore = Effects().size();
    // The items follow the fill as it was before this 0.1 is added. The row at 0.45 therefore
    // shows nothing, although the change would carry the meter to 0.55.
    careers->FillBar(0.1f);
    EXPECT_EQ(Shown(teacher.HeadItem), c.head);
    EXPECT_EQ(Shown(teacher.HandItem), c.hand);
    EXPECT_EQ(CountOf(Sounds(), "Upgrade@1.0"), c.chime ? 1 : 0);
    int puffs = 0;
    // Only poofs within 0.01 of the head item count. That place also serves the row where just the
    // hand item appears, so its puff is expected at the head too.
    for (const Effect& e : Effects())
        if (e.type == ParticleType::Poof && Near(e.position, teacher.HeadItem->transform().position(), 0.01f)) ++puffs;
    EXPECT_EQ(puffs > 0, c.puffs > 0) << Effects().size() - effectsBefore << " effects";
    for (CareerType other : {CareerType::Football, CareerType::Astranout, CareerType::Police}) {
        EXPECT_FALSE(Shown(Entry(other).HeadItem)) << CareerName(other);
        EXPECT_FALSE(Shown(Entry(other).HandItem)) << CareerName(other);
    }
}

// The rows at exactly 0.5 and 0.9 pin the two limits: half is enough for the head item, while nine
// tenths is not yet enough for the hand item.
INSTANTIATE_TEST_SUITE_P(
    Fills, WearTest,
    ::testing::Values(WearCase{"BelowHalfShowsNothing", 0.45f, false, false, false, false, 0, false},
                      WearCase{"FromHalfTheHeadItemWithAPuffAndAChime", 0.55f, false, false, true, false, 1, true},
                      WearCase{"ExactlyHalf", 0.5f, false, false, true, false, 1, true},
                      WearCase{"NineTenthsIsNotEnoughForTheHandItem", 0.9f, true, false, true, false, 0, false},
                      WearCase{"AboveNineTenthsTheHandItemTooWithoutAChime", 0.91f, true, false, true, true, 1, false},
                      WearCase{"BothAtOnceFromNothing", 0.95f, false, false, true, true, 1, true},
                      WearCase{"ShownItemsStayWithoutAnotherPuff", 0.95f, true, true, true, true, 0, false},
                      WearCase{"BelowHalfHidesWhatWasShown", 0.4f, true, true, false, false, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CareerTest, APicksOwnChangeCountsFromTheNextPickOn) {
    OpenCareer(0.45f);
    CareerPickable* first = PlaceItem(CareerType::Football, {0.0f, 0.0f, 10.0f});
    CareerPickable* second = PlaceItem(CareerType::Football, {0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(first && second);
    // Both items have to be listening before the choice, or the picks would lower the meter
    // instead of raising it.
    Wait(1.1f);
    Choose(CareerType::Football);
    const Carrer& football = Entry(CareerType::Football);
    Pick(*first);
    EXPECT_NEAR(Fill(), 0.55f, 1e-4f);
    EXPECT_FALSE(Shown(football.HeadItem)) << "this pick read 0.45";
    TakeAudioEvents();
    Pick(*second);
    EXPECT_TRUE(Shown(football.HeadItem)) << "the next pick read 0.55";
    // The second pick read 0.55, well short of the nine tenths the hand item needs.
    EXPECT_FALSE(Shown(football.HandItem));
    EXPECT_EQ(CountOf(Sounds(), "Upgrade@1.0"), 1);
    ASSERT_NE(football.HeadItem->transform().parent(), nullptr);
    EXPECT_TRUE(football.HeadItem->transform().IsChildOf(child->transform())) << "worn by the child";
}

TEST_F(CareerTest, ACareerMissingFromTheTableIsEmptyAndHidingTheChosenItemsIsAvailable) {
    OpenCareer(0.95f);
    // Erasing shifts Teacher from index 3 to 2. From here on Entry() would read the wrong place,
    // as it indexes by type, so the test looks careers up by GetYouCareer or by the new index.
    careers->carrer.erase(careers->carrer.begin() + 2);  // no Police
    const Carrer none = careers->GetYouCareer(CareerType::Police);
    EXPECT_FALSE(none.Pickable);
    EXPECT_FALSE(none.HeadItem);
    EXPECT_TRUE(none.sprite.empty());
    careers->FillBar(0.0f);  // nothing chosen: nothing to show, no crash
    EXPECT_EQ(CountOf(Sounds(), "Upgrade@1.0"), 0);

    careers->SelectCareer(CareerType::Teacher);
    // A change of zero leaves the meter at 0.95 and only refreshes what is shown, which at that
    // fill is both items.
    careers->FillBar(0.0f);
    const Carrer& teacher = careers->carrer[2];
    ASSERT_EQ(teacher.type, CareerType::Teacher);
    EXPECT_TRUE(Shown(teacher.HeadItem) && Shown(teacher.HandItem));
    careers->DisableSelectedCareer();
    EXPECT_FALSE(Shown(teacher.HeadItem) || Shown(teacher.HandItem));
}

TEST_F(CareerTest, ASpawnerPlacesOneCopyOfItsCareersItemUnderItself) {
    OpenCareer();
    CareerPickable* item = PlaceItem(CareerType::Astranout, {1.5f, 0.0f, 30.0f});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, CareerType::Astranout);
    EXPECT_TRUE(Near(item->transform().position(), {1.5f, 0.0f, 30.0f}));
    // The spawner is reached through the item's parent, which also proves that the copy was placed
    // under it.
    auto* spawner = item->transform().parent()->gameObject().GetComponent<CareerSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    EXPECT_EQ(spawner->transform().childCount(), 1u) << "spawning again leaves one copy";
    // The table has entries for types 0 to 3, so type 7 finds none and the spawner makes no copy.
    EXPECT_EQ(PlaceItem(static_cast<CareerType>(7), {0.0f, 0.0f, 30.0f}), nullptr) << "no entry, no item";
}

}  // namespace
}  // namespace game::testing
