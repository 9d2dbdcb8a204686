// The bride scene under test.
#include "tests/game/levels/makeover/BrideFixture.h"

#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace game::testing {
namespace {

// Opens a scene, looks up the bride, the catalogue and the meter in it, and gives the tests short
// ways to move her, place items and read what she wears. Open has to run first, because it fills
// the pointers that the other helpers use without a check. Stored and Store are the exception:
// they go straight to the platform's store, so a test can prepare a save before the scene opens.
// With this step, 50 frames make one second.
constexpr float kStep = 0.02f;

}  // namespace

// The enum's value is the index into the names, so their order has to follow it. A value outside 0
// to 4 gives "Outside", which lets PlaceItem name a spawner even for a group that does not exist.
const char* GroupName(BrideMakeOverType group) {
    static const char* const kNames[] = {"Skirt", "Hairs", "UpperBody", "Shoes", "Crown"};
    const int at = static_cast<int>(group);
    return at >= 0 && at < 5 ? kNames[at] : "Outside";
}

BrideTest::BrideTest() : ShippedProjectTest(kStep) {}

void BrideTest::Open(const std::string& scene) {
    ASSERT_TRUE(tw.OpenScene(scene, 3));
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->CurrentLevel());
    // Held by reference, so that the loop below sees obj change as the track loads. It waits at
    // most 30 frames, 0.6 s.
    const LevelProperty& level = *GameManager::Instance->CurrentLevel();
    for (int i = 0; i < 30 && !level.obj; ++i) tw.Step();
    tw.Step(2);  // the content's spawners run
    ASSERT_TRUE(level.obj) << "the level's track loads";
    engine::GameObject* tables = engine::GameObject::Find("Bride Tables");
    ASSERT_NE(tables, nullptr);
    catalogue = tables->GetComponent<BrideMakeOverData>();
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    bride = player->GetComponent<PlayerMovement>();
    ASSERT_TRUE(bride && bride->PrincessAnim);
    anim = bride->PrincessAnim.get();
    // The dress holder sits on the animated figure, not on the "Player" object that moves along
    // the lane.
    dress = anim->gameObject().GetComponent<DressHolder>();
    bar = dynamic_cast<BarHandler*>(GameManager::Instance->playerBar.get());
    ASSERT_TRUE(catalogue && dress && bar);
    ASSERT_EQ(catalogue->Dress(), dress) << "the catalogue dresses the bride's own holder";
    // Drops the cues collected while the scene opened, so that a test's first TakeCues returns
    // just what happened after Open.
    TakeCues();
}

PickableHandlerBride* BrideTest::PlaceItem(BrideMakeOverType group, int index, float z) {
    const std::string name = std::string("Test ") + GroupName(group) + " " + std::to_string(index);
    return PlaceSpawner<PickableHandlerBride>(tw, name, group, index, z);
}

void BrideTest::RunPast(float z) { testing::RunPast(tw, *bride, z); }

void BrideTest::PlaceAt(float z) { testing::PlaceAt(*bride, z); }

const DressHolder::Pieces& BrideTest::Pieces(BrideMakeOverType group) const {
    switch (group) {
        case BrideMakeOverType::Skirt: return dress->Skirt;
        case BrideMakeOverType::Hairs: return dress->Hairs;
        case BrideMakeOverType::UpperBody: return dress->UpperBody;
        case BrideMakeOverType::Shoes: return dress->Shoes;
        case BrideMakeOverType::Crown: return dress->Crowns;
    }
    // Reached just for a group that is none of the five cases; a reference has to be returned even
    // then.
    return dress->Skirt;
}

std::vector<int> BrideTest::Shown(BrideMakeOverType group) const {
    std::vector<int> shown;
    const DressHolder::Pieces& pieces = Pieces(group);
    // Looks at each piece's own flag, not at its parents: a piece under a hidden parent still
    // counts as shown here.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] && pieces[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

void BrideTest::WearEverywhere(int index) {
    for (BrideMakeOverType group : kGroups) {
        const DressHolder::Pieces& pieces = Pieces(group);
        // Switches the pieces directly, with no item involved. An index that the group lacks hides
        // the whole group.
        for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i]->SetActive(static_cast<int>(i) == index);
    }
}

void BrideTest::SetFill(float fill) { bar->FillImg->SetFillAmount(fill); }

Strings BrideTest::TakeCues() { return TakeCueLines(); }

glm::vec3 BrideTest::PoofAt() const { return LastPoofAt(); }

// A key that was never written reads as 0, the same as a stored 0.
int BrideTest::Stored(const char* key) { return engine::Platform::Store().GetInt(key, 0); }

void BrideTest::Store(const char* key, int value) { engine::Platform::Store().SetInt(key, value); }

}  // namespace game::testing
