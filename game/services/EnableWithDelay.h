// Objects revealed after delays: EnableWithDelay shows a list one after another (each waits its
// own time after the one before), EnableLater shows one object once its time has passed. Both
// start over each time their own object is shown. The objects must not be this one or above
// it: hiding those would stop the reveal.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One step of an EnableWithDelay list.
struct ObjectsToShow {
    engine::Ref<engine::GameObject> obj;
    /// Seconds after the previous step (or after the list was shown, for the first).
    float time = 0.0f;

    static void Reflect(engine::TypeBuilder<ObjectsToShow>& t);
};

class EnableWithDelay : public engine::Component {
public:
    /// Hidden when this object is shown, then shown in order; one frame passes between steps.
    std::vector<game::ObjectsToShow> ObjectsToShow;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<EnableWithDelay>& t);

private:
    engine::Routine Reveal();
};

class EnableLater : public engine::Component {
public:
    /// Hidden when this object is shown, and shown again `time` seconds later.
    engine::Ref<engine::GameObject> obj;
    float time = 0.0f;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<EnableLater>& t);

private:
    engine::Routine Reveal();
};

}  // namespace game
