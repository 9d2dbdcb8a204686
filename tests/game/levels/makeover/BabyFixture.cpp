// The baby scene under test.
#include "tests/game/levels/makeover/BabyFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace game::testing {

// Drives the shipped scene for the baby tests. Open comes first: it fills the catalogue, mother,
// baby and bar pointers that the other methods use without a check. After that, items go in
// through spawners, the mother is run or moved along z, and the outcome is read back from the
// catalogue's outfit objects, the meter and the baby's animator.
const char* GroupName(BabyOutfitType group) {
    static const char* const kNames[] = {"Pyjamas", "Hairs", "TieBows", "Diapers", "Hats"};
    const int at = static_cast<int>(group);
    // The tests cast numbers such as 7 and 9 to the type, so the range is checked before the array
    // is indexed; both give "Outside".
    return at >= 0 && at < 5 ? kNames[at] : "Outside";
}

BabyTest::BabyTest() : ShippedProjectTest(0.02f) {}

void BabyTest::Open() {
    ASSERT_TRUE(tw.OpenScene("Baby Makeover", 3));
    // Polls for at most 30 frames, so a level that never loads ends in the assert below and not in
    // an endless wait.
    for (int i = 0; i < 30 && !engine::GameObject::Find("Baby Level 1"); ++i) tw.Step();
    tw.Step(2);  // the content's spawners run
    ASSERT_NE(engine::GameObject::Find("Baby Level 1"), nullptr) << "the level's track loads";
    engine::GameObject* tables = engine::GameObject::Find("Baby Tables");
    ASSERT_NE(tables, nullptr);
    catalogue = tables->GetComponent<BabyMakeOverData>();
    ASSERT_TRUE(catalogue && GameManager::Instance->babyMakeOverData.get() == catalogue)
        << "the level controller reaches the catalogue";
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    mother = player->GetComponent<PlayerMovement>();
    ASSERT_TRUE(mother && mother->BabyAnim);
    baby = mother->BabyAnim.get();
    bar = dynamic_cast<BarHandler*>(GameManager::Instance->playerBar.get());
    ASSERT_NE(bar, nullptr);
    // Throws away the cues gathered while the scene opened, so that a test's first reading starts
    // empty.
    TakeCueLines();
}

BabyOutfitSpawner* BabyTest::PlaceItem(BabyOutfitType group, int index, float z) {
    const std::string name = std::string("Test ") + GroupName(group) + " " + std::to_string(index);
    return PlaceSpawner<BabyOutfitSpawner>(tw, name, group, index, z);
}

void BabyTest::RunPast(float z) { testing::RunPast(tw, *mother, z); }

void BabyTest::PlaceAt(float z) { testing::PlaceAt(*mother, z); }

std::vector<int> BabyTest::Shown(BabyOutfitType group) const {
    std::vector<int> shown;
    const std::vector<BabyOutfitIndi>& entries = *catalogue->Group(group);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Outfit && entries[i].Outfit->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

void BabyTest::WearEverywhere(int index) {
    for (BabyOutfitType group : kOutfitGroups) {
        const std::vector<BabyOutfitIndi>& entries = *catalogue->Group(group);
        // Pieces at other places are hidden too, so each group ends with one piece shown, or none
        // if it has no such index.
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Outfit->SetActive(static_cast<int>(i) == index);
    }
}

void BabyTest::SetFill(float fill) { bar->FillImg->SetFillAmount(fill); }

bool BabyTest::BabyWent(const char* state) const { return baby->IsTriggerSet(state) || baby->IsInState(state); }

}  // namespace game::testing
