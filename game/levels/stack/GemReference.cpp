// The gem line: joining, the follow step, losing the front gem and the gate effects.
#include "game/levels/stack/GemReference.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/levels/stack/StackLine.h"
#include "game/runner/PlayerMovement.h"

namespace game {

// Turns the events of a gem level into changes to the line or to a single gem. The gate methods
// look up the GemProperties of the object that entered, buzz, and pass the effect on to it.
// Joining, following, losing and collecting go through the shared stack helpers, with
// AllObjsToFollow as their common state: a join or a loss changes which gems the next follow step
// moves.
GemProperties* GemReference::GemOf(engine::GameObject* object) const {
    return object ? object->GetComponent<GemProperties>() : nullptr;
}

void GemReference::IncreaseMold(engine::GameObject* NewRing) {
    GemProperties* gem = GemOf(NewRing);
    if (!gem) return;  // only gems make a line
    stack::Join<Pickable_Gem>(*NewRing, *gem, AllObjsToFollow, MainObj.get(), Things.get());
}

void GemReference::LerpMethod() {
    const GemProperties* main = MainObj.get();
    if (!main) return;
    ObjtoFollow = stack::Follow(*main, AllObjsToFollow, velocity, desirePos, maxDistance, engine::Time::deltaTime());
}

bool GemReference::KillMold(engine::GameObject* NewRing, bool canKill) {
    // The gem taken is the front one, not necessarily the one that was hit: with gems 0, 1 and 2
    // in line, an obstacle touching gem 0 costs gem 2. It leaves the list here, before its
    // shrinking starts, so the follow step no longer moves it.
    engine::Ref<GemProperties> front = stack::TakeFront(AllObjsToFollow, MainObj.get(), Things.get(), NewRing);
    if (!front) return false;
    // Without canKill the gem has still left the line and the result is still true; only the
    // debris, buzz, sound and shrinking are left out.
    if (canKill) StartRoutine(KillGem(front));
    return true;
}

engine::Routine GemReference::KillGem(engine::Ref<GemProperties> gem) {
    if (!gem) co_return;
    engine::Ref<engine::GameObject> object = &gem->gameObject();
    // A pulse still running would grow it back.
    engine::Tweens::KillTweensOf(*object);
    // Read after the tweens are stopped, so a gem caught in mid-pulse shrinks from the size it has
    // at that moment.
    const glm::vec3 scale = object->transform().localScale();
    // Called before the gem shrinks and hides, while a raw stone can still pass the Shown test; a
    // gem already cut throws off nothing.
    gem->activeBroken_Gem();
    stack::Vibrate(20);
    stack::PlaySound(SoundType::Curse1, 0.5f);
    co_await stack::ShrinkAndHide(object, scale);
}

bool GemReference::Crush(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return false;
    // The buzz comes before the mud is checked, so a gem without mud still buzzes, although the
    // result is false.
    stack::VibrateBetween(40, 49);
    return gem->Crush();
}

void GemReference::Diamond_Shape(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->Diamond_Shape();
}

void GemReference::ChangeColor(engine::GameObject* RingObj, const glm::vec4& clr) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->changeColor(clr);
}

void GemReference::Shine(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    if (!gem) return;
    stack::VibrateBetween(25, 34);
    gem->Shine();
}

void GemReference::RandomColor(engine::GameObject* RingObj) {
    GemProperties* gem = GemOf(RingObj);
    // An empty palette ends here, before the buzz, so the draw below has at least one colour to
    // choose from.
    if (!gem || RandomColors.empty()) return;
    stack::VibrateBetween(25, 34);
    const int count = static_cast<int>(RandomColors.size());
    // lastColor starts at 0, so entry 0 counts as a repeat even at the first gate. There is only
    // one redraw, so the same colour can still come up twice running.
    selectedColor = stack::DrawColor(count, lastColor);
    gem->changeColor(RandomColors[selectedColor]);
    lastColor = selectedColor;
}

void GemReference::Setup() {
    if (engine::GameObject* container = Things.get()) container->SetActive(true);
}

bool GemReference::CollectItems() {
    return stack::CollectNext(AllObjsToFollow, collected);
}

void GemReference::Reflect(engine::TypeBuilder<GemReference>& t) {
    // Scene events reach CollectItems through CollectNext, which returns nothing, so its result is
    // dropped there.
    t.Field("MainObj", &GemReference::MainObj)
        .Field("maxDistance", &GemReference::maxDistance)
        .Field("Things", &GemReference::Things)
        .Field("RandomColors", &GemReference::RandomColors)
        .Field("AllObjsToFollow", &GemReference::AllObjsToFollow)
        .Field("velocity", &GemReference::velocity)
        .Field("lastColor", &GemReference::lastColor)
        .Field("selectedColor", &GemReference::selectedColor)
        .Field("collected", &GemReference::collected)
        .Field("ObjtoFollow", &GemReference::ObjtoFollow)
        .Field("desirePos", &GemReference::desirePos)
        .Method("Setup", &GemReference::Setup)
        .Method("CollectItems", &GemReference::CollectNext);
}

}  // namespace game
