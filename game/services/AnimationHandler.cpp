// The seven canned tweens of interface objects.
#include "game/services/AnimationHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

// Plays one of seven tweens on an interface object and holds it in the single handle tween_, so
// that a new tween replaces the running one. Awake fills empty references and hides Enter and Fade
// objects, OnEnable picks the tween by type, and OnDisable stops it and hides those two kinds
// again for the next showing. Enter, Fade, Close and Arrow pass through Begin, then Finish, which
// either loops or arranges callBack; Patrol, Fill and FadenOut settle their own ending.
constexpr float kArrowRise = 4.0f;     // canvas units
constexpr float kPatrolWidth = 2.0f;   // world units, or canvas units on a canvas
constexpr float kFillSeconds = 0.5f;
constexpr float kFlashHoldSeconds = 0.5f;

template <class T>
void TakeOwn(engine::Ref<T>& field, engine::GameObject& object) {
    // A reference set in the scene wins. The field can stay null when the object has no such
    // component, which is why the players test it before use.
    if (!field) field = engine::Ref<T>(object.GetComponent<T>());
}

}  // namespace

void AnimationHandler::Awake() {
    TakeOwn(canvasGroup, gameObject());
    TakeOwn(_img, gameObject());
    TakeOwn(rect, gameObject());
    TakeOwn(image, gameObject());
    // Comes after the references are filled, since hiding a Fade object needs canvasGroup.
    ResetToHidden();
}

void AnimationHandler::OnEnable() {
    // With PlayOnAwake off, an Enter object stays at scale 0 until something calls EnterOnly.
    if (!PlayOnAwake) return;
    switch (type) {
        case AnimationType::Enter: EnterOnly(); break;
        case AnimationType::Fade: FadeOnly(); break;
        case AnimationType::Close: break;  // played on demand
        case AnimationType::UpgradingArrow: Arrow(); break;
        case AnimationType::Patrol: Patrol(); break;
        case AnimationType::Fill: Fill(); break;
        case AnimationType::fadenOut: FadenOut(); break;
    }
}

void AnimationHandler::OnDisable() {
    // Stopped before the reset, or the tween could write its own scale or alpha over the hidden
    // values.
    tween_.Kill();
    ResetToHidden();
}

void AnimationHandler::ResetToHidden() {
    // The type field decides this, not the tween last played: calling EnterOnly on an object of
    // another type does not start it from scale 0.
    if (type == AnimationType::Enter) transform().SetLocalScale(glm::vec3(0.0f));
    if (type == AnimationType::Fade)
        if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.0f;
}

void AnimationHandler::Begin(engine::Tween tween) {
    tween_.Kill();
    tween_ = tween;
    if (!curve.empty()) tween_.SetEase(curve);
}

void AnimationHandler::Finish(const engine::Tween& tween, bool loops) {
    if (loops) {
        // An endless tween has no end to report, so callBack is attached only in the other branch.
        tween.SetLoops(-1);
    } else {
        tween.OnComplete([this] { callBack.Invoke(); });
    }
}

void AnimationHandler::EnterOnly() {
    Begin(engine::Tweens::DoScale(gameObject(), glm::vec3(1.0f), time));
    Finish(tween_, Loop);
}

void AnimationHandler::FadeOnly() {
    engine::CanvasGroup* group = canvasGroup.get();
    // Without a group nothing starts, so callBack does not run either.
    if (!group) return;
    Begin(engine::Tweens::DoFade(*group, val, time));
    Finish(tween_, Loop);
}

// The object stays active at scale 0; hiding it is left to callBack or the caller.
void AnimationHandler::CloseOnly() {
    Begin(engine::Tweens::DoScale(gameObject(), glm::vec3(0.0f), time));
    Finish(tween_, Loop);
}

void AnimationHandler::Arrow() {
    engine::RectNode* node = rect.get();
    if (!node) return;
    if (!homeTaken_) {
        home_ = glm::vec3(node->anchoredPosition, 0.0f);
        homeTaken_ = true;
    }
    const glm::vec2 start(home_);
    // Back to the first start before rising. With home at y 100 and a replay after a stop at 103,
    // the target is still 104, not 107.
    node->anchoredPosition = start;
    Begin(engine::Tweens::DoAnchorPos(*node, start + glm::vec2(0.0f, kArrowRise), time));
    Finish(tween_, Loop);
}

// An object laid out on a canvas has no world position of its own to move: it patrols along its
// canvas instead, in canvas units.
void AnimationHandler::Patrol() {
    engine::RectNode* node = rect.get();
    const bool onCanvas = node && node->canvas();
    if (!homeTaken_) {
        home_ = onCanvas ? glm::vec3(node->anchoredPosition, 0.0f) : transform().position();
        homeTaken_ = true;
    }
    if (onCanvas) {
        node->anchoredPosition = glm::vec2(home_);
        Begin(engine::Tweens::DoAnchorPos(*node, glm::vec2(home_) + glm::vec2(kPatrolWidth, 0.0f), time));
    } else {
        glm::vec3 start = transform().position();
        // Only X returns home; Y and Z keep their present values. A home X of 5 gives a run from 5
        // to 7.
        start.x = home_.x;
        transform().SetPosition(start);
        Begin(engine::Tweens::DoMoveX(gameObject(), home_.x + kPatrolWidth, time));
    }
    // Loops whatever Loop says, so callBack is not used here.
    tween_.SetLoops(-1);
}

void AnimationHandler::Fill() {
    engine::Image* bar = image.get();
    if (!bar) return;
    // Bypasses Begin, so curve, time and Loop have no effect on a fill.
    tween_.Kill();
    tween_ = engine::Tweens::DoFillAmount(*bar, 1.0f, kFillSeconds);
    tween_.OnComplete([this] { callBack.Invoke(); });
}

void AnimationHandler::FadenOut() {
    engine::Image* flash = _img.get();
    if (!flash) return;
    // Held as a Ref because the image may be gone by the time the first fade ends.
    engine::Ref<engine::Image> target(flash);
    Begin(engine::Tweens::DoFade(*flash, 1.0f, time));
    tween_.OnComplete([this, target] {
        engine::Image* img = target.get();
        if (!img) return;
        tween_ = engine::Tween();  // this one is ending; nothing to stop
        // The delay is the hold at full alpha. With time at 0.5 the toast lasts 0.5 + 0.5 + 0.5 =
        // 1.5 s.
        Begin(engine::Tweens::DoFade(*img, 0.0f, time).SetDelay(kFlashHoldSeconds));
        tween_.OnComplete([this] { gameObject().SetActive(false); });
    });
}

void AnimationHandler::Reflect(engine::TypeBuilder<AnimationHandler>& t) {
    // These strings are the names the data layer knows the members by, so they must stay in step
    // with the scene content.
    t.Field("type", &AnimationHandler::type)
        .Field("time", &AnimationHandler::time)
        .Field("Loop", &AnimationHandler::Loop)
        .Field("PlayOnAwake", &AnimationHandler::PlayOnAwake)
        .Field("curve", &AnimationHandler::curve)
        .Field("canvasGroup", &AnimationHandler::canvasGroup)
        .Field("val", &AnimationHandler::val)
        .Field("_img", &AnimationHandler::_img)
        .Field("rect", &AnimationHandler::rect)
        .Field("image", &AnimationHandler::image)
        .Field("callBack", &AnimationHandler::callBack)
        .Method("EnterOnly", &AnimationHandler::EnterOnly)
        .Method("FadeOnly", &AnimationHandler::FadeOnly)
        .Method("CloseOnly", &AnimationHandler::CloseOnly)
        .Method("Arrow", &AnimationHandler::Arrow)
        .Method("Patrol", &AnimationHandler::Patrol)
        .Method("Fill", &AnimationHandler::Fill)
        .Method("FadenOut", &AnimationHandler::FadenOut);
}

}  // namespace game
