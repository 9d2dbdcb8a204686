// Rolling the rug out.
#include "game/levels/decor/RugMovemnt.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Rolls a cylinder towards the finish line and stretches the rug's surface behind it. StartWorking
// picks the picture, puts the roll back at the start and sets canWork; Update then moves the roll
// each frame and derives the surface's place and size from the roll's local z. FinishZ gives 0
// when there is no finish line, so the roll then stops at world z 0.
float FinishZ() {
    const GameManager* manager = meter::Manager();
    const engine::GameObject* finish = manager ? manager->FinishLine.get() : nullptr;
    return finish ? finish->transform().position().z : 0.0f;
}

}  // namespace

void RugMovemnt::Data::Reflect(engine::TypeBuilder<Data>& t) { t.Field("_img", &Data::_img); }

void RugMovemnt::StartWorking(const DecoreReference::ObjData& data) {
    if (data.index >= 0 && data.index < static_cast<int>(_Data.size())) {
        const std::string& picture = _Data[static_cast<std::size_t>(data.index)]._img;
        if (engine::SpriteRenderer* surface = SpriteObj.get()) surface->sprite = picture;
        if (engine::MeshRenderer* roll = Roll ? Roll->GetComponent<engine::MeshRenderer>() : nullptr) {
            // The block is read, changed and written back, so that other properties already set on
            // the roll survive.
            engine::PropertyBlock block = roll->GetPropertyBlock();
            block.SetTexture("_MainTex", picture);
            roll->SetPropertyBlock(block);
        }
    } else {
        engine::Log::Error(engine::Concat("RugMovemnt on '", gameObject().transform().path(), "' has no picture ",
                                          std::to_string(data.index)));
    }
    // Reached with or without a picture, so a bad index still unrolls the rug.
    canWork = true;
    if (engine::GameObject* roll = Roll.get()) {
        // The roll is hidden at the end of a run, so a new start has to show it again.
        roll->SetActive(true);
        const glm::vec3 at = roll->transform().localPosition();
        roll->transform().SetLocalPosition({at.x, at.y, 0.0f});
    }
}

void RugMovemnt::Update() {
    engine::GameObject* roll = Roll.get();
    if (!roll) return;
    engine::Transform& r = roll->transform();
    if (canWork) {
        // Compared in world space and tested before the step, so the roll can end up to one step
        // past the line.
        if (r.position().z < FinishZ()) {
            r.Translate(r.forward() * RollSpeed, engine::Space::Self);
        } else {
            canWork = false;
            roll->SetActive(false);
        }
    }
    // Runs whether or not the roll moves; the hidden roll keeps its position, and so the finished
    // rug keeps its length.
    if (engine::SpriteRenderer* surface = SpriteObj.get()) {
        engine::Transform& s = surface->transform();
        const float length = r.localPosition().z;
        // The centre lies halfway to the roll: at length 8 it is at z 4, and the surface reaches
        // from 0 to 8.
        s.SetLocalPosition({0.0f, spriteHeight, length * 0.5f});
        const float scaleZ = s.localScale().z;
        // Dividing cancels the surface's own scale: length 8 at scale 2 gives size 4. A zero scale
        // uses the length as it is, to avoid dividing by zero.
        surface->size = {width, scaleZ != 0.0f ? length / scaleZ : length};
    }
}

void RugMovemnt::Reflect(engine::TypeBuilder<RugMovemnt>& t) {
    t.Field("_Data", &RugMovemnt::_Data)
        .Field("Roll", &RugMovemnt::Roll)
        .Field("SpriteObj", &RugMovemnt::SpriteObj)
        .Field("width", &RugMovemnt::width)
        .Field("spriteHeight", &RugMovemnt::spriteHeight)
        .Field("RollSpeed", &RugMovemnt::RollSpeed)
        .Field("canWork", &RugMovemnt::canWork);
}

}  // namespace game
