// Piling up the gift boxes.
#include "game/levels/decor/RoomDecorManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Builds the pile of gift boxes by copying one model and setting each copy on top of the last.
// AddBox finds the place from the top box still alive and the new copy's height, then hands the
// copy to the player so that it travels along. The height comes from RenderedHeight, which lets
// GrowBounds walk the active objects and widen one low and high pair with the world heights of
// their mesh bounds. An inactive object leaves out its whole branch.
void GrowBounds(engine::GameObject& object, float& low, float& high) {
    if (!object.activeInHierarchy()) return;
    if (engine::MeshRenderer* mesh = object.GetComponent<engine::MeshRenderer>()) {
        const engine::MeshData& shape = mesh->meshData();
        const glm::mat4& toWorld = object.transform().localToWorldMatrix();
        // The bits of `corner` choose min or max per axis: 5 is binary 101, so max x, min y, max
        // z. All eight are needed because a rotated box can have any of them highest.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? shape.boundsMax.x : shape.boundsMin.x,
                                  (corner & 2) ? shape.boundsMax.y : shape.boundsMin.y,
                                  (corner & 4) ? shape.boundsMax.z : shape.boundsMin.z);
            const float y = (toWorld * glm::vec4(local, 1.0f)).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    for (engine::Transform* child : object.transform().children()) GrowBounds(child->gameObject(), low, high);
}

}  // namespace

float RenderedHeight(engine::GameObject& object) {
    // The range starts inside out, so the first corner sets both ends; with no mesh found, high
    // stays below low and the result is 0.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    GrowBounds(object, low, high);
    return high >= low ? high - low : 0.0f;
}

void DecorBoxe::Reflect(engine::TypeBuilder<DecorBoxe>& t) { t.Field("Index", &DecorBoxe::Index); }


void RoomDecorManager::AddBox(int Index) {
    const DecorBoxe* original = GiftBox.get();
    if (!original) return;
    engine::GameObject* copy = engine::Instantiate(original->gameObject());
    glm::vec3 place = strollerPos ? strollerPos->transform().position() : transform().position();
    // Boxes that left the pile (destroyed by the level) are skipped over.
    std::erase_if(boxes, [](const engine::Ref<DecorBoxe>& box) { return !box; });
    // Needs the clean-up above, since back() must be a living box.
    if (!boxes.empty()) {
        PreviousBoxOffset = boxes.back()->transform().position();
        // Measured on the copy before it is moved, which does not change its height. A top box at
        // y 1.0 and a height of 0.4 put the new one at 1.4.
        BoxOffset = {0.0f, RenderedHeight(*copy), 0.0f};
        place = PreviousBoxOffset + BoxOffset;
    }
    copy->transform().SetPosition(place);
    meter::Burst(ParticleType::Poof, place);
    meter::PlaySound(SoundType::Pick3, 1.0f);
    DecorBoxe* box = copy->GetComponent<DecorBoxe>();
    box->Index = Index;
    const GameManager* manager = meter::Manager();
    // Parented after placing, with the world position kept; without a player the box stays where
    // it was put.
    if (const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr)
        copy->transform().SetParent(&player->transform(), true);
    // Appending keeps the order bottom first, on which the next AddBox and the ending both rely.
    boxes.push_back(box);
    temp = box;
}

void RoomDecorManager::Reflect(engine::TypeBuilder<RoomDecorManager>& t) {
    t.Field("GiftBox", &RoomDecorManager::GiftBox)
        .Field("strollerPos", &RoomDecorManager::strollerPos)
        .Field("boxes", &RoomDecorManager::boxes)
        .Field("PreviousBoxOffset", &RoomDecorManager::PreviousBoxOffset)
        .Field("BoxOffset", &RoomDecorManager::BoxOffset)
        .Field("temp", &RoomDecorManager::temp)
        .Method("AddBox", &RoomDecorManager::AddBox);
}

}  // namespace game
