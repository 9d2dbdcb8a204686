// A floor button on the track. Stepping on it sinks it, then it fires a boxing glove out on its
// spring or swings a pair of gates open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

enum class InterectableType {
    BoxingGlove = 0,
    Gate = 1,
};

class InterectableButton : public engine::Component {
public:
    /// Local y the button sinks to, over kSinkSeconds.
    static constexpr float kSunkY = -0.8f;
    static constexpr float kSinkSeconds = 0.3f;
    /// World x the glove flies to and the spring's z scale, over kPunchSeconds.
    static constexpr float kGloveX = 1.5f;
    static constexpr float kSpringLength = 13.0f;
    static constexpr float kPunchSeconds = 0.5f;
    /// Euler degrees of an open gate wing, reached over kGateSeconds.
    static constexpr float kGateSeconds = 1.0f;

    InterectableType type = InterectableType::BoxingGlove;
    /// The glove and its spring (BoxingGlove), the two gate wings (Gate); each may be absent.
    engine::Ref<engine::GameObject> glove;
    engine::Ref<engine::GameObject> spring;
    engine::Ref<engine::GameObject> Gate1;
    engine::Ref<engine::GameObject> Gate2;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<InterectableButton>& t);

private:
    void Act();
};

}  // namespace game
