// The staircase of life stages. Its steps fold down to the floor where the climb stops, so that
// the pair walks off level towards the door, and the door ramp moves to that floor.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/services/SetColor.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One step.
struct stairsData {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<SetColor> _color;
    /// World height of the step when a fold starts.
    float InitHeight = 0.0f;

    static void Reflect(engine::TypeBuilder<stairsData>& t);
};

class Stairs : public engine::Component {
public:
    /// World height of floors 1, 2 and 3 (any floor number above 2 reads as 3).
    static float FloorHeight(int floor);

    /// One record per step in climbing order; the last is the top step. Filled by AssignValues
    /// while the scene is built and stored with it.
    std::vector<stairsData> Data;
    /// The steps and their colour setters, in climbing order (AssignValues reads them).
    std::vector<engine::Ref<engine::GameObject>> all;
    std::vector<engine::Ref<SetColor>> _setColors;
    /// Colours over the staircase, bottom to top.
    engine::ColorGradient col;
    /// The ramp in front of the door; moves to the floor where the climb stops.
    engine::Ref<engine::GameObject> DoorRamp;
    /// The ramp's local heights for floors 1, 2 and 3.
    std::vector<float> DoorYPos;

    /// Folds the steps above floor `Index` down to it over one second and moves the door ramp
    /// there. `height` is ignored: the floor decides it.
    void Handler_Stairs_Door(int Index, float height = 0.0f);
    /// Handler_Stairs_Door for a floor, from a scene event.
    void Fold(int Index);
    /// Folds every step above `height` (world units) down to it over one second; the ramp stays.
    void Fold(float height);
    /// Rebuilds Data from `all` and `_setColors` and colours step j of N with `col` at j / N.
    void AssignValues();

    static void Reflect(engine::TypeBuilder<Stairs>& t);

private:
    engine::Routine FoldStairs(float height);
};

}  // namespace game
