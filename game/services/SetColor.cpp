// A renderer's colour override.
#include "game/services/SetColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"

namespace game {

void SetColor::Awake() {
    // A renderer assigned beforehand is kept. This happens in Awake so that the reference is
    // filled before Start calls Set; without any renderer it stays null and Set returns silently.
    if (!ren) ren = engine::Ref<engine::MeshRenderer>(gameObject().GetComponent<engine::MeshRenderer>());
}

void SetColor::Start() {
    // Loaded data can overwrite the initial names with empty strings, so the defaults are put back
    // before the first Set from here.
    if (propertyColor.empty()) propertyColor = "_Color";
    if (propertyTexture.empty()) propertyTexture = "_MainTex";
    Set();
}

void SetColor::Set() {
    engine::MeshRenderer* renderer = ren.get();
    if (!renderer) return;
    // Any slot but 0, negative ones included, ends here with the renderer's present overrides
    // untouched.
    if (MatIndex != 0) {
        engine::Log::Warning("SetColor on '" + gameObject().transform().path() + "': material slot " +
                             std::to_string(MatIndex) + " does not exist (renderers have slot 0 only)");
        return;
    }
    // The block is built anew each time, so a texture from an earlier Set is not carried over once
    // changeTexture is off.
    engine::PropertyBlock block;
    block.SetColor(propertyColor, color);
    if (changeTexture) block.SetTexture(propertyTexture, texture);
    renderer->SetPropertyBlock(block);
}

void SetColor::Reflect(engine::TypeBuilder<SetColor>& t) {
    t.Field("ren", &SetColor::ren)
        .Field("MatIndex", &SetColor::MatIndex)
        .Field("color", &SetColor::color)
        .Field("propertyColor", &SetColor::propertyColor)
        .Field("changeTexture", &SetColor::changeTexture)
        .Field("texture", &SetColor::texture)
        .Field("propertyTexture", &SetColor::propertyTexture)
        .Method("Set", &SetColor::Set);
}

}  // namespace game
