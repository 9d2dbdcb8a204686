// The scene's table of things the mother runs through: for each baby item its template, how much
// it moves the alignment bar and whether it shows as good or bad, plus the props and the ramp
// rewards that spawners place. A level's content only names the item it places.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/meter/MeterTypes.h"
#include "game/runner/RampRewards.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Pickable;

enum class PickableItems {
    Carrot = 0,
    BabyMug = 1,
    Controller = 2,
    MilkBottle = 3,
    Rifle = 4,
    Alcohol = 5,
    Doll = 6,
    Phone = 7,
    Guitar = 8,
    Diaper = 9,
    Teddybear = 10,
    Pacifer = 11,
};

enum class Prop {
    DanceProp = 0,
    AlcoholProp = 1,
    ToyProp = 2,
    BabyPlaygroundProp = 3,
};

/// One baby item.
struct ObjData {
    /// What a spawner places for it.
    engine::Ref<Pickable> Template;
    /// The bar's change when it is picked.
    float Value = 0.0f;
    PickableItems item = PickableItems::Carrot;
    /// Whether it shows as good or bad.
    ItemType type = ItemType::Good;

    static void Reflect(engine::TypeBuilder<ObjData>& t);
};

struct PropData {
    Prop prop = Prop::DanceProp;
    engine::Ref<Pickable> template_;

    static void Reflect(engine::TypeBuilder<PropData>& t);
};

struct RampRewardData {
    RampReward reward = RampReward::Car;
    engine::Ref<engine::GameObject> template_;

    static void Reflect(engine::TypeBuilder<RampRewardData>& t);
};

class PickableData : public engine::Component {
public:
    // Rows are looked up by key in list order: pickables take the first match, spawners every one.
    std::vector<ObjData> toyData;
    std::vector<PropData> propData;
    std::vector<RampRewardData> rewardData;

    /// The first toyData row of `item`, or nullptr.
    const ObjData* Find(PickableItems item) const;
    /// Shows the pickable's good or bad visual from its row; neither without one.
    void SetupPickable(Pickable& obj) const;
    /// The player touched a table pickable: it goes at once and the bar moves by its row's value.
    void OnPickableCollide(Pickable& obj) const;

    static void Reflect(engine::TypeBuilder<PickableData>& t);
};

}  // namespace game
