// Canvas: screen fit, coordinate maps and the draw-order walk over its tree.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

glm::vec2 ScreenOf(const Canvas& canvas) {
    const ScreenSize s = canvas.gameObject().world().Module<UiInput>().screenSize();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Walks depth first, handling an object's own graphics before its children, so later visits draw
// on top. `groups` is passed by value: each child gets a copy of its parent's state, and a group
// on one sibling never affects the next.
void Visit(const Canvas& canvas, const GameObject& object, const UiFrame& frame, GroupState groups,
           const std::function<void(const DrawnGraphic&)>& visit) {
    // Must run before the graphics are read, because a group also fades and locks graphics on its
    // own object.
    groups.Apply(object);
    const UiRect canvasRect = frame.CanvasRect();
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        // Skips only this graphic; the children are still walked below.
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        DrawnGraphic drawn;
        drawn.graphic = graphic;
        drawn.object = const_cast<GameObject*>(&object);
        drawn.canvasRect = canvasRect;
        drawn.screenRect = canvas.CanvasToScreen(canvasRect);
        drawn.alpha = graphic->color.w * groups.alpha;
        drawn.interactable = groups.interactable;
        drawn.blocksRaycasts = groups.blocksRaycasts;
        visit(drawn);
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeInHierarchy()) continue;
        // A disabled inner canvas hides its subtree, as a disabled outer one does.
        if (const Canvas* inner = o.GetComponent<Canvas>(); inner && !inner->enabled()) continue;
        Visit(canvas, o, frame.Child(o), groups, visit);
    }
}

}  // namespace

// With the default 1080 x 1920 reference, a 1080 x 2400 screen gives ratios 1 and 1.25. Fit takes
// 1, so size() is 1080 x 2400 and the canvas grows taller.
float Canvas::scaleFactor() const {
    const glm::vec2 screen = ScreenOf(*this);
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));  // bad data must not divide by 0
    float scale = 1.0f;
    switch (scaleMode) {
        case CanvasScaleMode::Fit: scale = std::min(screen.x / ref.x, screen.y / ref.y); break;
        case CanvasScaleMode::MatchWidth: scale = screen.x / ref.x; break;
        case CanvasScaleMode::MatchHeight: scale = screen.y / ref.y; break;
    }
    // A screen of zero width or height would give scale 0, and size() and ScreenToCanvas divide by
    // the result.
    return std::max(scale, 1e-6f);
}

glm::vec2 Canvas::size() const { return ScreenOf(*this) / scaleFactor(); }

// Flips y before dividing, since the height is in pixels. At scale 0.5 on a 540 x 960 screen,
// pixel (270, 240) maps to (540, 1440).
glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixels) const {
    const float s = scaleFactor();
    return {screenPixels.x / s, (ScreenOf(*this).y - screenPixels.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasUnits) const {
    const float s = scaleFactor();
    return {canvasUnits.x * s, ScreenOf(*this).y - canvasUnits.y * s};
}

UiRect Canvas::CanvasToScreen(const UiRect& canvasRect) const {
    // y flips, so the canvas rect's top edge becomes the screen rect's min.
    const glm::vec2 a = CanvasToScreen(canvasRect.min);
    const glm::vec2 b = CanvasToScreen(canvasRect.max);
    // Sorting per component restores min <= max after the flip, which would otherwise leave the
    // two y values swapped.
    return {glm::min(a, b), glm::max(a, b)};
}

void Canvas::ForEachGraphic(const std::function<void(const DrawnGraphic&)>& visit) const {
    if (!isActiveAndEnabled()) return;
    const GameObject& root = gameObject();
    GroupState above;
    // Starts from the parent's state, not the root's: Visit applies the root's own group itself,
    // and counting it twice would turn an alpha of 0.5 into 0.25.
    if (const Transform* parent = root.transform().parent()) above = GroupState::Of(parent->gameObject());
    Visit(*this, root, CanvasFrame(*this), above, visit);
}

void Canvas::OnEnable() { gameObject().world().Module<UiInput>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // Uses the lookup that can return null, so disabling is harmless when the world has no
    // UiInput.
    if (UiInput* input = gameObject().world().FindModule<UiInput>()) input->RemoveCanvas(*this);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("atWorldPoint", &Canvas::atWorldPoint)
        .Field("worldPoint", &Canvas::worldPoint);
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) { return world.Module<UiInput>().CanvasesInDrawOrder(); }

}  // namespace engine
