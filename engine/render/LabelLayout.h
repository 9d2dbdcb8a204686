// The layout pass over world labels (billboard TextMesh): each label seen this frame, whole or cut
// by an edge, is moved on screen, as little as it takes, so that it stays inside the screen, off
// the interface drawn over the scene (the HUD's panels and counters) and off the labels placed
// before it. A label wholly off the screen stays off it with its object. The move is
// made in the label's own plane, so the label keeps its size and depth; only the spot it is
// drawn at changes.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine {

struct LabelLayoutSettings {
    /// The free border along the screen's edges, in pixels.
    float margin = 8.0f;
    /// The least space between a label and what it keeps off, in pixels.
    float gap = 4.0f;
    /// Interface rects larger than this fraction of the screen (backgrounds, dims, the steering
    /// area) are scenery, not something a label must keep off.
    float largestKeepOut = 0.2f;
};

/// How much of a label shows by its height on screen (a fraction of the screen's height): a
/// label drawn taller than a reading size is too near the camera to read as a label, so it fades
/// out between 10 % and 15 % of the screen's height instead of filling the view.
float NearLabelAlpha(float heightFraction);

/// Screen-pixel moves (x right, y down), one per label, in the order given: labels earlier in
/// the list keep their spot first. `labels` and `keepOut` are in screen pixels, y down.
std::vector<glm::vec2> LayOutLabels(std::span<const UiRect> labels, std::span<const UiRect> keepOut, glm::vec2 screen,
                                    const LabelLayoutSettings& settings = {});

}  // namespace engine
