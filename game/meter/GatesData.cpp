// The gate tables' data.
#include "game/meter/GatesData.h"

#include "engine/data/Reflection.h"
#include "game/meter/Gate.h"

namespace game {

// Registers the gate tables under their field names, with the fields common to both kinds of row
// listed once here and inherited by the two row types.
void GateMainData::Reflect(engine::TypeBuilder<GateMainData>& t) {
    t.Field("isEnvironmentIcon", &GateMainData::isEnvironmentIcon)
        .Field("Icon", &GateMainData::Icon)
        .Field("environmentIcon", &GateMainData::environmentIcon)
        .Field("Text", &GateMainData::Text)
        .Field("type", &GateMainData::type)
        .Field("value", &GateMainData::value)
        .Field("OnTrigger", &GateMainData::OnTrigger);
}

void GateDataHolder::Reflect(engine::TypeBuilder<GateDataHolder>& t) {
    // Adds the key that tells which offer the row describes.
    t.Inherit<GateMainData>().Field("pickable", &GateDataHolder::pickable);
}

void GateDecorData::Reflect(engine::TypeBuilder<GateDecorData>& t) {
    // Only decor rows carry a placement for the 3D icon; ordinary rows have neither offset nor
    // scale.
    t.Inherit<GateMainData>()
        .Field("pickable", &GateDecorData::pickable)
        .Field("offset", &GateDecorData::offset)
        .Field("scaleFactor", &GateDecorData::scaleFactor);
}

void GatesData::Reflect(engine::TypeBuilder<GatesData>& t) {
    // The two lists stay separate because their rows differ in type and key.
    t.Field("data", &GatesData::data)
        .Field("decoreData", &GatesData::decoreData)
        .Field("GoodArrow", &GatesData::GoodArrow)
        .Field("BadArrow", &GatesData::BadArrow)
        .Field("GoodColor", &GatesData::GoodColor)
        .Field("BadColor", &GatesData::BadColor)
        .Field("gate", &GatesData::gate);
}

}  // namespace game
