// Parts the code-built test levels share: child objects, the run's services holding just the
// sounds and effects a test listens for, and the runner's ground, body and animation controllers.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Core.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace engine {
class Animator;
}

namespace game::testing {

/// A child of `parent` in its scene, at the parent's origin.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, bool active = true);

struct RunServices {
    SoundManager* sound = nullptr;
    ParticleManager* effects = nullptr;
};

struct EffectTemplate {
    ParticleType type;
    std::string name;
};

/// The run's services as a scene leaves them: the sound table, each effect a template holding a
/// particle system, and the ads; woken together once the tables are in.
RunServices MakeRunServices(engine::testing::TestWorld& tw, std::vector<SoundClass> sounds,
                            const std::vector<EffectTemplate>& effects);

/// Layers 8 and 9 named "Ground" and "Player", as the project names them.
void NameRunnerLayers(engine::World& world);
/// A ground box on the "Ground" layer whose top face is at `top`, 8 wide and 400 long, centred on z 150.
engine::GameObject* MakeRunnerGround(engine::testing::TestWorld& tw, float top = 0.0f);
/// The mother's body at `at`: "Player" layer and tag, her capsule and a kinematic rigidbody.
engine::GameObject* MakeRunnerBody(engine::testing::TestWorld& tw, glm::vec3 at = glm::vec3(0.0f));
/// An animation controller declaring the runner's triggers, then `moreTriggers`, and the float
/// "val"; a "Falling" trigger plays the 1 s "Falling" state, which then returns to "Idle".
engine::Animator* MakeRunnerAnimator(engine::GameObject* on, std::initializer_list<const char*> moreTriggers = {});

}  // namespace game::testing
