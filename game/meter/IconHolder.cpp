// Icon choice and facing.
#include "game/meter/IconHolder.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"

namespace game {

// Picks a sprite by iconType and copies the camera's rotation to the icon in each LateUpdate.
// Setup does both look-ups, the sprite and the camera, and Start runs it once, so a later change
// of iconType shows after another Setup.
void IconData::Reflect(engine::TypeBuilder<IconData>& t) {
    t.Field("iconType", &IconData::iconType).Field("Icon", &IconData::Icon);
}

void IconHolder::Setup() {
    if (engine::SpriteRenderer* display = spriteRenderer.get()) {
        // A type with no entry leaves the sprite as it was.
        for (const IconData& entry : iconData)
            if (entry.iconType == iconType) display->sprite = entry.Icon;
    }
    const GameManager* manager = meter::Manager();
    camera_ = manager ? manager->MainCamera : nullptr;
}

void IconHolder::Start() { Setup(); }

// Turned like the camera, the icon's face (its -z side) looks back at it.
void IconHolder::LateUpdate() {
    // With no camera the icon keeps its last rotation.
    if (const engine::GameObject* camera = camera_.get()) transform().SetRotation(camera->transform().rotation());
}

void IconHolder::Reflect(engine::TypeBuilder<IconHolder>& t) {
    t.Field("iconData", &IconHolder::iconData)
        .Field("spriteRenderer", &IconHolder::spriteRenderer)
        .Field("iconType", &IconHolder::iconType)
        .Method("Setup", &IconHolder::Setup);
}

}  // namespace game
