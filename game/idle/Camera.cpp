// The idle camera rig: its offset extension and the narrow-screen pull-back.
#include <algorithm>

#include "engine/data/Reflection.h"
#include "engine/ui/Input.h"
#include "game/idle/CameraOffset.h"
#include "game/idle/HightAdjust.h"

namespace game {

void CameraOffset::Awake() {
    // The resting place is read once. LateUpdate starts from it every frame, so the offset never
    // adds up, and any other change to the camera's local position is overwritten.
    if (engine::GameObject* camera = view.get()) basePosition_ = camera->transform().localPosition();
}

void CameraOffset::LateUpdate() {
    if (engine::GameObject* camera = view.get()) {
        engine::Transform& t = camera->transform();
        // The rotation turns the offset from the camera's axes into the rig's: with the camera
        // turned 90 degrees about y, (0, 0, -1) becomes (-1, 0, 0).
        t.SetLocalPosition(basePosition_ + t.localRotation() * offset);
    }
}

void CameraOffset::Reflect(engine::TypeBuilder<CameraOffset>& t) {
    t.Field("view", &CameraOffset::view).Field("offset", &CameraOffset::offset);
}

float HightAdjust::PullBack(float width, float height) {
    if (height <= 0.0f) return 0.0f;
    // A 2:3 screen gives 4.44 - 5 = -0.56; 9:16 gives 3.75 - 5 = -1.25, which is held at -1.
    return std::clamp(width / height * 20.0f / 3.0f - 5.0f, -1.0f, 0.0f);
}

void HightAdjust::Start() {
    CameraOffset* rig = gameObject().GetComponent<CameraOffset>();
    if (!rig) return;
    startOffset_ = rig->offset;
    rig->offset = startOffset_ + glm::vec3(0.0f, 0.0f,
                                           PullBack(static_cast<float>(engine::Screen::width()),
                                                    static_cast<float>(engine::Screen::height())));
}

void HightAdjust::Reflect(engine::TypeBuilder<HightAdjust>&) {}

}  // namespace game
