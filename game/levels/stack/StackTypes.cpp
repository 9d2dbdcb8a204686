// Type registration of game/levels/stack.
#include "game/levels/stack/StackTypes.h"

#include "engine/data/Reflection.h"
#include "game/levels/stack/Crusher.h"
#include "game/levels/stack/GemEnding.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/GemReference.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/levels/stack/TweenAnimation.h"
#include "game/runner/RunnerTypes.h"
#include "game/services/ServiceTypes.h"

namespace game {

void RegisterStackTypes() {
    static const bool done = [] {
        RegisterRunnerTypes();  // the runner holds the line
        RegisterServiceTypes();
        engine::RegisterEnum<PickableType>("PickableType", {{"IncreaseGem", 0},
                                                            {"Crush", 1},
                                                            {"Diamond_Shape", 2},
                                                            {"ChangeColor", 3},
                                                            {"Hurdle", 4},
                                                            {"Shine", 5},
                                                            {"RandomColor", 6}});
        engine::RegisterStruct<RingType>("RingType");
        engine::RegisterComponent<GemProperties>("GemProperties");
        engine::RegisterComponent<GemReference>("GemReference");
        engine::RegisterComponent<Pickable_Gem>("Pickable_Gem");
        engine::RegisterComponent<Crusher>("Crusher");
        engine::RegisterComponent<TweenAnimation>("TweenAnimation");
        engine::RegisterComponent<GemEnding>("GemEnding");
        return true;
    }();
    (void)done;
}

}  // namespace game
