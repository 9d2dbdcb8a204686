// Building and taking a decor wall.
#include "game/levels/decor/DecoreWall.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/levels/decor/DecoreReference.h"
#include "game/levels/decor/Pickable_Decore.h"
#include "game/meter/MeterScene.h"

namespace game {

// Builds a wall from its two side records and turns the player's crossing into one pick. Start
// runs Setup, which clears any earlier build, then makes a panel per side and a trigger spanning
// both. On a hit, the player's x chooses the record that Collect passes to the catalogue. The
// random swap exchanges records, not panels, so it has to come before the panels are placed.
void DecoreSides::Reflect(engine::TypeBuilder<DecoreSides>& t) {
    t.Field("type", &DecoreSides::type)
        .Field("XValue", &DecoreSides::XValue)
        .Field("itemCondition", &DecoreSides::itemCondition)
        .Field("Obj", &DecoreSides::Obj);
}

void DecoreWall::Start() { Setup(); }

void DecoreWall::_Reset() {
    for (DecoreSides* side : {&LeftSide, &RightSide}) {
        // The panel goes with its whole object, whereas below only the collider is removed, since
        // it sits on the wall's own object. Empty references are skipped, so the first build
        // passes through here too.
        if (Pickable_Decore* panel = side->Obj.get()) engine::DestroyImmediate(&panel->gameObject());
        side->Obj.reset();
    }
    if (engine::BoxCollider* own = box_.get()) engine::DestroyImmediate(own);
    box_.reset();
    if (engine::Random::Range(0, 2) == 0) SwitchSide();
}

void DecoreWall::SwitchSide() { std::swap(LeftSide, RightSide); }

void DecoreWall::Setup() {
    _Reset();
    GameManager::SetInstance();
    BuildSide(RightSide, kSideOffset);
    engine::BoxCollider* own = gameObject().AddComponent<engine::BoxCollider>();
    own->SetTrigger(true);
    own->SetCenter({0.0f, 0.5f, 0.0f});
    // Centred on the wall, the box reaches 2.125 to each side, past the panel centres at 1.1.
    own->SetSize({4.25f, 1.0f, 0.15f});
    box_ = own;
    BuildSide(LeftSide, -kSideOffset);
}

void DecoreWall::BuildSide(DecoreSides& side, float x) {
    const GameManager* manager = meter::Manager();
    const DecoreReference* catalogue = manager ? manager->decoreRef.get() : nullptr;
    const Pickable_Decore* original = catalogue ? catalogue->DecorePickable.get() : nullptr;
    if (!original) {
        engine::Log::Error(engine::Concat("DecoreWall on '", gameObject().transform().path(),
                                          "' finds no DecorePickable in the level controller's decoreRef"));
        return;
    }
    // The offset is added along world x and does not turn with the wall. A wall at x 0 gets its
    // panels at 1.1 and -1.1, which agrees with the world x test in OnTriggerEnter.
    const glm::vec3 at = transform().position() + glm::vec3(x, 0.0f, 0.0f);
    engine::GameObject* copy = engine::Instantiate(original->gameObject(), at, transform().rotation(), &transform());
    Pickable_Decore* panel = copy->GetComponent<Pickable_Decore>();
    side.Obj = panel;
    if (!panel) return;
    // These have to be set before the panel's Setup, which picks its entry by type and condition.
    // With StandAlone cleared, the panel's Start returns at once and adds no trigger of its own.
    panel->type = side.type;
    panel->XValue = side.XValue;
    panel->condition = side.itemCondition;
    panel->StandAlone = false;
    panel->Setup();
}

void DecoreWall::Collect(DecoreSides& side) {
    const GameManager* manager = meter::Manager();
    if (DecoreReference* catalogue = manager ? manager->decoreRef.get() : nullptr) catalogue->Pickable(side);
    if (Pickable_Decore* panel = side.Obj.get()) panel->onPicked();
    // Switching the trigger off is what ends the wall's picks; OnTriggerEnter tests it before
    // calling here.
    if (engine::BoxCollider* own = box_.get()) own->SetEnabled(false);
}

void DecoreWall::OnTriggerEnter(engine::Collider& other) {
    engine::BoxCollider* own = box_.get();
    // Two colliders of hers may enter in one step: the wall gives one pick.
    if (!own || !own->enabled() || !other.gameObject().CompareTag("Player")) return;
    // The test is against world x 0, not the wall's position: 0.4 takes the right side, -0.1 the
    // left, and exactly 0 the right.
    Collect(other.gameObject().transform().position().x >= 0.0f ? RightSide : LeftSide);
}

void DecoreWall::Reflect(engine::TypeBuilder<DecoreWall>& t) {
    t.Field("LeftSide", &DecoreWall::LeftSide)
        .Field("RightSide", &DecoreWall::RightSide)
        .Method("Setup", &DecoreWall::Setup)
        .Method("_Reset", &DecoreWall::_Reset)
        .Method("SwitchSide", &DecoreWall::SwitchSide);
}

}  // namespace game
