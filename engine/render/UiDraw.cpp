// The UI pass: canvases by sort order, each graphic as image or text quads.
#include "engine/render/UiDraw.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

UiFill FillOf(const Image& image) {
    // A full image needs no cut, so the fill method is dropped and the whole quad is drawn. At 0.5
    // the method is kept.
    if (image.fillAmount() >= 1.0f) return UiFill::None;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: return UiFill::Horizontal;
        case FillMethod::Vertical: return UiFill::Vertical;
        case FillMethod::Radial360: return UiFill::Radial360;
    }
    return UiFill::None;
}

// Maps case by case, so the component's enum and the quad's enum may number their sides
// differently.
UiFillOrigin OriginOf(const Image& image) {
    switch (image.fillOrigin) {
        case FillOrigin::Left: return UiFillOrigin::Left;
        case FillOrigin::Right: return UiFillOrigin::Right;
        case FillOrigin::Bottom: return UiFillOrigin::Bottom;
        case FillOrigin::Top: return UiFillOrigin::Top;
    }
    return UiFillOrigin::Left;
}

}  // namespace

void SetUiScreenSize(World& world, ScreenSize size) {
    UiInput& ui = world.Module<UiInput>();
    const ScreenSize now = ui.screenSize();
    // Calls SetScreenSize only on a real change, so passing the same size every frame costs just
    // the comparison.
    if (now.width != size.width || now.height != size.height) ui.SetScreenSize(size);
}

int DrawCanvases(World& world, QuadList& ui, int width, int height, QuadList* labels, const glm::mat4* viewProjection) {
    // With a 540 × 960 screen, a 1080 × 1920 target gives a scale of (2, 2), while 1080 × 960
    // gives (2, 1) and widens everything. The max below guards against dividing by a zero screen
    // size.
    const ScreenSize screen = world.Module<UiInput>().screenSize();
    // Canvases lay out for the screen; a picture of another size stretches that layout onto it.
    const glm::vec2 scale(static_cast<float>(width) / std::max(1, screen.width), static_cast<float>(height) / std::max(1, screen.height));
    int drawn = 0;
    for (Canvas* canvas : world.Module<UiInput>().CanvasesInDrawOrder()) {
        // All three are needed; a world-point canvas drawn without labels or a matrix goes into
        // the ordinary UI list at depth 0.
        const bool inWorld = canvas->atWorldPoint && labels && viewProjection;
        float depth = 0.0f;
        if (inWorld) {
            const glm::vec4 clip = *viewProjection * glm::vec4(canvas->worldPoint, 1.0f);
            // A point level with or behind the camera has no usable projection: dividing by such a
            // w would blow up or mirror it. The whole canvas is skipped.
            if (clip.w <= 1e-4f) continue;
            // The clamp keeps labels nearer than the near plane or beyond the far plane at the
            // limit of the depth range, instead of outside it.
            depth = std::clamp(clip.z / clip.w, -1.0f, 1.0f);
        }
        QuadList& out = inWorld ? *labels : ui;
        // The list may already hold quads of earlier canvases, each with its own depth; only
        // vertices from here on belong to this one.
        const std::size_t firstVertex = out.vertices.size();
        // Font sizes and corner radii follow the vertical scale alone, so an uneven stretch
        // changes rects in both directions but text size only by height.
        const float pixelsPerUnit = canvas->scaleFactor() * scale.y;
        canvas->ForEachGraphic([&](const DrawnGraphic& g) {
            if (g.alpha <= 0.0f) return;
            const UiRect rect{g.screenRect.min * scale, g.screenRect.max * scale};
            if (const auto* image = dynamic_cast<const Image*>(g.graphic)) {
                UiImageQuad q;
                q.rect = rect;
                // g.alpha takes the place of the image's own alpha rather than multiplying it,
                // because it already includes it.
                q.color = glm::vec4(glm::vec3(image->color), g.alpha);
                q.sprite = image->sprite;
                q.fill = FillOf(*image);
                q.fillAmount = image->fillAmount();
                q.fillOrigin = OriginOf(*image);
                q.clockwise = image->fillClockwise;
                q.preserveAspect = image->preserveAspect;
                q.pixelsPerUnit = pixelsPerUnit;
                drawn += AddUiImage(out, q) ? 1 : 0;
            } else if (const auto* text = dynamic_cast<const Text*>(g.graphic)) {
                // Divides the text's own alpha back out to leave what its surroundings contribute,
                // which the outline needs too. With a text alpha of 0.5 and g.alpha 0.25 this is
                // 0.5, so an outline alpha of 0.8 becomes 0.4.
                const float groupAlpha = text->color.w > 0.0f ? g.alpha / text->color.w : 0.0f;
                UiTextQuad t;
                t.rect = rect;
                t.text = text->text;
                t.fontSize = text->fontSize * pixelsPerUnit;
                // The cast relies on the component's alignment values running 0..8 in the order
                // UiTextQuad expects.
                t.alignment = static_cast<int>(text->alignment);
                t.bold = text->bold;
                t.color = glm::vec4(glm::vec3(text->color), g.alpha);
                t.outline = text->outline;
                t.outlineColor = glm::vec4(glm::vec3(text->outlineColor), text->outlineColor.w * groupAlpha);
                // Counts graphics, not glyphs: a text of ten glyphs adds one, and a text that
                // yields none adds nothing.
                drawn += AddUiText(out, t) > 0 ? 1 : 0;
            }
        });
        // Depth is written once the canvas is complete, since the quad builders are not given it.
        // Indexing from firstVertex stays valid even if the vector reallocated while growing.
        for (std::size_t v = firstVertex; v < out.vertices.size(); ++v) out.vertices[v].position.z = depth;
    }
    return drawn;
}

}  // namespace engine
