// Canvas: the root of a UI tree. It lays its nodes out at a portrait reference resolution and
// scales that to the screen; canvases draw and take pointers by sort order.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <class C>
class TypeBuilder;
class Graphic;
class GameObject;
class World;

/// How the reference resolution is scaled to the screen.
enum class CanvasScaleMode {
    /// The whole reference area fits on screen: scale = min(screen w / ref w, screen h / ref h).
    /// On a screen taller than 9:16 this matches the width and the canvas grows taller; on a
    /// wider one (a desktop window) it matches the height and the canvas grows wider.
    Fit,
    MatchWidth,   ///< scale = screen width / reference width; height follows the screen's shape
    MatchHeight,  ///< scale = screen height / reference height; width follows the screen's shape
};

/// One graphic as drawn, for the renderer and for hit tests. Pointers are valid for the visit.
struct DrawnGraphic {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    /// Canvas units (origin bottom-left, y up), with every Transform scale above applied.
    UiRect canvasRect;
    /// Screen pixels (origin top-left, y down).
    UiRect screenRect;
    /// The graphic's colour alpha times every canvas group alpha above it.
    float alpha = 1.0f;
    /// Every canvas group above allows interaction / lets it block pointers.
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Canvas : public Component {
public:
    /// Canvas units the UI is designed in. 1080 × 1920 (portrait) by default.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// Fit by default (see CanvasScaleMode).
    CanvasScaleMode scaleMode = CanvasScaleMode::Fit;
    /// Higher draws on top and is hit first. 0 by default; equal orders go by creation, later on top.
    int sortOrder = 0;
    /// A label over something in the world: the canvas is drawn with the scene, at the depth of
    /// `worldPoint` (world units), so that whatever stands nearer the camera covers it; nothing
    /// of it shows while the point is behind the camera. False by default (on top of the scene).
    bool atWorldPoint = false;
    glm::vec3 worldPoint{0.0f};

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas in canvas units: the whole screen divided by scaleFactor().
    glm::vec2 size() const;
    UiRect rect() const { return {glm::vec2(0.0f), size()}; }

    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;
    UiRect CanvasToScreen(const UiRect& canvasRect) const;

    /// Visits every enabled graphic on an active object of this canvas in draw order: a parent
    /// before its children, earlier siblings before later ones (so the last visited is on top).
    /// A Canvas nested inside another one is laid out and drawn as part of the outer one.
    void ForEachGraphic(const std::function<void(const DrawnGraphic&)>& visit) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& t);
};

/// The world's top-level canvases that are active and enabled, in the order they draw (bottom
/// first): sortOrder, then creation. Valid until the next change to the hierarchy.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);

}  // namespace engine
