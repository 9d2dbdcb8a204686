// The decor catalogue of a room-decor scene and the effects of a pick, reached as the level
// controller's decoreRef. A wall side or a panel that the mother takes changes the surroundings
// for the rest of the run: a row of seats every 10 units up to the finish line, decorations along
// the sides every 5 units, a rug unrolling to the finish line, a new sky, weather, fireworks, or
// the special set of all three.
//
//   Pickable_Obj, ObjData   one record per decor kind, and its entries
//   getObj                  an entry for a panel: a random bad one on a bad request (good ones
//                           when the kind has none), else a random good one
//   Pickable                the effect of a taken side or panel
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/decor/DecorTypes.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ChairModel;
class MultiEnv;
class Pickable_Decore;
class RugMovemnt;
struct DecoreSides;

class DecoreReference : public engine::Component {
public:
    /// World units ahead of the mother where the first seat row and side row go, and between rows.
    static constexpr float kChairAhead = 20.0f;
    static constexpr float kChairStep = 10.0f;
    static constexpr float kSideAhead = 5.0f;
    static constexpr float kSideStep = 5.0f;
    /// Seconds between two rows of one routine.
    static constexpr float kRowSeconds = 0.2f;
    /// Height of a seat row under the track's surface line.
    static constexpr float kChairHeight = -0.25f;

    /// The catalogue record of one decor kind.
    struct Pickable_Obj {
        /// One decor entry.
        struct ObjData {
            /// The panel's label; the kind's name when empty.
            std::string Name;
            /// Sprite name of the flat icon, used when ObjOnGate is not set.
            std::string icon;
            /// A small model shown on the panel instead of the icon.
            engine::Ref<engine::GameObject> ObjOnGate;
            /// What the pick puts into the world: seat model, side decoration, weather, fireworks.
            engine::Ref<engine::GameObject> EnvObj;
            ItemType condition = ItemType::Good;
            /// The meter's change when picked.
            float XValue = 0.0f;
            glm::vec4 DoorColor{1.0f};
            /// Place in its record's Data; written by getObj. Picks the rug picture and the sky.
            int index = 0;

            static void Reflect(engine::TypeBuilder<ObjData>& t);
        };

        DecoreTypes type = DecoreTypes::Chairs;
        std::vector<ObjData> Data;
        /// Data split by condition when the catalogue is created; the scene leaves them empty.
        std::vector<ObjData> GoodData;
        std::vector<ObjData> BadData;

        static void Reflect(engine::TypeBuilder<Pickable_Obj>& t);

    private:
        friend class DecoreReference;
        std::vector<int> goodAt_, badAt_;  // places in Data of GoodData's and BadData's entries
    };
    using ObjData = Pickable_Obj::ObjData;

    std::vector<Pickable_Obj> Pickable_Objs;
    /// The panel that walls put on each side.
    engine::Ref<Pickable_Decore> DecorePickable;
    engine::Ref<ChairModel> ChairTemplate;
    engine::Ref<ChairModel> SideTemplate;
    engine::Ref<RugMovemnt> RugTemplate;
    /// The sky; its copy is made at the first sky pick and reused by later ones.
    engine::Ref<MultiEnv> Env;
    /// Parent of weather effects.
    engine::Ref<engine::GameObject> WeatherParent;
    /// The special set's three entries.
    ObjData specialWeather;
    ObjData SpecialFireWorks;
    ObjData SpecialSky;

    // Made last of each kind; TempSky and TempFireWorks also mark that a sky or fireworks exist.
    engine::Ref<engine::GameObject> TempChair;
    engine::Ref<engine::GameObject> TempSide_Decore;
    engine::Ref<engine::GameObject> TempRug;
    engine::Ref<engine::GameObject> TempSky;
    engine::Ref<engine::GameObject> TempFireWorks;
    engine::Ref<engine::GameObject> TempWeather;

    /// The effect of a taken side or panel, by the side's kind, with its panel's entry.
    void Pickable(const DecoreSides& side);
    /// An entry of kind `_type` for a panel of `condition`; none when the catalogue has no record
    /// of that kind, or the record has no entry to give.
    std::optional<ObjData> getObj(DecoreTypes _type, ItemType condition);

    void Chairs(const ObjData& data);
    void Side_Decore(const ObjData& data);
    void RUG(const ObjData& data);
    void Sky(const ObjData& data);
    void Weather(const ObjData& data);
    void Fireworks(const ObjData& data);
    void Special();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<DecoreReference>& t);

private:
    engine::Routine Chair(ObjData data);
    engine::Routine RoutineSide_Decore(ObjData data);
    engine::Routine Row(ObjData data, engine::Ref<ChairModel> original, float ahead, float step, float y, bool chairs);
};

}  // namespace game
