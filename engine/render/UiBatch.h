// Quads for UI drawing in screen pixels (origin top-left, y down): images with generated sprites,
// rounded panels and fills, and text. The UI drawing pass turns canvas graphics into these.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/FrameData.h"
#include "engine/ui/UiTypes.h"

namespace engine {

enum class UiFill { None, Horizontal, Vertical, Radial360 };
/// Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the side the sweep starts at.
enum class UiFillOrigin { Left, Right, Bottom, Top };

struct UiImageQuad {
    UiRect rect;  // screen pixels
    glm::vec4 color{1.0f};
    /// Empty for a plain rectangle; "rounded", "panel" and "pill" are drawn analytically at any
    /// size; any other name comes from the sprite atlas (unknown names draw a plain rectangle).
    std::string_view sprite;
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool clockwise = true;
    bool preserveAspect = false;
    /// Screen pixels per canvas unit, so corner radii keep their canvas size.
    float pixelsPerUnit = 1.0f;
};

/// Appends an image; false when it draws nothing (empty rect, no alpha, zero fill).
bool AddUiImage(QuadList& out, const UiImageQuad& image);

/// 0..8 as TextAlignment / TextAnchor: UpperLeft, UpperCenter, ..., LowerRight.
struct UiTextQuad {
    UiRect rect;  // screen pixels
    std::string_view text;
    /// Line height in pixels.
    float fontSize = 48.0f;
    int alignment = 4;
    bool bold = false;
    glm::vec4 color{1.0f};
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Outline thickness in pixels; 0 picks one that suits the size.
    float outlineWidth = 0.0f;
    /// Wraps at the rect's width.
    bool wrap = true;
};

/// Appends the glyphs of a text; returns how many were added.
int AddUiText(QuadList& out, const UiTextQuad& text);

/// Corner radius (in canvas units) of "rounded" panels.
constexpr float kPanelCornerRadius = 36.0f;

}  // namespace engine
