// CanvasGroup: its table and how groups combine down a chain of objects.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/UnitFloatCodec.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void GroupState::Apply(const GameObject& object) {
    // One group per object is the rule in practice; a second one is ignored.
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) return;
    alpha *= group->alpha.value();
    interactable = interactable && group->interactable;
    blocksRaycasts = blocksRaycasts && group->blocksRaycasts;
}

GroupState GroupState::Of(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) state.Apply(t->gameObject());
    return state;
}

}  // namespace engine
