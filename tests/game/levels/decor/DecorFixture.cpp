// The decor scene under test.
#include "tests/game/levels/decor/DecorFixture.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/core/FixedTouchFieldBase.h"
#include "game/core/GameManager.h"
#include "game/services/ParticleManager.h"
#include "tests/support/GameCues.h"

namespace game::testing {
namespace {

// Frame counts and seconds convert at this length: ten steps are 0.2 s and 0.28 s is 14 frames.
// Tests that count frames, such as the rug's, depend on it.
constexpr float kStep = 0.02f;

}  // namespace

// Obj keeps its default here. A wall fills it on its first frame, and a test that calls Pickable
// directly sets it by hand.
DecoreSides Side(DecoreTypes type, ItemType condition, float value) {
    DecoreSides side;
    side.type = type;
    side.itemCondition = condition;
    side.XValue = value;
    return side;
}

DecorTest::DecorTest() : ShippedProjectTest(kStep) {}

// ASSERT macros need a void function, so the objects found are handed to the tests through members
// instead of a return value.
void DecorTest::Open() {
    ASSERT_TRUE(tw.OpenScene("Room Decor", 3));
    // The level arrives some frames after the scene opens, so this polls for at most 30 frames and
    // leaves the verdict to the assertion below.
    for (int i = 0; i < 30 && !engine::GameObject::Find("Decor Level 1"); ++i) tw.Step();
    tw.Step(2);  // the content's walls and panels run
    ASSERT_NE(engine::GameObject::Find("Decor Level 1"), nullptr) << "the level's track loads";
    engine::GameObject* tables = engine::GameObject::Find("Decor Tables");
    ASSERT_NE(tables, nullptr);
    catalogue = tables->GetComponent<DecoreReference>();
    pile = tables->GetComponent<RoomDecorManager>();
    engine::GameObject* end = engine::GameObject::Find("Room Ending");
    ASSERT_NE(end, nullptr);
    ending = end->GetComponent<RoomDecorEnding>();
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    mother = player->GetComponent<PlayerMovement>();
    ASSERT_TRUE(mother && mother->PrincessAnim);
    anim = mother->PrincessAnim.get();
    // The manager holds the bar under another type. A failed cast gives null, which the combined
    // assertion below catches.
    bar = dynamic_cast<BarHandler*>(GameManager::Instance->playerBar.get());
    finish = GameManager::Instance->FinishLine.get();
    ASSERT_TRUE(catalogue && pile && ending && bar && finish);
    // Drops the cues from loading, so a test's first TakeCues holds its own alone.
    TakeCues();
}

// The wall may swap its sides during its first frame, so the left argument can end up in
// RightSide. Tests that care read the wall's sides, not their own arguments.
DecoreWall* DecorTest::PlaceWall(float z, DecoreSides left, DecoreSides right) {
    engine::GameObject* original = world().Module<engine::Resources>().Load("Decor/Run/Wall");
    EXPECT_NE(original, nullptr);
    if (!original) return nullptr;
    // The sides are set before the wall first runs, as the level's data does.
    world().BeginConstruction();
    engine::GameObject* copy = engine::Instantiate(*original, {0.0f, 0.25f, z}, glm::quat(1, 0, 0, 0));
    DecoreWall* wall = copy->GetComponent<DecoreWall>();
    wall->LeftSide = left;
    wall->RightSide = right;
    world().EndConstruction();
    // The panels are made during this frame. Without it LeftSide.Obj and RightSide.Obj would not
    // be ready for the caller.
    tw.Step();
    return wall;
}

Pickable_Decore* DecorTest::PlacePanel(float x, float z, DecoreTypes type, ItemType condition) {
    engine::GameObject* original = world().Module<engine::Resources>().Load("Decor/Run/Panel");
    EXPECT_NE(original, nullptr);
    if (!original) return nullptr;
    // Kind and condition must be in place before the panel's first frame, because it draws its
    // catalogue entry from them.
    world().BeginConstruction();
    engine::GameObject* copy = engine::Instantiate(*original, {x, 0.25f, z}, glm::quat(1, 0, 0, 0));
    Pickable_Decore* panel = copy->GetComponent<Pickable_Decore>();
    panel->type = type;
    panel->condition = condition;
    world().EndConstruction();
    tw.Step();
    return panel;
}

// The 3000 frame limit is 60 s of play. Reaching it, or a stop, ends the loop without a failure,
// so callers check the outcome themselves.
void DecorTest::RunPast(float z) {
    if (mother->TempStop && !FixedTouchFieldBase::Flag) GameManager::Instance->startGame();
    for (int frame = 0; frame < 3000 && mother->transform().position().z <= z && !mother->TempStop; ++frame) tw.Step();
}

void DecorTest::PlaceAt(float x, float z) {
    const glm::vec3 at = mother->transform().position();
    mother->transform().SetPosition({x, at.y, z});
}

void DecorTest::MoveFinish(float z) {
    const glm::vec3 at = finish->transform().position();
    finish->transform().SetPosition({at.x, at.y, z});
}

void DecorTest::SetFill(float fill) { bar->FillImg->SetFillAmount(fill); }

Strings DecorTest::TakeCues() { return TakeCueLines(); }

// Counts direct children whose name matches exactly; deeper nodes are left out.
int DecorTest::CopiesUnderCatalogue(const std::string& templateName) const {
    int count = 0;
    for (const engine::Transform* child : catalogue->transform().children())
        count += child->gameObject().name() == templateName ? 1 : 0;
    return count;
}

// Gives the live record, so writes by a draw show through it. A missing kind records a failure and
// yields the first record, which needs a list that is not empty.
DecoreReference::Pickable_Obj& DecorTest::Record(DecoreTypes type) {
    for (DecoreReference::Pickable_Obj& record : catalogue->Pickable_Objs)
        if (record.type == type) return record;
    ADD_FAILURE() << "no record of kind " << DecoreTypeName(type);
    return catalogue->Pickable_Objs.front();
}

}  // namespace game::testing
