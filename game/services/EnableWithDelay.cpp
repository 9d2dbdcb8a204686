// Delayed reveals of interface and scene objects.
#include "game/services/EnableWithDelay.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {
namespace {

// True when hiding `object` would hide `owner` too, and with it the routine that reveals.
bool HidesOwner(const engine::GameObject& object, const engine::Component& owner) {
    // Walks from the owner itself up to the root, so the owner's own object and each of its
    // ancestors count, while children and siblings do not.
    for (const engine::Transform* t = &owner.transform(); t; t = t->parent())
        if (&t->gameObject() == &object) return true;
    return false;
}

// Returns true only when the object was really hidden; a missing object or one that holds the
// owner gives false and is left as it was.
bool Hide(const engine::Ref<engine::GameObject>& ref, const engine::Component& owner) {
    engine::GameObject* object = ref.get();
    if (!object) return false;
    if (HidesOwner(*object, owner)) {
        engine::Log::Warning("'" + owner.transform().path() + "' cannot hide and reveal '" + object->transform().path() +
                             "': it holds the component that would show it again");
        return false;
    }
    object->SetActive(false);
    return true;
}

}  // namespace

void EnableWithDelay::OnEnable() {
    // All objects are hidden before the first wait, so later ones do not show while earlier ones
    // are pending. The type is written with its namespace because the member list of the same name
    // hides it inside the class.
    for (const game::ObjectsToShow& step : ObjectsToShow) Hide(step.obj, *this);
    StartRoutine(Reveal());
}

engine::Routine EnableWithDelay::Reveal() {
    // Goes by index because the list may change while the routine is suspended, which would
    // invalidate an iterator or a reference.
    for (std::size_t i = 0; i < ObjectsToShow.size(); ++i) {
        // Each delay counts from the previous step, not from the start: times of 1 and 2 show the
        // objects after about 1 and 3 seconds. A step with a missing object still uses up its
        // time.
        co_await engine::Wait{ObjectsToShow[i].time};
        if (i >= ObjectsToShow.size()) co_return;  // the list was changed while waiting
        engine::GameObject* object = ObjectsToShow[i].obj.get();
        if (object && !HidesOwner(*object, *this)) object->SetActive(true);
        // Puts at least one frame between two reveals, even when the next delay is 0.
        co_await engine::NextFrame{};
    }
}

void EnableLater::OnEnable() {
    // The reveal is started only if the hide succeeded, so an object that was refused or missing
    // gets no pending routine.
    if (Hide(obj, *this)) StartRoutine(Reveal());
}

engine::Routine EnableLater::Reveal() {
    co_await engine::Wait{time};
    // The reference is resolved after the wait, since the object may have been destroyed in the
    // meantime.
    if (engine::GameObject* object = obj.get()) object->SetActive(true);
}

void ObjectsToShow::Reflect(engine::TypeBuilder<ObjectsToShow>& t) {
    t.Field("obj", &ObjectsToShow::obj).Field("time", &ObjectsToShow::time);
}

void EnableWithDelay::Reflect(engine::TypeBuilder<EnableWithDelay>& t) {
    t.Field("ObjectsToShow", &EnableWithDelay::ObjectsToShow);
}

void EnableLater::Reflect(engine::TypeBuilder<EnableLater>& t) {
    t.Field("obj", &EnableLater::obj).Field("time", &EnableLater::time);
}

}  // namespace game
