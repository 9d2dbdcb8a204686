// The fade: opacity moves by frame time / fadeTime each frame, so its length follows game time.
#include "game/core/SceneFader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"

namespace game {

engine::WorldLocal<engine::Ref<SceneFader>> SceneFader::Instance;

void SceneFader::Start() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    // Reached by the surviving fader only; a duplicate has returned above without subscribing.
    Instance = this;
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
    sceneChanged_ = gameObject().world().scenes().activeSceneChanged.Subscribe(
        [this](engine::Scene&, engine::Scene&) { Play(FadeIn()); });
}

void SceneFader::OnDestroy() {
    // A duplicate destroyed from Start comes through here too; it must not clear the survivor's
    // Instance or unsubscribe a token it never received.
    if (Instance.get() != this) return;
    gameObject().world().scenes().activeSceneChanged.Unsubscribe(sceneChanged_);
    Instance.reset();
}

void SceneFader::FadeBeforeAction(std::function<void()> callback) { Play(FadeOut(std::move(callback))); }

// One fade at a time: a new one takes over from wherever the screen is.
void SceneFader::Play(engine::Routine fade) {
    // Stopping a fade out midway also drops its callback, so the action waiting on it does not
    // run.
    if (fade_) StopRoutine(fade_);
    fade_ = 0;
    fade_ = StartRoutine(std::move(fade));
}

engine::Routine SceneFader::FadeIn() {
    float t = 1.0f;
    while (t > 0.0f) {
        // With fadeTime 1 and frames of 0.25 s, t goes 0.75, 0.5, 0.25, 0. A fadeTime of 0 or less
        // takes the whole step at once instead of dividing by zero.
        t -= fadeTime > 0.0f ? engine::Time::deltaTime() / fadeTime : 1.0f;
        SetOpacity(t);
        co_await engine::NextFrame{};
    }
    fade_ = 0;
}

engine::Routine SceneFader::FadeOut(std::function<void()> callback) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += fadeTime > 0.0f ? engine::Time::deltaTime() / fadeTime : 1.0f;
        SetOpacity(t);
        co_await engine::NextFrame{};
    }
    // Cleared before the callback runs: if that starts another fade, Play must not stop this still
    // running routine, and the new id must not be overwritten afterwards.
    fade_ = 0;
    if (callback) callback();
}

void SceneFader::SetOpacity(float t) {
    opacity_ = t;
    if (engine::Image* image = fadeImage.get()) {
        // The last step can overshoot, to 1.1 or -0.1 say, so the alpha is clamped while opacity_
        // keeps the raw value.
        image->color = {0.0f, 0.0f, 0.0f, std::clamp(t, 0.0f, 1.0f)};
        image->raycastTarget = t > 0.0f;
    }
}

void SceneFader::Reflect(engine::TypeBuilder<SceneFader>& t) {
    t.Field("fadeImage", &SceneFader::fadeImage).Field("fadeTime", &SceneFader::fadeTime);
}

}  // namespace game
