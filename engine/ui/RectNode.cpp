// RectNode layout: rects are computed on demand from the canvas down, so nothing goes stale when
// the screen, an anchor or a parent's scale changes.
#include "engine/ui/RectNode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Finds where a UI object lies by walking up to its outermost canvas and composing frames back
// down. FrameOf() starts from CanvasFrame() and applies Child() once for each object below the
// canvas; rect() and screenRect() then map the final layout rect out. A frame keeps that rect
// apart from its scale and offset, so children lay out in unscaled units and scales build up in
// the map alone.
UiRect UiFrame::CanvasRect() const {
    const glm::vec2 a = ToCanvas(local.min);
    const glm::vec2 b = ToCanvas(local.max);
    return {glm::min(a, b), glm::max(a, b)};
}

UiFrame UiFrame::Child(const GameObject& child) const {
    UiFrame frame;
    glm::vec2 pivotPoint;
    if (const RectNode* node = child.GetComponent<RectNode>()) {
        const glm::vec2 anchorLow = local.min + local.size() * node->anchorMin;
        const glm::vec2 anchorHigh = local.min + local.size() * node->anchorMax;
        // In a 1080 × 1920 parent, anchors (0, 0)-(1, 0) with sizeDelta (0, 100) give 1080 × 100;
        // a negative delta insets a stretched axis.
        const glm::vec2 size = (anchorHigh - anchorLow) + node->sizeDelta;
        pivotPoint = anchorLow + (anchorHigh - anchorLow) * node->pivot + node->anchoredPosition;
        frame.local.min = pivotPoint - size * node->pivot;
        frame.local.max = frame.local.min + size;
    } else {
        frame.local = local;
        pivotPoint = local.center();
    }
    // The child's own scale acts about its pivot: q -> pivot + (q - pivot) * s, then our map.
    const glm::vec2 s(child.transform().localScale());
    frame.scale = scale * s;
    // This is the constant left after putting the pivot scaling through the parent's map. With
    // scale 1, offset 0, pivot 540 and s 0.5 it is 270, so 540 maps to 270 + 270 and stays put.
    frame.offset = offset + scale * pivotPoint * (1.0f - s);
    return frame;
}

UiFrame CanvasFrame(const Canvas& canvas) {
    UiFrame frame;
    frame.local = canvas.rect();
    return frame;
}

namespace {

// The outermost canvas on `object` or above it, and the chain of objects from it down to `object`.
Canvas* OutermostCanvas(const GameObject& object, std::vector<const GameObject*>* chain) {
    Canvas* found = nullptr;
    std::size_t foundAt = 0;
    std::vector<const GameObject*> up;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        up.push_back(&t->gameObject());
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            // The walk goes on after a match, so a canvas higher up replaces this one and the
            // outermost wins.
            found = c;
            foundAt = up.size();
        }
    }
    // up runs from the object to the top, so reading its first foundAt entries backwards puts the
    // canvas first and the object last.
    if (found && chain) chain->assign(up.rend() - static_cast<std::ptrdiff_t>(foundAt), up.rend());
    return found;
}

}  // namespace

bool FrameOf(const GameObject& object, UiFrame& frame, Canvas** canvas) {
    std::vector<const GameObject*> chain;
    Canvas* root = OutermostCanvas(object, &chain);
    if (canvas) *canvas = root;
    if (!root) return false;
    frame = CanvasFrame(*root);
    // Starts at 1 because chain[0] is the canvas's own object, whose frame is CanvasFrame(); its
    // RectNode and local scale play no part.
    for (std::size_t i = 1; i < chain.size(); ++i) frame = frame.Child(*chain[i]);
    return true;
}

UiRect RectNode::rect() const {
    UiFrame frame;
    return FrameOf(gameObject(), frame) ? frame.CanvasRect() : UiRect{};
}

UiRect RectNode::screenRect() const {
    UiFrame frame;
    Canvas* root = nullptr;
    if (!FrameOf(gameObject(), frame, &root)) return {};
    return root->CanvasToScreen(frame.CanvasRect());
}

Canvas* RectNode::canvas() const { return OutermostCanvas(gameObject(), nullptr); }

void RectNode::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectNode::Reflect(TypeBuilder<RectNode>& t) {
    t.Field("anchorMin", &RectNode::anchorMin)
        .Field("anchorMax", &RectNode::anchorMax)
        .Field("pivot", &RectNode::pivot)
        .Field("anchoredPosition", &RectNode::anchoredPosition)
        .Field("sizeDelta", &RectNode::sizeDelta)
        .Method("StretchToParent", &RectNode::StretchToParent);
}

}  // namespace engine
