// Image: a coloured rectangle or a named procedural sprite, optionally partly filled (bars,
// radial timers).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <class C>
class TypeBuilder;

enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where the fill starts: Horizontal uses Left or Right, Vertical Bottom or Top (any other reads as
/// Left or Bottom), Radial360 any of the four sides.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    /// A procedural sprite the renderer draws by name; empty for a plain rectangle of `color`.
    std::string sprite;
    /// Horizontal by default.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Left by default.
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial fills only. True by default.
    bool fillClockwise = true;
    /// Draws the sprite at its own aspect inside the rect. False by default.
    bool preserveAspect = false;

    /// Visible part of the image, 0..1; 1 (whole) by default. Every way of setting it clamps,
    /// data files and scripts included.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount; }

    static void Reflect(TypeBuilder<Image>& t);

private:
    UnitFloat fillAmount_{1.0f};
};

}  // namespace engine
