// Canned interface animations that play when their object is shown: pop in, fade in, pop out,
// a bobbing arrow, a side-to-side patrol, a filling bar and a flash-and-fade toast. The times
// and curves are scene content; `callBack` runs when a non-looping one ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class C>
class TypeBuilder;
class CanvasGroup;
class Image;
class RectNode;
}

namespace game {

enum class AnimationType {
    Enter = 0,           ///< scale 0 to 1
    Fade = 1,            ///< the group's alpha 0 to `val`
    Close = 2,           ///< scale to 0; only by CloseOnly
    UpgradingArrow = 3,  ///< rises 4 canvas units
    Patrol = 4,          ///< 2 units along world X (canvas X on a canvas), for ever
    Fill = 5,            ///< the image's fill to 1 in 0.5 s
    fadenOut = 6,        ///< the image's alpha to 1, a 0.5 s hold, back to 0, then hidden
};

class AnimationHandler : public engine::Component {
public:
    AnimationType type = AnimationType::Enter;
    /// Seconds of one run of the animation. 0.5 by default.
    float time = 0.5f;
    /// Repeats for ever (Enter, Fade, Close, UpgradingArrow); Patrol always does. False by default.
    bool Loop = false;
    /// Plays each time the object is shown. True by default.
    bool PlayOnAwake = true;
    /// Progress over normalized time; empty for the game's default ease.
    engine::Curve curve;

    /// Fade: the group faded; this object's group when left empty.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// Fade: target alpha. 1 by default.
    float val = 1.0f;
    /// fadenOut: the image flashed; this object's image when left empty.
    engine::Ref<engine::Image> _img;
    /// UpgradingArrow, and Patrol on a canvas: the rect moved; this object's rect when left empty.
    engine::Ref<engine::RectNode> rect;
    /// Fill: the image filled; this object's image when left empty.
    engine::Ref<engine::Image> image;
    /// Runs when a non-looping Enter, Fade, Close, UpgradingArrow or Fill ends.
    engine::SceneEvent callBack;

    /// Each of these stops whatever this handler was playing first.
    void EnterOnly();
    void FadeOnly();
    void CloseOnly();
    void Arrow();
    void Patrol();
    void Fill();
    void FadenOut();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<AnimationHandler>& t);

private:
    // Enter starts from scale 0 and Fade from alpha 0, so each showing replays them.
    void ResetToHidden();
    // Applies the curve, then loops for ever or calls back at the end.
    void Finish(const engine::Tween& tween, bool loops);
    void Begin(engine::Tween tween);

    engine::Tween tween_;
    // Where the arrow and the patrol start, taken the first time they run so that a replay
    // does not start from wherever the last one was stopped.
    bool homeTaken_ = false;
    glm::vec3 home_{0.0f};
};

}  // namespace game
