// The careers, the choice and what of the chosen career the child shows.
#include "game/levels/snatch/CareerData.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/levels/snatch/CareerGate.h"
#include "game/levels/snatch/CareerPickable.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {


}  // namespace

const char* CareerName(CareerType type) {
    switch (type) {
        case CareerType::Football: return "Football";
        case CareerType::Astranout: return "Astranout";
        case CareerType::Police: return "Police";
        case CareerType::Teacher: return "Teacher";
    }
    // Reached only by a value outside the four enumerators, such as one cast from a number; the
    // result is then an empty string, not null.
    return "";
}

void Carrer::Reflect(engine::TypeBuilder<Carrer>& t) {
    t.Field("type", &Carrer::type)
        .Field("Pickable", &Carrer::Pickable)
        .Field("sprite", &Carrer::sprite)
        .Field("color", &Carrer::color)
        .Field("HeadItem", &Carrer::HeadItem)
        .Field("HandItem", &Carrer::HandItem)
        .Field("OnSelect", &Carrer::OnSelect)
        .Field("OnUnSelect", &Carrer::OnUnSelect);
}

Carrer CareerData::GetYouCareer(CareerType type) const {
    for (const Carrer& entry : carrer)
        if (entry.type == type) return entry;
    // The empty entry's type is Football, so a caller can't tell a miss by the type; its item
    // references are null.
    return Carrer{};
}

// If several entries share the type, each raises OnSelect and the last one ends up in
// selectedCareer. A type with no entry raises OnUnSelect on all of them and leaves the earlier
// choice in place.
void CareerData::SelectCareer(CareerType type) {
    // Indexing, not iterating: a listener may add to the list.
    for (std::size_t i = 0; i < carrer.size(); ++i) {
        if (carrer[i].type == type) {
            // Copied before the event, so a listener that reads selectedCareer already finds the
            // new career.
            selectedCareer = carrer[i];
            carrer[i].OnSelect.Invoke();
        } else {
            carrer[i].OnUnSelect.Invoke();
        }
    }
}

void CareerData::FillBar(float Val) {
    GameManager* manager = meter::Manager();
    BarHandlerBase* bar = manager ? manager->playerBar.get() : nullptr;
    if (!bar) return;
    bar->Updatebar(Val);
    // The bar is still easing here: at 0.45, a pick of +0.1 reads about 0.45 and shows nothing,
    // and the next call shows the head item.
    const float fill = bar->FillAmount();
    if (fill < kHeadFill) {
        DisableSelectedCareer();
        return;
    }
    engine::GameObject* head = selectedCareer.HeadItem.get();
    // The active check limits the puff and sound to the moment the item appears, not every later
    // pick.
    if (head && !head->activeSelf()) {
        head->SetActive(true);
        meter::Burst(ParticleType::Poof, head->transform().position());
        meter::PlaySound(SoundType::MomUpgrade, 1.0f);
    }
    // Once shown, the hand item stays while the fill is between 0.5 and 0.9; only a drop below 0.5
    // hides it, together with the head item.
    if (fill > kHandFill && selectedCareer.HandItem && !engine::ActiveSelf(selectedCareer.HandItem)) {
        selectedCareer.HandItem->SetActive(true);
        // The puff goes where the head item is, as with the head item itself.
        if (head) meter::Burst(ParticleType::Poof, head->transform().position());
    }
}

// The choice itself is kept, so FillBar can show the same items again when the meter recovers.
void CareerData::DisableSelectedCareer() {
    SetShown(selectedCareer.HeadItem, false);
    SetShown(selectedCareer.HandItem, false);
}

void CareerData::Reflect(engine::TypeBuilder<CareerData>& t) {
    t.Field("carrer", &CareerData::carrer)
        .Field("gate", &CareerData::gate)
        .Field("selectedCareer", &CareerData::selectedCareer)
        .Method("FillBar", &CareerData::FillBar)
        .Method("DisableSelectedCareer", &CareerData::DisableSelectedCareer);
}

}  // namespace game
