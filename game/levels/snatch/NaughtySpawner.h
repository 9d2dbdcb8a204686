// The snatch-run prop catalogue and the markers in a level's content that place its props.
//
// SnatchData (one per scene, the level controller's `snatchData`) lists a template per prop kind.
// A NaughtySpawner copies the template of its kind at its own place when it first runs, raised
// by YPos and turned to `rotation`, and parents the copy under itself.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/levels/snatch/SnatchTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One catalogue entry: a prop's template and its kind.
struct BabyRunData {
    engine::Ref<engine::GameObject> Template;
    SnatchType item = SnatchType::BabyController;

    static void Reflect(engine::TypeBuilder<BabyRunData>& t);
};

class SnatchData : public engine::Component {
public:
    std::vector<BabyRunData> Data;

    static void Reflect(engine::TypeBuilder<SnatchData>& t);
};

class NaughtySpawner : public engine::Component {
public:
    /// The prop it places.
    SnatchType type = SnatchType::BabyController;
    /// World units the copy is raised above the spawner. 0 by default.
    float YPos = 0.0f;
    /// The copy's world angles, Euler degrees. None by default.
    glm::vec3 rotation{0.0f};

    /// Removes the copy made before, at once, then copies every catalogue entry of `type`.
    void Spawn();
    /// Removes the copy made last, at once.
    void Destroy();
    /// The copy made last, while it exists.
    engine::GameObject* spawned() const { return spawned_.get(); }

    void Start() override;

    static void Reflect(engine::TypeBuilder<NaughtySpawner>& t);

private:
    engine::Ref<engine::GameObject> spawned_;
};

}  // namespace game
