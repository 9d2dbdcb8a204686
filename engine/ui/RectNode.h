// RectNode: a UI object's rectangle, placed by anchors in its parent's rect (or the canvas's),
// with a pivot, an offset and a size. The object's Transform local scale scales the rect and
// everything under it about the pivot (the UI animations tween that scale).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <class C>
class TypeBuilder;
class Canvas;
class GameObject;

class RectNode : public Component {
public:
    /// Corners of the anchor box as fractions of the parent rect, (0, 0) bottom-left to (1, 1)
    /// top-right. Equal corners pin a point; different ones stretch. (0.5, 0.5) by default.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    /// The point of this rect that sits at the anchors, 0..1 of its own size. Centre by default.
    glm::vec2 pivot{0.5f};
    /// Canvas units from the anchor point (between the corners, weighted by pivot) to the pivot.
    glm::vec2 anchoredPosition{0.0f};
    /// Canvas units added to the anchor box's size; the whole size when the anchors meet. 100 × 100.
    glm::vec2 sizeDelta{100.0f};

    /// This rect in canvas units (origin bottom-left, y up), scales applied. Empty when the
    /// object is not under a canvas.
    UiRect rect() const;
    /// This rect in screen pixels (origin top-left, y down).
    UiRect screenRect() const;
    /// The outermost canvas above this object, or nullptr.
    Canvas* canvas() const;
    bool ContainsScreenPoint(glm::vec2 screenPixels) const { return screenRect().Contains(screenPixels); }

    /// Fills the parent rect exactly: anchors (0, 0)-(1, 1), no offset, no size delta.
    void StretchToParent();

    static void Reflect(TypeBuilder<RectNode>& t);
};

/// Where an object's rect sits: its layout rect before its own scale (in the space its children
/// lay out in) and the map from that space to canvas units, p * scale + offset.
struct UiFrame {
    UiRect local;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 ToCanvas(glm::vec2 p) const { return p * scale + offset; }
    /// The layout rect mapped to canvas units (a mirrored scale keeps min below max).
    UiRect CanvasRect() const;
    /// The frame of `child`, an object directly under this frame's object. An object without a
    /// RectNode fills its parent, scaled about its centre.
    UiFrame Child(const GameObject& child) const;
};

/// The frame of a canvas's root: the whole canvas, unscaled.
UiFrame CanvasFrame(const Canvas& canvas);
/// The frame of any object under a canvas; false when there is none above it (or on it).
bool FrameOf(const GameObject& object, UiFrame& frame, Canvas** canvas = nullptr);

}  // namespace engine
