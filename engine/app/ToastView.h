// Toasts as the player sees them: the platform toast service's notices ("Sorry, No Video
// Available!") in a dark pill near the bottom of the screen, over every canvas, fading out once
// their time is up. A newer toast takes the place of the one showing. The pill lets the finger
// through, so steering under it still works; it runs on real time, so it also fades while the
// game is paused.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Text;
class World;

class ToastView {
public:
    /// Seconds the pill takes to fade out after its time.
    static constexpr float kFadeSeconds = 0.4f;

    /// Draws every toast of `world`'s toast service from now on.
    explicit ToastView(World& world);
    ~ToastView();
    ToastView(const ToastView&) = delete;
    ToastView& operator=(const ToastView&) = delete;

    /// Puts `text` up for `seconds`, then fades it out.
    void Show(const std::string& text, float seconds);
    /// The text on screen (fading counts), or empty.
    std::string showing() const;

private:
    void Build();

    World& world_;
    Event<const std::string&, float>::Token subscription_ = 0;
    Ref<GameObject> root_;
    Ref<GameObject> pill_;
    Ref<Text> text_;
    Ref<CanvasGroup> group_;
    Tween fade_;
};

}  // namespace engine
