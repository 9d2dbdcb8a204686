// A crown's parts and the effects of the machines and gates on it.
#include "game/levels/stack/CrownProperties.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/StackLine.h"

namespace game {

// Keeps one crown's look in step with what has been done to it, by showing and hiding the objects
// of its parts. There is no separate progress state: a part counts as fitted when either variant
// is active in the hierarchy, and that test decides whether the crusher or a gate has any effect.
// Crush shows the base, which opens the way for the part gates, and they all go through AddPart.
// Paint and shine work apart from this through property blocks, sharing lastClr so that a shine
// can repeat the latest colour.
bool Items::isActive() const { return engine::ActiveInHierarchy(Good) || engine::ActiveInHierarchy(Bad); }

void Items::disable() {
    SetShown(Good, false);
    SetShown(Bad, false);
}

// Takes the resting scale before any pulse has changed it; a scale read in mid-pulse would become
// the new normal size.
void CrownProperties::Start() {
    initObjSize = transform().localScale();
    // The first renderer that is set supplies the colour. If none is set, lastClr keeps the value
    // it already had.
    for (const engine::Ref<engine::MeshRenderer>& renderer : Objs.CrownRendrers)
        if (renderer) {
            lastClr = renderer->sharedMaterial().color;
            break;
        }
}

bool CrownProperties::Crush() {
    if (!Objs.Ore.isActive()) return false;
    // A bad ore shell, where a crown has one, stays on.
    SetShown(Objs.Ore.Good, false);
    // From here on the design, cloth and cage gates work, since they test this part.
    SetShown(Objs.CrownBase.Good, true);
    activeBroken_Iron();
    ScaleUp();
    return true;
}

void CrownProperties::activeBroken_Iron() {
    // Comes before the memory check, so low-memory devices skip the debris but still get the
    // slow-down.
    stack::SlowDown(0.5f);
    if (stack::LowMemoryDevice()) return;
    stack::ReleaseDebris(Objs.brokenIronOre, 2.0f, 3.0f);
}

// Either variant of the needed part will do: a bad ball still lets a sign be put on. Both variants
// are hidden before one is shown, so passing a good gate after a bad one swaps the part and never
// shows the two together. A bad part returns early and gets no pulse.
void CrownProperties::AddPart(const Items& needs, Items& part, bool isbad) {
    if (!needs.isActive()) return;
    part.disable();
    if (isbad) {
        SetShown(part.Bad, true);
        return;
    }
    SetShown(part.Good, true);
    ScaleUp();
}

// The first argument is the part that must already show. A sign therefore needs base, cage and
// ball in that order; on a crown with a cage but no ball, the sign gate does nothing.
void CrownProperties::CrownDesign(bool isbad) { AddPart(Objs.CrownBase, Objs.CrownDesign, isbad); }
void CrownProperties::Cloth(bool isbad) { AddPart(Objs.CrownBase, Objs.Cloth, isbad); }
void CrownProperties::Cage(bool isbad) { AddPart(Objs.CrownBase, Objs.Cage, isbad); }
void CrownProperties::RoyalBall(bool isbad) { AddPart(Objs.Cage, Objs.Ball, isbad); }
void CrownProperties::Sign(bool isbad) { AddPart(Objs.Ball, Objs.Sign, isbad); }

void CrownProperties::changeColor(const glm::vec4& clr) {
    updateColor(Objs.CrownRendrers, clr);
    // Remembered for Shine, which paints with this colour again.
    lastClr = clr;
    stack::SlowDown(0.5f);
    stack::Spin(gameObject());
}

void CrownProperties::Shine() {
    updateShine(Objs.CrownRendrers);
    stack::SlowDown(0.5f);
    stack::Spin(gameObject());
}

// A fresh block each time: a colour drops an earlier shine, a shine keeps the colour it is given.
void CrownProperties::updateColor(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                                  const glm::vec4& clr) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : renderers) {
        if (!renderer) continue;
        engine::PropertyBlock block;
        block.SetColor("_Color", clr);
        renderer->SetPropertyBlock(block);
    }
}

void CrownProperties::updateShine(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : renderers) {
        if (!renderer) continue;
        engine::PropertyBlock block;
        // The new block replaces the old one whole, so the colour has to be written again or the
        // paint would be lost with it.
        block.SetColor("_Color", lastClr);
        block.SetFloat("_Shininess", 0.05f);
        block.SetColor("_ReflectColor", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        renderer->SetPropertyBlock(block);
    }
}

// Passes the stored scale rather than the current one, so pulses in quick succession do not build
// on each other's enlarged size.
void CrownProperties::ScaleUp() { stack::Pulse(gameObject(), initObjSize, 0.5f); }

void Items::Reflect(engine::TypeBuilder<Items>& t) { t.Field("Good", &Items::Good).Field("Bad", &Items::Bad); }

void CrownType::Reflect(engine::TypeBuilder<CrownType>& t) {
    t.Field("Parent", &CrownType::Parent)
        .Field("Ore", &CrownType::Ore)
        .Field("CrownBase", &CrownType::CrownBase)
        .Field("Cloth", &CrownType::Cloth)
        .Field("Sign", &CrownType::Sign)
        .Field("Ball", &CrownType::Ball)
        .Field("CrownDesign", &CrownType::CrownDesign)
        .Field("Cage", &CrownType::Cage)
        .Field("CrownRendrers", &CrownType::CrownRendrers)
        .Field("brokenIronOre", &CrownType::brokenIronOre);
}

void CrownProperties::Reflect(engine::TypeBuilder<CrownProperties>& t) {
    t.Field("Objs", &CrownProperties::Objs)
        .Field("initObjSize", &CrownProperties::initObjSize)
        .Field("lastClr", &CrownProperties::lastClr)
        .Method("Shine", &CrownProperties::Shine)
        .Method("activeBroken_Iron", &CrownProperties::activeBroken_Iron);
}

}  // namespace game
