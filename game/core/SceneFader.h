// The screen fade around scene changes: black over everything, darkening before a load and
// clearing once the next scene is active. One fader serves the whole run of the app; a scene
// that carries its own copy gets rid of it.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace engine {
template <class C>
class TypeBuilder;
class Image;
class Scene;
}  // namespace engine

namespace game {

class SceneFader : public engine::Component {
public:
    /// The fader in use, once one has run; it survives scene loads.
    static engine::WorldLocal<engine::Ref<SceneFader>> Instance;

    /// Full-screen image over everything; set to black at the fade's opacity. It takes pointers
    /// while it covers the screen, so that no tap lands during a scene change.
    engine::Ref<engine::Image> fadeImage;
    /// Seconds of one fade, out or in. 1 by default.
    float fadeTime = 1.0f;

    /// Darkens the screen over fadeTime, then runs `callback` (which usually starts a load).
    void FadeBeforeAction(std::function<void()> callback);
    /// Opacity of the black cover now: 1 is black, 0 or below clear.
    float opacity() const { return opacity_; }
    bool isFading() const { return fade_ != 0; }

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SceneFader>& t);

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut(std::function<void()> callback);
    void Play(engine::Routine fade);
    void SetOpacity(float t);

    float opacity_ = 0.0f;
    engine::RoutineId fade_ = 0;
    engine::Event<engine::Scene&, engine::Scene&>::Token sceneChanged_ = 0;
};

}  // namespace game
