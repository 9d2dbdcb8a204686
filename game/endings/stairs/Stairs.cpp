// Folding the staircase and colouring its steps.
#include "game/endings/stairs/Stairs.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace game {

// Folds the staircase by moving its steps in world space, one frame at a time, and builds the step
// records the fold works on. The floor entry point also sets the ramp's height, while the height
// overload goes straight to the fold. Both share the records in Data, so AssignValues has to have
// filled them, and in climbing order, since the last record is treated as the top step.
void stairsData::Reflect(engine::TypeBuilder<stairsData>& t) {
    t.Field("obj", &stairsData::obj).Field("_color", &stairsData::_color).Field("InitHeight", &stairsData::InitHeight);
}

float Stairs::FloorHeight(int floor) {
    if (floor == 1) return 1.3f;
    if (floor == 2) return 3.2f;
    return 5.7f;
}

void Stairs::Handler_Stairs_Door(int Index, float height) {
    (void)height;
    if (engine::GameObject* ramp = DoorRamp.get()) {
        // Floor 2 reads slot 1; a number other than 1 or 2 reads slot 2, matching FloorHeight. A
        // missing entry only leaves the ramp where it is, and the steps still fold.
        const std::size_t slot = Index == 1 ? 0 : Index == 2 ? 1 : 2;
        if (slot < DoorYPos.size()) {
            glm::vec3 local = ramp->transform().localPosition();
            local.y = DoorYPos[slot];
            ramp->transform().SetLocalPosition(local);
        } else {
            engine::Log::Warning("Stairs on '" + gameObject().transform().path() + "': DoorYPos has no entry for floor " +
                                 std::to_string(slot + 1));
        }
    }
    StartRoutine(FoldStairs(FloorHeight(Index)));
}

void Stairs::Fold(int Index) { Handler_Stairs_Door(Index, 0.0f); }

void Stairs::Fold(float height) { StartRoutine(FoldStairs(height)); }

// The steps sink slightly below the floor so that the top step, which lands exactly on it, reads
// as the threshold of the walk to the door.
engine::Routine Stairs::FoldStairs(float height) {
    const float h = height - 0.15f;
    // Start heights are taken once, before anything moves, because each frame interpolates from
    // them and not from the current position.
    for (stairsData& step : Data)
        if (const engine::GameObject* obj = step.obj.get()) step.InitHeight = obj->transform().position().y;

    float t = 0.0f;
    while (true) {
        t += engine::Time::deltaTime();
        const float k = std::clamp(t, 0.0f, 1.0f);
        for (std::size_t i = 0; i < Data.size(); ++i) {
            stairsData& step = Data[i];
            engine::GameObject* obj = step.obj.get();
            if (!obj || step.InitHeight <= h) continue;
            // For floor 2 the steps sink to 3.05 and the top step stops at 3.2.
            const float target = i + 1 == Data.size() ? h + 0.15f : h;
            glm::vec3 p = obj->transform().position();
            p.y = step.InitHeight + (target - step.InitHeight) * k;
            obj->transform().SetPosition(p);
        }
        // Tested after the move, so the last pass runs with k at 1 and lands on the target.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

void Stairs::AssignValues() {
    const std::size_t n = std::min(all.size(), _setColors.size());
    if (all.size() != _setColors.size())
        engine::Log::Warning("Stairs on '" + gameObject().transform().path() + "': " + std::to_string(all.size()) +
                             " steps but " + std::to_string(_setColors.size()) + " colour setters");
    Data.clear();
    for (std::size_t j = 0; j < n; ++j) {
        stairsData step;
        step.obj = all[j];
        step._color = _setColors[j];
        if (SetColor* setter = step._color.get()) {
            // With 10 steps the gradient is read from 0 to 0.9, so its very end is not reached.
            // When n is 0 the loop does not run and nothing is divided.
            setter->color = col.Evaluate(static_cast<float>(j) / static_cast<float>(n));
            setter->Set();
        }
        Data.push_back(step);
    }
}

void Stairs::Reflect(engine::TypeBuilder<Stairs>& t) {
    t.Field("Data", &Stairs::Data)
        .Field("all", &Stairs::all)
        .Field("_setColors", &Stairs::_setColors)
        .Field("col", &Stairs::col)
        .Field("DoorRamp", &Stairs::DoorRamp)
        .Field("DoorYPos", &Stairs::DoorYPos)
        .Method("Fold", static_cast<void (Stairs::*)(int)>(&Stairs::Fold))
        .Method("FoldStairs", static_cast<void (Stairs::*)(float)>(&Stairs::Fold))
        .Method("AssignValues", &Stairs::AssignValues);
}

}  // namespace game
