// The crown line: joining, the follow step, losing the front crown and the gate effects.
#include "game/levels/stack/CrownRefrence.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/PickableCrown.h"
#include "game/levels/stack/StackLine.h"

namespace game {

// Runs the line of crowns behind the main one and passes gate and machine effects on to the single
// crown that was touched. Callers hand in plain game objects; each effect first looks up the
// CrownProperties here, and null or an object without that component ends the call with no effect.
// Joining, following, taking the front crown and collecting are done by shared stack helpers,
// which work on AllObjsToFollow together with MainObj and Things. What is particular to crowns,
// such as their parts, colours and way of breaking, stays in this class and in CrownProperties.
CrownProperties* CrownRefrence::CrownOf(engine::GameObject* object) const {
    return object ? object->GetComponent<CrownProperties>() : nullptr;
}

void CrownRefrence::IncreaseMold(engine::GameObject* NewCrown) {
    CrownProperties* crown = CrownOf(NewCrown);
    if (!crown) return;  // only crowns make a line
    // Dereferencing NewCrown is sound here because CrownOf returns null for a null object.
    stack::Join<PickableCrown>(*NewCrown, *crown, AllObjsToFollow, MainObj.get(), Things.get());
}

// Meant to be called once per frame, as it passes that frame's delta time. Without a main crown it
// leaves the follow state as it was.
void CrownRefrence::LerpMethod() {
    const CrownProperties* main = MainObj.get();
    if (!main) return;
    ObjtoFollow = stack::Follow(*main, AllObjsToFollow, velocity, desirePos, maxDistance, engine::Time::deltaTime());
}

// The result tells whether a crown was taken. It is true as soon as the routine is started, while
// the crown is still shrinking.
bool CrownRefrence::KillMold(engine::GameObject* NewCrown, bool sound) {
    engine::Ref<CrownProperties> front = stack::TakeFront(AllObjsToFollow, MainObj.get(), Things.get(), NewCrown);
    if (!front) return false;
    StartRoutine(KillCrown(front, sound));
    return true;
}

// The crown is taken by value because a coroutine outlives the call that starts it; a reference to
// the caller's local would dangle after the first suspension.
engine::Routine CrownRefrence::KillCrown(engine::Ref<CrownProperties> crown, bool sound) {
    if (!crown) co_return;
    engine::Ref<engine::GameObject> object = &crown->gameObject();
    // A pulse still running would grow it back.
    engine::Tweens::KillTweensOf(*object);
    // Read after the tweens are stopped, so the shrink starts from the size the crown really has,
    // even if a pulse was cut off halfway.
    const glm::vec3 scale = object->transform().localScale();
    crown->activeBroken_Iron();
    stack::Vibrate(20);
    // The flag silences just the curse; debris, slow-down and vibration happen either way.
    if (sound) stack::PlaySound(SoundType::Curse1, 0.5f);
    co_await stack::ShrinkAndHide(object, scale);
}

bool CrownRefrence::Crush(engine::GameObject* CrownObj) {
    CrownProperties* crown = CrownOf(CrownObj);
    if (!crown) return false;
    // Comes before the ore check, so a crown already out of its ore still vibrates although the
    // call returns false.
    stack::VibrateBetween(40, 49);
    return crown->Crush();
}

// Shared path of the five part gates, which differ only in the member function they pass. The
// vibration does not depend on the crown accepting the part: a sign gate vibrates even when there
// is no ball to carry the sign.
void CrownRefrence::AddPart(engine::GameObject* CrownObj, bool isBad, void (CrownProperties::*part)(bool)) {
    CrownProperties* crown = CrownOf(CrownObj);
    if (!crown) return;
    stack::VibrateBetween(25, 34);
    (crown->*part)(isBad);
}

void CrownRefrence::CrownDesign(engine::GameObject* CrownObj, bool isBad) {
    AddPart(CrownObj, isBad, &CrownProperties::CrownDesign);
}
void CrownRefrence::Cloth(engine::GameObject* CrownObj, bool isBad) { AddPart(CrownObj, isBad, &CrownProperties::Cloth); }
void CrownRefrence::Cage(engine::GameObject* CrownObj, bool isBad) { AddPart(CrownObj, isBad, &CrownProperties::Cage); }
void CrownRefrence::RoyalBall(engine::GameObject* CrownObj, bool isBad) {
    AddPart(CrownObj, isBad, &CrownProperties::RoyalBall);
}
void CrownRefrence::Sign(engine::GameObject* CrownObj, bool isBad) { AddPart(CrownObj, isBad, &CrownProperties::Sign); }

void CrownRefrence::ChangeColor(engine::GameObject* CrownObj, const glm::vec4& clr) {
    CrownProperties* crown = CrownOf(CrownObj);
    if (!crown) return;
    stack::VibrateBetween(25, 34);
    crown->changeColor(clr);
}

void CrownRefrence::Shine(engine::GameObject* CrownObj) {
    CrownProperties* crown = CrownOf(CrownObj);
    if (!crown) return;
    stack::VibrateBetween(25, 34);
    crown->Shine();
}

void CrownRefrence::RandomColor(engine::GameObject* CrownObj) {
    CrownProperties* crown = CrownOf(CrownObj);
    // An empty palette has to stop here, since any index into it would be out of range.
    if (!crown || RandomColors.empty()) return;
    stack::VibrateBetween(25, 34);
    // Used directly as an index, so the draw must lie between 0 and size - 1; with four colours
    // that is 0 to 3.
    selectedColor = stack::DrawColor(static_cast<int>(RandomColors.size()), lastColor);
    crown->changeColor(RandomColors[selectedColor]);
    // Updated after the draw, so the next call hands over this index as the previous one.
    lastColor = selectedColor;
}

// Judges the main crown by cloth and sign alone: a bad cage or ball with a good cloth and sign
// gives false. No main crown also gives false, so a caller cannot tell a missing crown from a good
// one.
bool CrownRefrence::IsMainCrownBad() const {
    const CrownProperties* main = MainObj.get();
    if (!main) return false;
    return engine::ActiveInHierarchy(main->Objs.Cloth.Bad) || engine::ActiveInHierarchy(main->Objs.Sign.Bad);
}

void CrownRefrence::Setup() {
    if (engine::GameObject* container = Things.get()) container->SetActive(true);
}

bool CrownRefrence::CollectItems() { return stack::CollectNext(AllObjsToFollow, collected); }

void CrownRefrence::Reflect(engine::TypeBuilder<CrownRefrence>& t) {
    t.Field("MainObj", &CrownRefrence::MainObj)
        .Field("maxDistance", &CrownRefrence::maxDistance)
        .Field("Things", &CrownRefrence::Things)
        .Field("RandomColors", &CrownRefrence::RandomColors)
        .Field("AllObjsToFollow", &CrownRefrence::AllObjsToFollow)
        .Field("velocity", &CrownRefrence::velocity)
        .Field("lastColor", &CrownRefrence::lastColor)
        .Field("selectedColor", &CrownRefrence::selectedColor)
        .Field("collected", &CrownRefrence::collected)
        .Field("ObjtoFollow", &CrownRefrence::ObjtoFollow)
        .Field("desirePos", &CrownRefrence::desirePos)
        .Method("Setup", &CrownRefrence::Setup)
        .Method("CollectItems", &CrownRefrence::CollectNext);
}

}  // namespace game
