// A gem's states and the effects of the machines and gates on it.
#include "game/levels/stack/GemProperties.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/levels/stack/StackLine.h"

namespace game {


void GemProperties::Start() {
    // Taken before the first pulse, because this size is what Pulse hands on as the gem's resting
    // scale; a value read in mid-swell would become the new normal.
    initObjSize = transform().localScale();
    // Seeds the colour from the material, so a gem polished before it meets a colour gate shines
    // in its authored colour rather than the white default of lastClr.
    if (const engine::MeshRenderer* diamond = Objs.DiamondRender.get()) lastClr = diamond->sharedMaterial().color;
}

// The result tells the gate whether to press its crusher: the first pass returns true, a second
// finds the mud hidden and returns false.
bool GemProperties::Crush() {
    if (!engine::ActiveInHierarchy(Objs.Mud)) return false;
    Objs.Mud->SetActive(false);
    activeBroken();
    Pulse(0.5f);
    return true;
}

void GemProperties::activeBroken() {
    stack::SlowDown(0.5f);
    // Checked after the slow-down, so a low-memory device loses only the debris and still gets the
    // slow-down.
    if (stack::LowMemoryDevice()) return;
    Release(Objs.brokenDirt, 4.0f, 6.0f);
}

void GemProperties::activeBroken_Gem() {
    // Tests the raw stone itself, so callers must come here before hiding it.
    if (!engine::ActiveInHierarchy(Objs.Raw)) return;
    stack::SlowDown(0.5f);
    if (stack::LowMemoryDevice()) return;
    Release(Objs.brokenGem, 2.0f, 3.0f);
}

void GemProperties::Release(const std::vector<engine::Ref<engine::GameObject>>& debris, float minSeconds,
                            float maxSeconds) {
    stack::ReleaseDebris(debris, minSeconds, maxSeconds);
}

void GemProperties::Diamond_Shape() {
    if (engine::ActiveInHierarchy(Objs.Mud)) return;  // the mud comes off first
    // Must precede the hiding of Raw below, or activeBroken_Gem would return early and throw no
    // debris. A gem already cut skips this step.
    if (!engine::ActiveInHierarchy(Objs.Diamond)) activeBroken_Gem();
    if (engine::GameObject* raw = Objs.Raw.get()) raw->SetActive(false);
    if (engine::GameObject* diamond = Objs.Diamond.get()) diamond->SetActive(true);
    Pulse(0.5f);
}

void GemProperties::changeColor(const glm::vec4& clr) {
    if (engine::MeshRenderer* diamond = Objs.DiamondRender.get()) updateColor(*diamond, clr);
    // Stored even without a renderer; a later Shine reads it to rebuild its block.
    lastClr = clr;
    stack::SlowDown(0.5f);
    Spin();
}

void GemProperties::Shine() {
    if (engine::MeshRenderer* diamond = Objs.DiamondRender.get()) updateShine(*diamond);
    stack::SlowDown(0.5f);
    Spin();
}

// A fresh block each time: a colour drops an earlier shine, a shine keeps the colour it is given.
void GemProperties::updateColor(engine::MeshRenderer& renderer, const glm::vec4& clr) {
    engine::PropertyBlock block;
    block.SetColor("_Color", clr);
    renderer.SetPropertyBlock(block);
}

void GemProperties::updateShine(engine::MeshRenderer& renderer) {
    engine::PropertyBlock block;
    // The new block starts without a colour, so the last one is written again beside the shine
    // values.
    block.SetColor("_Color", lastClr);
    block.SetFloat("_Shininess", 0.05f);
    block.SetColor("_ReflectColor", glm::vec4(1.0f));
    renderer.SetPropertyBlock(block);
}

void GemProperties::Pulse(float size) {
    stack::Pulse(gameObject(), initObjSize, size);
}

void GemProperties::Spin() {
    stack::Spin(gameObject());
}

void RingType::Reflect(engine::TypeBuilder<RingType>& t) {
    t.Field("Parent", &RingType::Parent)
        .Field("Mud", &RingType::Mud)
        .Field("Raw", &RingType::Raw)
        .Field("Diamond", &RingType::Diamond)
        .Field("DiamondRender", &RingType::DiamondRender)
        .Field("brokenDirt", &RingType::brokenDirt)
        .Field("brokenGem", &RingType::brokenGem);
}

void GemProperties::Reflect(engine::TypeBuilder<GemProperties>& t) {
    // Objs is a nested RingType, whose own fields are registered in RingType::Reflect.
    t.Field("Objs", &GemProperties::Objs)
        .Field("initObjSize", &GemProperties::initObjSize)
        .Field("lastClr", &GemProperties::lastClr)
        .Method("Diamond_Shape", &GemProperties::Diamond_Shape)
        .Method("Shine", &GemProperties::Shine)
        .Method("activeBroken_Gem", &GemProperties::activeBroken_Gem);
}

}  // namespace game
