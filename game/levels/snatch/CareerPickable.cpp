// Career items: marking, listening for the choice, picking; and their spawners.
#include "game/levels/snatch/CareerPickable.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/meter/IconHolder.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Marks career items good or bad when the career data raises its events, turns the player's touch
// into a meter change, and places item copies. One second after enabling, an item registers on the
// CareerData entries of its own type; the events then set isSelected and the look, and PickMe
// reads isSelected to choose the sign of the change. Disabling drops the registrations, and since
// a pick switches the item off, a pick ends the listening too. The spawner reads the same table to
// find what to copy under itself.
const glm::vec4 kGood{0.235f, 0.796f, 0.353f, 1.0f};
const glm::vec4 kBad{0.910f, 0.271f, 0.235f, 1.0f};

CareerData* Careers() {
    GameManager* manager = meter::Manager();
    return manager ? manager->careerData.get() : nullptr;
}

}  // namespace

void CareerPickable::Start() {
    // Width 0 keeps the outline unseen until ChangeOutline writes outlineVal.
    if (engine::Material* m = mat.get()) m->SetFloat("_FirstOutlineWidth", 0.0f);
}

void CareerPickable::OnEnable() {
    // A choice raised during this wait is missed, and isSelected keeps the value it had.
    Delay(kListenDelay, [this] { AssignDelegate(); });
}

void CareerPickable::OnDisable() { DismissDelegate(); }

void CareerPickable::Delay(float t, std::function<void()> action) {
    // A routine: it ends if the item is disabled first.
    StartRoutine(engine::Delay(std::move(action), t));
}

void CareerPickable::AssignDelegate() {
    // Dropping earlier registrations first keeps a repeated call from leaving doubles, which would
    // run OnSelected twice for one event.
    DismissDelegate();
    CareerData* careers = Careers();
    if (!careers) return;
    // Remembered so that the tokens are later given back to the object that issued them, whatever
    // Careers() returns by then.
    careers_ = careers;
    const engine::Ref<CareerPickable> self(this);
    for (std::size_t i = 0; i < careers->carrer.size(); ++i) {
        Carrer& entry = careers->carrer[i];
        if (entry.type != type) continue;
        // Several entries may share a type, and each match adds its own pair of tokens. The entry
        // is stored by index because a pointer into the vector would dangle if it reallocated.
        listening_.push_back({i, entry.OnSelect.AddListener([self] {
                                  if (self) self->OnSelected();
                              }),
                              entry.OnUnSelect.AddListener([self] {
                                  if (self) self->OnUnSelected();
                              })});
    }
}

void CareerPickable::DismissDelegate() {
    if (CareerData* careers = careers_.get()) {
        for (const Listening& l : listening_) {
            // The table may have shrunk since the item registered; an index past its end is
            // skipped.
            if (l.entry >= careers->carrer.size()) continue;
            careers->carrer[l.entry].OnSelect.RemoveListener(l.select);
            careers->carrer[l.entry].OnUnSelect.RemoveListener(l.unselect);
        }
    }
    listening_.clear();
    careers_.reset();
}

void CareerPickable::OnSelected() {
    if (IconHolder* icon = iconHolder.get()) {
        icon->gameObject().SetActive(true);
        // The type is set before Setup() runs, so the new value is in place by then.
        icon->iconType = IconType::Positive;
        icon->Setup();
    }
    // A second choice in the same level marks again; only one look at a time.
    SetShown(BadVisual, false);
    SetShown(GoodVisual, true);
    ChangeOutline(kGood);
    isSelected = true;
}

void CareerPickable::OnUnSelected() {
    if (IconHolder* icon = iconHolder.get()) {
        icon->gameObject().SetActive(true);
        icon->iconType = IconType::negative;
        icon->Setup();
    }
    SetShown(GoodVisual, false);
    SetShown(BadVisual, true);
    ChangeOutline(kBad);
    isSelected = false;
}

void CareerPickable::ChangeOutline(const glm::vec4& c) {
    engine::Material* m = mat.get();
    if (!m) return;
    // The width is written along with the colour because Start left it at 0, where no colour would
    // show.
    m->SetColor("_FirstOutlineColor", c);
    m->SetFloat("_FirstOutlineWidth", outlineVal);
}

void CareerPickable::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // PickMe switches the object off, but this call still runs on to the sound.
    PickMe();
    meter::PlaySound(SoundType::Pick2, 1.0f);
}

void CareerPickable::PickMe() {
    // An item that was never marked still has isSelected false and gives FillBar(-0.1f). Without
    // career data the meter stays put, yet the item disappears all the same.
    if (CareerData* careers = Careers()) careers->FillBar(isSelected ? kPickValue : -kPickValue);
    gameObject().SetActive(false);
}

void CareerPickable::Reflect(engine::TypeBuilder<CareerPickable>& t) {
    t.Field("type", &CareerPickable::type)
        .Field("mat", &CareerPickable::mat)
        .Field("outlineVal", &CareerPickable::outlineVal)
        .Field("iconHolder", &CareerPickable::iconHolder)
        .Field("GoodVisual", &CareerPickable::GoodVisual)
        .Field("BadVisual", &CareerPickable::BadVisual)
        .Field("isSelected", &CareerPickable::isSelected)
        .Method("OnSelected", &CareerPickable::OnSelected)
        .Method("OnUnSelected", &CareerPickable::OnUnSelected);
}

void CareerSpawner::Start() { Spawn(); }

void CareerSpawner::Destroy() {
    // Destroyed at once, so the old copy is gone before Spawn makes the next one.
    if (engine::GameObject* copy = spawned_.get()) engine::DestroyImmediate(copy);
    spawned_.reset();
}

void CareerSpawner::Spawn() {
    Destroy();
    GameManager::SetInstance();
    const CareerData* careers = Careers();
    if (!careers) return;
    // glm::quat takes w first, so this is the identity: no turn.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Carrer& entry : careers->carrer) {
        if (entry.type != type || !entry.Pickable) continue;
        spawned_ = engine::Instantiate(entry.Pickable->gameObject(), transform().position(), none, &transform());
    }
}

void CareerSpawner::Reflect(engine::TypeBuilder<CareerSpawner>& t) {
    t.Field("type", &CareerSpawner::type)
        .Method("Spawn", &CareerSpawner::Spawn)
        .Method("Destroy", &CareerSpawner::Destroy);
}

}  // namespace game
