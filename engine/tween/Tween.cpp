// Tween handles and the Tweens:: factories.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenScheduler.h"

namespace engine {
namespace {

using TweenData = TweenScheduler::TweenData;

// Creates tweens and steers them afterwards through small handles. A factory fills a TweenData
// with kind, end value and duration, binds it to its target if there is one, and adds it to the
// current world's TweenScheduler. The handle it returns holds no state of its own here: its
// methods look the data up in the scheduler, and the chaining setters return the handle even when
// nothing is found. Handle calls and kills cope with having no current world, while adding a tween
// needs one.
TweenScheduler* CurrentScheduler() {
    return World::HasCurrent() ? World::Current().FindModule<TweenScheduler>() : nullptr;
}

// Makes no check for a current world, unlike CurrentScheduler, so it belongs on the creation path
// only.
TweenScheduler& Scheduler() { return World::Current().Module<TweenScheduler>(); }

TweenData MakeData(TweenKind kind, const glm::vec4& given, float duration) {
    TweenData d;
    d.kind = kind;
    d.given = given;
    // A negative duration is treated as 0.
    d.duration = std::max(duration, 0.0f);
    return d;
}

// Stores handles rather than pointers, so a later lookup can tell that the target is gone. For a
// component the target is the component itself and the owner its game object; for any other object
// both are the same.
void Bind(TweenData& d, const Object& target) {
    d.bound = true;
    d.target = target.handle();
    const auto* component = dynamic_cast<const Component*>(&target);
    d.owner = component ? component->gameObject().handle() : target.handle();
}

// Bits 0, 1 and 2 of `axes` stand for x, y and z; the default 0b111 selects all three.
Tween MakeTransform(GameObject& target, TweenKind kind, const glm::vec4& given, float duration,
                    std::uint8_t axes = 0b111) {
    TweenData d = MakeData(kind, given, duration);
    d.axes = axes;
    Bind(d, target);
    return Scheduler().Add(std::move(d));
}

Tween MakeRotation(GameObject& target, TweenKind kind, const glm::vec3& endEuler, float duration, RotateMode mode) {
    Tween t = MakeTransform(target, kind, glm::vec4(endEuler, 0.0f), duration);
    // The mode is not part of MakeTransform, so it is written into the stored data after the tween
    // has been added.
    if (TweenData* d = Scheduler().Find(t)) d->rotateMode = mode;
    return t;
}

// Value tweens keep every size of value in a vec4; these adapt the caller's getter and setter.
template <class V>
glm::vec4 Widen(const V& v) {
    // Unused components become zero: a vec2 of (3, 4) is kept as (3, 4, 0, 0).
    if constexpr (std::is_same_v<V, float>)
        return glm::vec4(v, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, glm::vec2>)
        return glm::vec4(v, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, glm::vec3>)
        return glm::vec4(v, 0.0f);
    else
        return v;
}

template <class V>
V Narrow(const glm::vec4& v) {
    // The reverse of Widen: keeps the leading components and drops the padding.
    if constexpr (std::is_same_v<V, float>)
        return v.x;
    else
        return V(v);
}

template <class V, class Getter, class Setter>
Tween MakeValue(const Object* target, Getter getter, Setter setter, const V& end, float duration) {
    // Calling an empty std::function would throw later, in the middle of an update, so it is
    // refused here and the caller gets a default handle.
    if (!getter || !setter) {
        Log::Error("a value tween needs both a getter and a setter; none made");
        return {};
    }
    TweenData d = MakeData(TweenKind::Value, Widen(end), duration);
    // The closures own the caller's getter and setter, and present both as vec4 functions so that
    // one tween kind serves all four value sizes.
    d.get = [g = std::move(getter)] { return Widen<V>(g()); };
    d.set = [s = std::move(setter)](const glm::vec4& v) { s(Narrow<V>(v)); };
    // Without a target the tween stays unbound and IsActive has no object to check. Whatever the
    // callbacks capture by reference must then outlive the tween, or the caller must kill it
    // first.
    if (target) Bind(d, *target);
    return Scheduler().Add(std::move(d));
}

template <class V, class Getter, class Setter>
Tween MakeBoundValue(const Ref<Object>& target, Getter getter, Setter setter, const V& end, float duration) {
    // The reference is resolved once, at creation; a target already gone yields a warning and a
    // default handle.
    Object* object = target.get();
    if (!object) {
        Log::Warning("a tween was asked for on a target that is gone; none made");
        return {};
    }
    return MakeValue<V>(object, std::move(getter), std::move(setter), end, duration);
}

}  // namespace

// --- handle ---

// Every handle call finds its state afresh, so a handle kept past its tween's end is harmless.
#define TWEEN_STATE()                                                   \
    TweenScheduler* scheduler = CurrentScheduler();                    \
    TweenData* d = scheduler ? scheduler->Find(*this) : nullptr;       \
    (void)scheduler

bool Tween::IsActive() const {
    TWEEN_STATE();
    // A bound tween counts as inactive as soon as its target no longer resolves, even if its data
    // is still stored and marked alive.
    return d && d->alive && (!d->bound || ObjectRegistry::Resolve(d->target));
}

bool Tween::IsPlaying() const {
    TWEEN_STATE();
    // IsActive is false when no data is found, which keeps d->playing from being read through
    // null.
    return IsActive() && d->playing;
}

Tween Tween::Pause() const {
    TWEEN_STATE();
    // Pausing only clears the flag; a paused tween is still active.
    if (d) d->playing = false;
    return *this;
}

Tween Tween::Play() const {
    TWEEN_STATE();
    if (d) d->playing = true;
    return *this;
}

void Tween::Kill(bool complete) const {
    TWEEN_STATE();
    if (d) scheduler->Kill(*d, complete);
}

Tween Tween::SetDelay(float seconds) const {
    TWEEN_STATE();
    // The delay can be changed only until the tween starts moving; after that the call has no
    // effect. Negative delays become 0.
    if (d && !d->moving) d->delayLeft = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    TWEEN_STATE();
    if (d) {
        // Any negative count is stored as -1, and 0 is raised to 1: -5 becomes -1, 0 becomes 1,
        // and 3 stays 3.
        d->loops = loops < 0 ? -1 : std::max(loops, 1);
        d->loopType = type;
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    TWEEN_STATE();
    if (d) {
        d->ease = ease;
        // Drops a curve set earlier, so that the latest SetEase call decides the shape.
        d->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(std::string_view easeName) const {
    TWEEN_STATE();
    if (!d) return *this;
    // A known name goes through the enum overload and so also drops a custom curve; an unknown one
    // changes nothing, curve included.
    if (auto ease = EaseFromName(easeName)) return SetEase(*ease);
    Log::Warning(Concat("unknown ease '", easeName, "'; the tween keeps ", EaseName(d->ease)));
    return *this;
}

Tween Tween::SetEase(const Curve& curve) const {
    TWEEN_STATE();
    // The tween keeps its own copy, so the caller's curve may change or go away. The named ease
    // stays stored beside it.
    if (d) d->curve = std::make_unique<Curve>(curve);
    return *this;
}

Tween Tween::From() const {
    TWEEN_STATE();
    // The null pointer tells ApplyFrom that no explicit start value was given.
    if (d) scheduler->ApplyFrom(*d, nullptr);
    return *this;
}

// The number fills all four components, so it reaches whichever axis the tween uses: after
// DoMoveY, From(5) supplies 5 in y. The vector overloads pad with zeros instead.
Tween Tween::From(float value) const { return From(glm::vec4(value)); }
Tween Tween::From(const glm::vec2& value) const { return From(glm::vec4(value, 0.0f, 0.0f)); }
Tween Tween::From(const glm::vec3& value) const { return From(glm::vec4(value, 0.0f)); }

Tween Tween::From(const glm::vec4& value) const {
    TWEEN_STATE();
    if (d) scheduler->ApplyFrom(*d, &value);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    TWEEN_STATE();
    if (d) d->relative = relative;
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) const {
    TWEEN_STATE();
    if (d) d->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween Tween::SetId(std::string id) const {
    TWEEN_STATE();
    if (d) d->id = std::move(id);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    TWEEN_STATE();
    // There is one slot for this callback, so a second call replaces the first.
    if (d) d->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    TWEEN_STATE();
    if (d) d->onUpdate = std::move(callback);
    return *this;
}

#undef TWEEN_STATE

// --- factories ---

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // The null target makes this an unbound tween, as in the other To overloads; DoFloat, DoVector
    // and DoColor are the bound counterparts.
    return MakeValue<float>(nullptr, std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, glm::vec2 end,
         float duration) {
    return MakeValue<glm::vec2>(nullptr, std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, glm::vec3 end,
         float duration) {
    return MakeValue<glm::vec3>(nullptr, std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, glm::vec4 end,
         float duration) {
    return MakeValue<glm::vec4>(nullptr, std::move(getter), std::move(setter), end, duration);
}

Tween DoFloat(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration) {
    return MakeBoundValue<float>(target, std::move(getter), std::move(setter), end, duration);
}
Tween DoVector(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               glm::vec3 end, float duration) {
    return MakeBoundValue<glm::vec3>(target, std::move(getter), std::move(setter), end, duration);
}
Tween DoColor(Ref<Object> target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
              glm::vec4 end, float duration) {
    return MakeBoundValue<glm::vec4>(target, std::move(getter), std::move(setter), end, duration);
}

Tween DoMove(GameObject& target, glm::vec3 end, float duration) {
    return MakeTransform(target, TweenKind::Position, glm::vec4(end, 0.0f), duration);
}
Tween DoMoveX(GameObject& target, float end, float duration) {
    // The end value is copied into every component and the mask picks the one that counts, here x.
    // The other single-axis moves work the same way.
    return MakeTransform(target, TweenKind::Position, glm::vec4(end), duration, 0b001);
}
Tween DoMoveY(GameObject& target, float end, float duration) {
    return MakeTransform(target, TweenKind::Position, glm::vec4(end), duration, 0b010);
}
Tween DoMoveZ(GameObject& target, float end, float duration) {
    return MakeTransform(target, TweenKind::Position, glm::vec4(end), duration, 0b100);
}
Tween DoLocalMove(GameObject& target, glm::vec3 end, float duration) {
    return MakeTransform(target, TweenKind::LocalPosition, glm::vec4(end, 0.0f), duration);
}
Tween DoLocalMoveX(GameObject& target, float end, float duration) {
    return MakeTransform(target, TweenKind::LocalPosition, glm::vec4(end), duration, 0b001);
}
Tween DoLocalMoveY(GameObject& target, float end, float duration) {
    return MakeTransform(target, TweenKind::LocalPosition, glm::vec4(end), duration, 0b010);
}
Tween DoLocalMoveZ(GameObject& target, float end, float duration) {
    return MakeTransform(target, TweenKind::LocalPosition, glm::vec4(end), duration, 0b100);
}

Tween DoRotate(GameObject& target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotation(target, TweenKind::Rotation, endEuler, duration, mode);
}
Tween DoLocalRotate(GameObject& target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotation(target, TweenKind::LocalRotation, endEuler, duration, mode);
}

Tween DoScale(GameObject& target, glm::vec3 end, float duration) {
    return MakeTransform(target, TweenKind::Scale, glm::vec4(end, 0.0f), duration);
}
Tween DoScale(GameObject& target, float end, float duration) {
    // Spreads one factor over x, y and z for a uniform scale.
    return MakeTransform(target, TweenKind::Scale, glm::vec4(end, end, end, 0.0f), duration);
}

Tween DoJump(GameObject& target, glm::vec3 end, float jumpPower, int numJumps, float duration) {
    Tween t = MakeTransform(target, TweenKind::Jump, glm::vec4(end, 0.0f), duration);
    if (TweenData* d = Scheduler().Find(t)) {
        d->jumpPower = jumpPower;
        // At least one jump is made, so 0 or a negative count becomes 1.
        d->numJumps = std::max(numJumps, 1);
    }
    return t;
}

Tween DoPath(GameObject& target, std::vector<glm::vec3> points, float duration) {
    // The end value is a zero placeholder; the route is in the points, which are moved into the
    // stored data once the tween exists.
    Tween t = MakeTransform(target, TweenKind::Path, glm::vec4(0.0f), duration);
    if (TweenData* d = Scheduler().Find(t)) d->points = std::move(points);
    return t;
}

int KillTweensOf(const Object& target, bool complete) {
    TweenScheduler* s = CurrentScheduler();
    // With no current world or no scheduler there is nothing to kill, so the count is 0.
    return s ? s->KillTweensOf(target, complete) : 0;
}

int KillTweens(std::string_view id, bool complete) {
    TweenScheduler* s = CurrentScheduler();
    return s ? s->KillTweens(id, complete) : 0;
}

}  // namespace Tweens

// --- data ---

void RegisterTweenTypes() {
    // The loop takes each name from EaseName and runs up to InOutBounce, so an ease added after
    // that enumerator would not be registered unless the bound moves too.
    std::vector<std::pair<std::string, int>> eases;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
        eases.emplace_back(std::string(EaseName(static_cast<Ease>(i))), i);
    RegisterEnum<Ease>("Ease", std::move(eases));
    // These numbers are written by hand and must be kept equal to the enumerators' values, here
    // and for RotateMode, or data would select the wrong mode.
    RegisterEnum<LoopType>("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    RegisterEnum<RotateMode>("RotateMode", {{"Fast", 0}, {"FastBeyond360", 1}});
    RegisterStruct<Keyframe>("Keyframe");
    RegisterStruct<Curve>("Curve");
}

}  // namespace engine
