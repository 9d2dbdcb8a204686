// engine/ui: the portrait canvas, its rect nodes and graphics, buttons and pointer input.
//
//   Canvas        root of a UI tree, reference 1080 × 1920, sort order, draw-order visits
//   RectNode      anchors, pivot, offset and size inside the parent rect
//   Image, Text   what a canvas draws (Graphic is their base: colour, raycast target)
//   CanvasGroup   alpha, interactable and blocksRaycasts for a subtree
//   Button        click event bound in data, press feedback
//   UiInput       the module that queues, routes and records pointer events
//   Input, Screen the current world's pointer and screen size
//   UiTweens.h    fill, fade, colour and anchored-position tweens (with engine/tween)
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTypes.h"

namespace engine {

/// Registers the UI components (Canvas, RectNode, Image, Text, Button, CanvasGroup) and their
/// enums with the reflection registry, so that scenes can hold UI. Once, at start-up; repeats
/// are harmless.
void RegisterUiTypes();

}  // namespace engine
