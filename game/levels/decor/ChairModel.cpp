// Placing a row's models.
#include "game/levels/decor/ChairModel.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"

namespace game {

// Puts a copy of Model on each set anchor, parented to it, and animates it from zero scale at the
// drop height to full size and then down to local height 0. Each anchor is overwritten by its
// copy, so a second call would build on the models of the first.
void ChairModel::SetUp() {
    const engine::GameObject* model = Model.get();
    if (!model) return;
    for (engine::Ref<engine::GameObject>& anchor : Positions) {
        engine::GameObject* place = anchor.get();
        if (!place) continue;
        engine::Transform& at = place->transform();
        engine::GameObject* copy = engine::Instantiate(*model, at.position(), at.rotation(), &at);
        anchor = copy;
        engine::Transform& t = copy->transform();
        t.SetLocalScale(glm::vec3(0.0f));
        t.SetLocalPosition({t.localPosition().x, kDropHeight, t.localPosition().z});
        engine::Tweens::DoScale(*copy, glm::vec3(1.0f), kPopSeconds);
        // The delay equals the pop-up time, so the drop runs from 0.2 s to 0.7 s.
        engine::Tweens::DoLocalMoveY(*copy, 0.0f, kDropSeconds).SetDelay(kPopSeconds);
    }
}

void ChairModel::Reflect(engine::TypeBuilder<ChairModel>& t) {
    t.Field("Model", &ChairModel::Model).Field("Positions", &ChairModel::Positions).Method("SetUp", &ChairModel::SetUp);
}

}  // namespace game
