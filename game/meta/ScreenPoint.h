// Screen points of UI nodes, for icons that fly between places on different parents: the pivot
// of a node in screen pixels (origin top-left, y down), and placing a node's pivot on one.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class RectNode;
}  // namespace engine

namespace game {

/// The pivot of `node` in screen pixels; nothing when it is not under a canvas.
std::optional<glm::vec2> ScreenPointOf(const engine::RectNode& node);

/// A world point in screen pixels as the level controller's MainCamera sees it; nothing without
/// that camera or for a point behind it.
std::optional<glm::vec2> WorldToScreenPoint(glm::vec3 world);

/// Moves `node` (through its anchored position) so that its pivot lands on `screen` pixels.
/// Nothing happens when it is not under a canvas or a parent is scaled to nothing.
void PlaceAtScreenPoint(engine::RectNode& node, glm::vec2 screen);

}  // namespace game
