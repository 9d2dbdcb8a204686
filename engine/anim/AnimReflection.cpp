// Reflection tables of the animation module, so that data files can define a controller.
#include "engine/anim/Anim.h"

#include "engine/data/Reflection.h"

namespace engine {

// Ties the names used in data files to the members of the controller structs and of Animator. Each
// Reflect lists one type's fields, and RegisterAnimTypes registers the enums, the structs and the
// component under their names. A renamed string here changes what data files must say, even if the
// C++ member keeps its name.
void AnimParameter::Reflect(TypeBuilder<AnimParameter>& t) {
    t.Field("name", &AnimParameter::name).Field("kind", &AnimParameter::kind).Field("defaultValue", &AnimParameter::defaultValue);
}

void AnimState::Reflect(TypeBuilder<AnimState>& t) {
    t.Field("name", &AnimState::name)
        .Field("length", &AnimState::length)
        .Field("loop", &AnimState::loop)
        .Field("speed", &AnimState::speed);
}

void AnimCondition::Reflect(TypeBuilder<AnimCondition>& t) {
    t.Field("parameter", &AnimCondition::parameter)
        .Field("mode", &AnimCondition::mode)
        .Field("threshold", &AnimCondition::threshold);
}

void AnimTransition::Reflect(TypeBuilder<AnimTransition>& t) {
    t.Field("from", &AnimTransition::from)
        .Field("to", &AnimTransition::to)
        .Field("conditions", &AnimTransition::conditions)
        .Field("exitTime", &AnimTransition::exitTime)
        .Field("duration", &AnimTransition::duration)
        .Field("canTransitionToSelf", &AnimTransition::canTransitionToSelf);
}

// Besides the data fields, three calls are exposed by name. "Play" is bound to PlayFromStart,
// because a pointer to Play itself would need both arguments: default arguments aren't part of a
// member pointer.
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayFromStart);
}

// The numbers repeat the declaration order of the enums, so Bool, the third kind, is 2. Reordering
// an enum means changing its list here too.
void RegisterAnimTypes() {
    RegisterEnum<AnimParameterKind>("AnimParameterKind",
                                    {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
    RegisterEnum<AnimConditionMode>(
        "AnimConditionMode",
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
    RegisterStruct<AnimParameter>("AnimParameter");
    RegisterStruct<AnimState>("AnimState");
    RegisterStruct<AnimCondition>("AnimCondition");
    RegisterStruct<AnimTransition>("AnimTransition");
    RegisterComponent<Animator>("Animator");
}

}  // namespace engine
