// The UI drawing pass: every active canvas's graphics as quads, on top of the scene. Built only
// when the UI module is part of the build.
#pragma once

#include "engine/render/FrameData.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class World;

/// Appends the quads of every active canvas of `world`, by sort order, laid out for the UI's
/// screen and scaled to a target of width × height pixels. Canvases at a world point go to
/// `labels` instead, each quad at its point's depth under `viewProjection` (normalised device z),
/// when both are given. Returns the number of graphics drawn.
int DrawCanvases(World& world, QuadList& out, int width, int height, QuadList* labels = nullptr,
                 const glm::mat4* viewProjection = nullptr);

/// Tells the UI the size of the screen it is drawn on, so canvases fit the window.
void SetUiScreenSize(World& world, ScreenSize size);

}  // namespace engine
