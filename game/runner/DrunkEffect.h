// A drunk trigger on the track: the view wobbles for a few seconds (the level controller's drunk
// sequence), the mother stumbles, and the level content's own reaction runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/SceneEvent.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class DrunkEffect : public engine::Component {
public:
    /// Starts the wobbling view. True by default.
    bool drunk = true;
    /// Runs on every entry; may be empty.
    engine::SceneEvent OnPlayerHit;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DrunkEffect>& t);
};

}  // namespace game
