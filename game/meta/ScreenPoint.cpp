#include "game/meta/ScreenPoint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

// The frame `node` lays out in: its parent's (the canvas's for a canvas child).
bool ParentFrame(const engine::RectNode& node, engine::UiFrame& frame, engine::Canvas** canvas) {
    const engine::Transform* parent = node.transform().parent();
    if (!parent) return false;
    return engine::FrameOf(parent->gameObject(), frame, canvas);
}

}  // namespace

std::optional<glm::vec2> ScreenPointOf(const engine::RectNode& node) {
    engine::UiFrame frame;
    engine::Canvas* canvas = nullptr;
    if (!engine::FrameOf(node.gameObject(), frame, &canvas) || !canvas) return std::nullopt;
    // The pivot is the one point of a rect that its own scale leaves in place.
    const glm::vec2 pivot = frame.local.min + frame.local.size() * node.pivot;
    return canvas->CanvasToScreen(frame.ToCanvas(pivot));
}

std::optional<glm::vec2> WorldToScreenPoint(glm::vec3 world) {
    GameManager::SetInstance();
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !manager->MainCamera) return std::nullopt;
    const auto* camera = manager->MainCamera->GetComponent<engine::Camera>();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return std::nullopt;  // behind the camera: no sensible place on screen
    return glm::vec2(screen);
}

void PlaceAtScreenPoint(engine::RectNode& node, glm::vec2 screen) {
    engine::UiFrame parent;
    engine::Canvas* canvas = nullptr;
    if (!ParentFrame(node, parent, &canvas) || !canvas) return;
    if (std::abs(parent.scale.x) < 1e-6f || std::abs(parent.scale.y) < 1e-6f) return;
    const glm::vec2 local = (canvas->ScreenToCanvas(screen) - parent.offset) / parent.scale;
    const glm::vec2 anchorLow = parent.local.min + parent.local.size() * node.anchorMin;
    const glm::vec2 anchorHigh = parent.local.min + parent.local.size() * node.anchorMax;
    node.anchoredPosition = local - (anchorLow + (anchorHigh - anchorLow) * node.pivot);
}

}  // namespace game
