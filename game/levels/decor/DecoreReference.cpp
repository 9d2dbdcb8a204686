// The decor catalogue, its draws and the effects of a pick.
#include "game/levels/decor/DecoreReference.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "game/levels/decor/ChairModel.h"
#include "game/levels/decor/DecoreWall.h"
#include "game/levels/decor/Pickable_Decore.h"
#include "game/levels/decor/RugMovemnt.h"
#include "game/meter/MeterScene.h"
#include "game/runner/MultiEnv.h"

namespace game {
namespace {

// Draws decor entries for panels and turns a pick into scenery. Awake splits each record into a
// good and a bad pool and notes where each entry sits in Data; getObj draws from a pool and writes
// that place into the entry it returns. Pickable later takes the entry kept by the panel and runs
// the effect of its kind. Seats and side decorations share one routine that lays rows over time,
// while the other effects are made at once. Positions come from the level controller, and without
// a player z counts as 0.
float PlayerZ() {
    const GameManager* manager = meter::Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player ? player->transform().position().z : 0.0f;
}

// Without a finish line no row has anywhere to go.
std::optional<float> FinishZ() {
    const GameManager* manager = meter::Manager();
    const engine::GameObject* finish = manager ? manager->FinishLine.get() : nullptr;
    if (!finish) return std::nullopt;
    return finish->transform().position().z;
}

}  // namespace

void DecoreReference::Pickable_Obj::ObjData::Reflect(engine::TypeBuilder<ObjData>& t) {
    t.Field("Name", &ObjData::Name)
        .Field("icon", &ObjData::icon)
        .Field("ObjOnGate", &ObjData::ObjOnGate)
        .Field("EnvObj", &ObjData::EnvObj)
        .Field("condition", &ObjData::condition)
        .Field("XValue", &ObjData::XValue)
        .Field("DoorColor", &ObjData::DoorColor)
        .Field("index", &ObjData::index);
}

void DecoreReference::Pickable_Obj::Reflect(engine::TypeBuilder<Pickable_Obj>& t) {
    t.Field("type", &Pickable_Obj::type)
        .Field("Data", &Pickable_Obj::Data)
        .Field("GoodData", &Pickable_Obj::GoodData)
        .Field("BadData", &Pickable_Obj::BadData);
}

void DecoreReference::Awake() {
    for (Pickable_Obj& record : Pickable_Objs) {
        // The pools are reflected fields and could come filled from the scene, so they are emptied
        // first. Each pool and its list of places must stay the same length, because getObj uses
        // one random number for both.
        record.GoodData.clear();
        record.BadData.clear();
        record.goodAt_.clear();
        record.badAt_.clear();
        for (std::size_t j = 0; j < record.Data.size(); ++j) {
            // Whatever is not Bad counts as good. Data with Good, Bad, Good gives goodAt_ {0, 2}
            // and badAt_ {1}.
            const bool bad = record.Data[j].condition == ItemType::Bad;
            (bad ? record.BadData : record.GoodData).push_back(record.Data[j]);
            (bad ? record.badAt_ : record.goodAt_).push_back(static_cast<int>(j));
        }
    }
    const GameManager* manager = meter::Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    if (engine::Animator* mother = player ? player->PrincessAnim.get() : nullptr) {
        const bool good = manager->playerBar && manager->playerBar->FillAmount() >= 0.5f;
        // The run starts with the value that a panel's FillBar blends to after a pick: 0.2 with
        // the bar at least half full, else 0.4, also when there is no bar.
        mother->SetFloat("val", good ? 0.2f : 0.4f);
    }
}

// The first record of the kind decides, even when it has nothing to give; a later record of the
// same kind is not looked at.
std::optional<DecoreReference::ObjData> DecoreReference::getObj(DecoreTypes _type, ItemType condition) {
    for (Pickable_Obj& record : Pickable_Objs) {
        if (record.type != _type) continue;
        // The fallback goes one way: a bad request may get a good entry, but a good request on a
        // record with bad entries alone gets none.
        const bool bad = condition == ItemType::Bad && !record.BadData.empty();
        std::vector<ObjData>& pool = bad ? record.BadData : record.GoodData;
        const std::vector<int>& at = bad ? record.badAt_ : record.goodAt_;
        if (pool.empty()) return std::nullopt;
        const int r = engine::Random::Range(0, static_cast<int>(pool.size()));
        // The draw is a place in the pool and has to be turned into a place in Data, which the sky
        // uses as its index. With badAt_ {1, 3}, a draw of 1 gives 3.
        const int j = at[static_cast<std::size_t>(r)];
        ObjData& entry = record.Data[static_cast<std::size_t>(j)];
        entry.index = j;
        pool[static_cast<std::size_t>(r)].index = j;
        return entry;
    }
    return std::nullopt;
}

// Runs the scenery effect alone; the meter and the sound belong to the panel's onPicked. A side
// without a panel has no entry and does nothing.
void DecoreReference::Pickable(const DecoreSides& side) {
    const Pickable_Decore* panel = side.Obj.get();
    if (!panel) return;
    const ObjData& data = panel->data;
    switch (side.type) {
        case DecoreTypes::Chairs: Chairs(data); break;
        case DecoreTypes::Side_Decore: Side_Decore(data); break;
        case DecoreTypes::Rug: RUG(data); break;
        case DecoreTypes::Sky: Sky(data); break;
        case DecoreTypes::Weather: Weather(data); break;
        case DecoreTypes::Decore: break;  // the meter and the cue of the pick are all it does
        case DecoreTypes::FireWorks: Fireworks(data); break;
        case DecoreTypes::Special: Special(); break;
    }
}

// The routine takes its entry by value, since it goes on in later frames, when the referenced
// panel data may be gone.
void DecoreReference::Chairs(const ObjData& data) { StartRoutine(Chair(data)); }

void DecoreReference::Side_Decore(const ObjData& data) { StartRoutine(RoutineSide_Decore(data)); }

engine::Routine DecoreReference::Chair(ObjData data) {
    // With the player at z 10 and the finish at 55, seat rows go to 30, 40 and 50; 60 is past the
    // line and ends the routine.
    return Row(std::move(data), ChairTemplate, kChairAhead, kChairStep, kChairHeight, true);
}

engine::Routine DecoreReference::RoutineSide_Decore(ObjData data) {
    return Row(std::move(data), SideTemplate, kSideAhead, kSideStep, 0.0f, false);
}

// The rows grow from where she is at the pick up to the finish line, one every 0.2 s.
engine::Routine DecoreReference::Row(ObjData data, engine::Ref<ChairModel> original, float ahead, float step, float y,
                                     bool chairs) {
    // The start is read once, so the rows do not shift as the player runs on. The finish line is
    // looked up again for each row, and the routine ends if it disappears.
    float z = PlayerZ() + ahead;
    for (std::optional<float> finish = FinishZ(); finish && z < *finish; finish = FinishZ()) {
        const ChairModel* model = original.get();
        if (!model) co_return;
        engine::GameObject* copy = engine::Instantiate(model->gameObject(), &transform());
        // Set as a world position after parenting, so the catalogue's own place does not move the
        // row.
        copy->transform().SetPosition({0.0f, y, z});
        if (ChairModel* row = copy->GetComponent<ChairModel>()) {
            // Must come before SetUp, which does nothing without a Model.
            row->Model = data.EnvObj;
            row->SetUp();
        }
        (chairs ? TempChair : TempSide_Decore) = copy;
        co_await engine::Wait{kRowSeconds};
        // One step per wait makes seat rows advance about 50 units per second and side rows about
        // 25.
        z += step;
    }
}

void DecoreReference::RUG(const ObjData& data) {
    const RugMovemnt* original = RugTemplate.get();
    if (!original) return;
    engine::GameObject* copy = engine::Instantiate(original->gameObject(), &transform());
    const glm::vec3 at = copy->transform().position();
    // Only z follows the player; x and y stay as the copy has them.
    copy->transform().SetPosition({at.x, at.y, PlayerZ()});
    TempRug = copy;
    if (RugMovemnt* rug = copy->GetComponent<RugMovemnt>()) rug->StartWorking(data);
}

void DecoreReference::Sky(const ObjData& data) {
    // The original is needed for the first sky only. Later picks keep the copy and just switch it
    // to another index.
    if (!TempSky) {
        const MultiEnv* original = Env.get();
        if (!original) return;
        TempSky = engine::Instantiate(original->gameObject(), &transform());
    }
    if (MultiEnv* sky = TempSky->GetComponent<MultiEnv>()) sky->Set(data.index);
}

void DecoreReference::Weather(const ObjData& data) {
    const engine::GameObject* effect = data.EnvObj.get();
    if (!effect) return;
    engine::GameObject* parent = WeatherParent.get();
    // Nothing here removes the effect of an earlier pick; TempWeather refers to the latest one.
    TempWeather = engine::Instantiate(*effect, parent ? &parent->transform() : nullptr);
}

void DecoreReference::Fireworks(const ObjData& data) {
    // The first fireworks stay for good, and later picks of this kind leave them as they are.
    if (TempFireWorks) return;
    if (const engine::GameObject* effect = data.EnvObj.get()) TempFireWorks = engine::Instantiate(*effect, &transform());
}

// Uses the catalogue's three special entries, not the entry of the picked panel, and goes through
// the normal effects, so existing fireworks are kept and an existing sky is reused.
void DecoreReference::Special() {
    Weather(specialWeather);
    Fireworks(SpecialFireWorks);
    // This entry does not come from getObj, so its index is fixed here, whatever the scene holds.
    SpecialSky.index = 0;
    Sky(SpecialSky);
}

void DecoreReference::Reflect(engine::TypeBuilder<DecoreReference>& t) {
    t.Field("Pickable_Objs", &DecoreReference::Pickable_Objs)
        .Field("DecorePickable", &DecoreReference::DecorePickable)
        .Field("ChairTemplate", &DecoreReference::ChairTemplate)
        .Field("SideTemplate", &DecoreReference::SideTemplate)
        .Field("RugTemplate", &DecoreReference::RugTemplate)
        .Field("Env", &DecoreReference::Env)
        .Field("WeatherParent", &DecoreReference::WeatherParent)
        .Field("specialWeather", &DecoreReference::specialWeather)
        .Field("SpecialFireWorks", &DecoreReference::SpecialFireWorks)
        .Field("SpecialSky", &DecoreReference::SpecialSky)
        .Field("TempChair", &DecoreReference::TempChair)
        .Field("TempSide_Decore", &DecoreReference::TempSide_Decore)
        .Field("TempRug", &DecoreReference::TempRug)
        .Field("TempSky", &DecoreReference::TempSky)
        .Field("TempFireWorks", &DecoreReference::TempFireWorks)
        .Field("TempWeather", &DecoreReference::TempWeather)
        .Method("Special", &DecoreReference::Special);
}

}  // namespace game
