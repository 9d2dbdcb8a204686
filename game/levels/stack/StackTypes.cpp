// Type registration of game/levels/stack.
#include "game/levels/stack/StackTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/LevelKinds.h"
#include "game/levels/stack/Coronation_Ending.h"
#include "game/levels/stack/CrownProperties.h"
#include "game/levels/stack/CrownRefrence.h"
#include "game/levels/stack/Crusher.h"
#include "game/levels/stack/GemEnding.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/GemReference.h"
#include "game/levels/stack/KillStack.h"
#include "game/levels/stack/PickableCrown.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/levels/stack/TweenAnimation.h"
#include "game/runner/RunnerTypes.h"
#include "game/services/ServiceTypes.h"

namespace game {

void RegisterStackTypes() {
    // A function-local static is initialised once, so the lambda's whole body runs on the first
    // call and later calls pass straight over it. The language also makes a second thread wait
    // until the first has finished.
    static const bool done = [] {
        RegisterRunnerTypes();  // the runner holds the line
        RegisterServiceTypes();
        // The gem ending stops her itself; a crown run goes on past the line into the kill zone.
        LevelKinds::Register(LevelType::GemStack, [](GameManager& gm) {
            // The ending is optional: a gem level whose controller holds none does nothing more
            // here.
            if (gm.gemEnding) gm.gemEnding->StartEnding();
        });
        // Clearing the flag undoes HoldRunner, which CollectNext calls once the whole line has
        // shrunk away. Without this a runner held at that moment would stay where she is and never
        // go on past the line.
        LevelKinds::Register(LevelType::CrownStack, [](GameManager& gm) {
            if (gm.Player) gm.Player->TempStop = false;
        });
        // Each name is paired with an explicit number, so the table has to be kept in step with
        // the enum by hand when an entry is added or moved.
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

        // This enum is nested in PickableCrown and shares its C++ name with the gem one, so it is
        // registered under a name of its own to keep the two apart. The numbers do not carry over
        // completely: 2 is CrownDesign here but Diamond_Shape for gems, and 7 to 10 exist only for
        // crowns. A value must therefore be read with the table of its own component.
        engine::RegisterEnum<PickableCrown::PickableType>("CrownPickableType", {{"IncreaseCrown", 0},
                                                                                {"Crush", 1},
                                                                                {"CrownDesign", 2},
                                                                                {"ChangeColor", 3},
                                                                                {"Hurdle", 4},
                                                                                {"Shine", 5},
                                                                                {"RandomColor", 6},
                                                                                {"Cage", 7},
                                                                                {"Sign", 8},
                                                                                {"Ball", 9},
                                                                                {"Cloth", 10}});
        // These two structs belong to the crown side, as RingType does to the gem side; they are
        // registered as plain structs, not as components that can be put on an object.
        engine::RegisterStruct<Items>("Items");
        engine::RegisterStruct<CrownType>("CrownType");
        engine::RegisterComponent<CrownProperties>("CrownProperties");
        engine::RegisterComponent<CrownRefrence>("CrownRefrence");
        engine::RegisterComponent<PickableCrown>("PickableCrown");
        engine::RegisterComponent<KillStack>("KillStack");
        engine::RegisterComponent<Coronation_Ending>("Coronation_Ending");
        // The level controller's coronation, which game/core knows only by name.
        engine::ExtendType<GameManager>([](engine::TypeBuilder<GameManager>& t) {
            // The field is added to the existing GameManager description from here, so the core
            // registration needs no include of the coronation's header. The name string is the key
            // the field is known by, and changing it would break whatever looks the field up by
            // that name.
            t.Field("coronation_Ending", &GameManager::coronation_Ending);
        });
        // The value itself is not used; it only gives the static something to be initialised with.
        return true;
    }();
    (void)done;
}

}  // namespace game
