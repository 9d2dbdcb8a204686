// The scene's gate tables: what each door of a choice pair offers (label, icon, goodness, the
// bar's change, an event), keyed by the offer, for ordinary pairs and for room-decor pairs; the
// arrows and tints of good and bad doors; and the door template.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Gate;

enum class GatePickable {
    Party = 0,
    Work = 1,
    Burger = 2,
    Salad = 3,
    Milk = 4,
    Rum = 5,
    Dance = 6,
    Yoga = 7,
    Weed = 8,
    Wheat = 9,
    Book = 10,
    TV = 11,
    Rain = 12,
    Wind = 13,
};

enum class RoomDecorPickable {
    Bed = 0,
    Toilet = 1,
    ChessBoard = 2,
    Billiard = 3,
    Cabinet = 4,
    Carpet = 5,
    ComputerDesk = 6,
    FirePlace = 7,
    PaintTable = 8,
    Chair = 9,
};

/// What one door offers.
struct GateMainData {
    /// Show a small 3D object instead of the flat icon.
    bool isEnvironmentIcon = false;
    /// A sprite name of the atlas.
    std::string Icon;
    /// The 3D icon's template.
    engine::Ref<engine::GameObject> environmentIcon;
    /// The door's label.
    std::string Text;
    ItemType type = ItemType::Good;
    /// The bar's change when the door is taken.
    float value = 0.0f;
    /// Fired when the door is taken; may be empty.
    engine::SceneEvent OnTrigger;

    static void Reflect(engine::TypeBuilder<GateMainData>& t);
};

struct GateDataHolder : GateMainData {
    GatePickable pickable = GatePickable::Party;

    static void Reflect(engine::TypeBuilder<GateDataHolder>& t);
};

struct GateDecorData : GateMainData {
    RoomDecorPickable pickable = RoomDecorPickable::Bed;
    /// Added to the 3D icon's position.
    glm::vec3 offset{0.0f};
    /// Multiplies the 3D icon's scale. 1 by default.
    float scaleFactor = 1.0f;

    static void Reflect(engine::TypeBuilder<GateDecorData>& t);
};

class GatesData : public engine::Component {
public:
    std::vector<GateDataHolder> data;
    std::vector<GateDecorData> decoreData;
    /// Sprite names of the arrows on good and bad doors.
    std::string GoodArrow = "arrow_up";
    std::string BadArrow = "arrow_down";
    /// Tints of good and bad doors.
    glm::vec4 GoodColor{0.235f, 0.796f, 0.353f, 1.0f};
    glm::vec4 BadColor{0.910f, 0.271f, 0.235f, 1.0f};
    /// The door template both doors of a pair are made from.
    engine::Ref<Gate> gate;

    static void Reflect(engine::TypeBuilder<GatesData>& t);
};

}  // namespace game
