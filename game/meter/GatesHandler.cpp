// Building, filling, swapping and taking a choice pair.
#include "game/meter/GatesHandler.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/meter/Gate.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Builds two doors from the level controller's gate table, fills them from the rows whose keys
// match, and passes the player's touch on to one of them. Start leads to Spawn_n_Setup, which
// clears old doors, builds new ones and hands over to FillOrdinary or FillDecor. Rows are applied
// first, then Setup runs on both doors, and an ordinary pair may then go through SwitchSide, which
// runs Setup again. The door references are shared by these steps and may be empty, hence the null
// checks.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

const GatesData* Table() {
    const GameManager* manager = meter::Manager();
    return manager ? manager->gatesData.get() : nullptr;
}

// A later matching row replaces the earlier one's 3D icon too.
void DropIcon(Gate& door) {
    if (engine::GameObject* icon = door.Tempenvironment.get()) engine::DestroyImmediate(icon);
    door.Tempenvironment.reset();
}

// The old 3D icon goes first, and the flat sprite is emptied so that the door does not show both.
// SwitchSide later finds the new icon through Tempenvironment.
engine::GameObject* PlaceIcon(Gate& door, const engine::GameObject& original, const glm::vec3& at, const glm::quat& rotation) {
    DropIcon(door);
    engine::GameObject* icon = engine::Instantiate(original, at, rotation, &door.transform());
    door.Tempenvironment = icon;
    if (engine::SpriteRenderer* flat = door._img.get()) flat->sprite.clear();
    return icon;
}

void FillDoor(Gate* door, const GateDataHolder& row) {
    if (!door) return;
    door->Fill(row);
    // A flagged row with an object gets a 3D icon, a flagged row without one shows no icon, and an
    // unflagged row uses the flat sprite.
    if (row.isEnvironmentIcon && row.environmentIcon) {
        PlaceIcon(*door, *row.environmentIcon, door->transform().position(), kNoRotation);
    } else if (row.isEnvironmentIcon) {
        DropIcon(*door);
        if (engine::SpriteRenderer* flat = door->_img.get()) flat->sprite.clear();
    } else if (engine::SpriteRenderer* flat = door->_img.get()) {
        flat->sprite = row.Icon;
    }
}

void FillDecorDoor(Gate* door, const GateDecorData& row) {
    if (!door) return;
    door->Fill(row);
    if (row.isEnvironmentIcon && row.environmentIcon) {
        const engine::GameObject& original = *row.environmentIcon;
        // Unlike an ordinary icon, a decor icon keeps the original's rotation and is shifted by
        // the row's offset, added to the door's position without turning it with the door.
        engine::GameObject* icon =
            PlaceIcon(*door, original, door->transform().position() + row.offset, original.transform().rotation());
        // Multiplies the copy's own scale: 2 with a factor of 0.5 ends at 1.
        icon->transform().SetLocalScale(icon->transform().localScale() * row.scaleFactor);
    } else if (engine::SpriteRenderer* flat = door->_img.get()) {
        flat->sprite = row.isEnvironmentIcon ? std::string() : row.Icon;
    }
}

}  // namespace

void GatesHandler::Start() {
    if (!trigger) trigger = gameObject().GetComponent<engine::Collider>();
    Spawn_n_Setup();
}

void GatesHandler::DestroyObj() {
    if (Gate* door = leftGate.get()) engine::DestroyImmediate(&door->gameObject());
    if (Gate* door = RightGate.get()) engine::DestroyImmediate(&door->gameObject());
    leftGate.reset();
    RightGate.reset();
}

Gate* GatesHandler::Build(const Gate& original, float x) {
    // The offset ignores the pair's rotation: a pair at x = 3 gets doors at 1.8 and 4.2.
    const glm::vec3 at = transform().position() + glm::vec3(x, 0.0f, 0.0f);
    engine::GameObject* copy = engine::Instantiate(original.gameObject(), at, kNoRotation, &transform());
    return copy->GetComponent<Gate>();
}

void GatesHandler::Spawn_n_Setup() {
    // Comes before the table check, so a repeated call does not pile up doors, and without a table
    // the pair ends with none.
    DestroyObj();
    const GatesData* table = Table();
    if (!table || !table->gate) return;
    leftGate = Build(*table->gate, -kDoorOffset);
    RightGate = Build(*table->gate, kDoorOffset);
    if (isForDecor)
        FillDecor(*table);
    else
        FillOrdinary(*table);
}

void GatesHandler::FillOrdinary(const GatesData& table) {
    // The loop does not stop at a match, so a later row with the same key is applied over the
    // earlier one. Equal keys on both sides fill both doors from the same row.
    for (const GateDataHolder& row : table.data) {
        if (row.pickable == leftGatePickable) FillDoor(leftGate.get(), row);
        if (row.pickable == RightGatePickable) FillDoor(RightGate.get(), row);
    }
    if (Gate* door = leftGate.get()) door->Setup();
    if (Gate* door = RightGate.get()) door->Setup();
    if (engine::Random::Range(0, 2) == 1) SwitchSide();
}

void GatesHandler::FillDecor(const GatesData& table) {
    for (const GateDecorData& row : table.decoreData) {
        if (row.pickable == leftGateDecor) FillDecorDoor(leftGate.get(), row);
        if (row.pickable == RightGateDecor) FillDecorDoor(RightGate.get(), row);
    }
    if (Gate* door = leftGate.get()) door->Setup();
    if (Gate* door = RightGate.get()) door->Setup();
    // Drawn like an ordinary pair's, so that the random sequence does not depend on the pair's kind.
    (void)engine::Random::Range(0, 2);
}

// Swaps contents, not doors: leftGate stays the door at -1.2, so OnTriggerEnter can still choose
// by position. The keys are not swapped either: after a swap a Party and Work pair has Work on the
// left while leftGatePickable is still Party.
void GatesHandler::SwitchSide() {
    if (isForDecor) return;
    Gate* left = leftGate.get();
    Gate* right = RightGate.get();
    if (!left || !right) return;
    if (left->text && right->text) std::swap(left->text->text, right->text->text);
    // Value, type and ontrigger move along with the text, or a door would act differently from
    // what it shows.
    std::swap(left->value, right->value);
    std::swap(left->type, right->type);
    std::swap(left->ontrigger, right->ontrigger);
    if (left->_img && right->_img) std::swap(left->_img->sprite, right->_img->sprite);
    engine::GameObject* leftIcon = left->Tempenvironment.get();
    engine::GameObject* rightIcon = right->Tempenvironment.get();
    std::swap(left->Tempenvironment, right->Tempenvironment);
    if (leftIcon && rightIcon) {
        // Kept aside because the next line overwrites it. The icons keep their parents; only the
        // references and positions change hands.
        const glm::vec3 at = leftIcon->transform().position();
        leftIcon->transform().SetPosition(rightIcon->transform().position());
        rightIcon->transform().SetPosition(at);
    }
    left->Setup();
    right->Setup();
}

void GatesHandler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const GameManager* manager = meter::Manager();
    const engine::GameObject& player = manager && manager->Player ? manager->Player->gameObject() : other.gameObject();
    // An x of -0.3 takes the left door, and exactly 0 takes the right one.
    Gate* taken = player.transform().position().x < 0.0f ? leftGate.get() : RightGate.get();
    if (taken) taken->OnPlayerHit();
    // Switched off even when the chosen door was missing, so a second entry cannot take the other
    // door.
    if (engine::Collider* own = trigger.get()) own->SetEnabled(false);
}

void GatesHandler::Reflect(engine::TypeBuilder<GatesHandler>& t) {
    t.Field("leftGate", &GatesHandler::leftGate)
        .Field("RightGate", &GatesHandler::RightGate)
        .Field("isForDecor", &GatesHandler::isForDecor)
        .Field("leftGatePickable", &GatesHandler::leftGatePickable)
        .Field("RightGatePickable", &GatesHandler::RightGatePickable)
        .Field("leftGateDecor", &GatesHandler::leftGateDecor)
        .Field("RightGateDecor", &GatesHandler::RightGateDecor)
        .Field("trigger", &GatesHandler::trigger)
        .Method("Spawn_n_Setup", &GatesHandler::Spawn_n_Setup)
        .Method("SwitchSide", &GatesHandler::SwitchSide)
        .Method("DestroyObj", &GatesHandler::DestroyObj);
}

}  // namespace game

