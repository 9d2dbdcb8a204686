// The item table and what table pickables do.
#include "game/meter/PickableData.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/meter/MeterScene.h"
#include "game/meter/Pickable.h"

namespace game {

void ObjData::Reflect(engine::TypeBuilder<ObjData>& t) {
    t.Field("Template", &ObjData::Template)
        .Field("Value", &ObjData::Value)
        .Field("item", &ObjData::item)
        .Field("type", &ObjData::type);
}

// The member ends in an underscore because template is a C++ keyword; the reflected name has none.
void PropData::Reflect(engine::TypeBuilder<PropData>& t) {
    t.Field("prop", &PropData::prop).Field("template", &PropData::template_);
}

void RampRewardData::Reflect(engine::TypeBuilder<RampRewardData>& t) {
    t.Field("reward", &RampRewardData::reward).Field("template", &RampRewardData::template_);
}

// The result points into toyData, so it holds only until that list is changed.
const ObjData* PickableData::Find(PickableItems item) const {
    for (const ObjData& row : toyData)
        if (row.item == item) return &row;
    return nullptr;
}

// Relies on Pickable::Start having hidden both variants, since the other one is not switched off
// here.
void PickableData::SetupPickable(Pickable& obj) const {
    const ObjData* row = Find(obj.item);
    if (!row) return;
    SetShown(row->type == ItemType::Bad ? obj.BadVisual : obj.GoodVisual, true);
}

// An item without a row stays in place and leaves the bar alone. A Bad row worth -2 hides the
// object, moves the bar by -2 and buzzes. In a baby-raise level a value of 0 or more gets no sound
// from here, whatever the row's type.
void PickableData::OnPickableCollide(Pickable& obj) const {
    const ObjData* row = Find(obj.item);
    if (!row) return;
    obj.gameObject().SetActive(false);
    meter::MoveBar(row->Value);
    meter::AnswerPick(row->type, row->Value);
}

void PickableData::Reflect(engine::TypeBuilder<PickableData>& t) {
    t.Field("toyData", &PickableData::toyData)
        .Field("propData", &PickableData::propData)
        .Field("rewardData", &PickableData::rewardData);
}

}  // namespace game
