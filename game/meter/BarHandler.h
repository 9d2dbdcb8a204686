// The alignment meter above the run: how good a mother the player is being, as the fill of its
// bar image from 0 (empty) to 1 (full). Pickables, gates, rides and people move it with
// Updatebar. In baby-raise levels it works in grades, Evil to Angel: a full bar raises the mother
// one grade (a new costume) and restarts at 0.2, an empty one lowers her one grade and restarts
// at 0.8, and emptying it at Evil fails the level. Elsewhere it is a plain gauge that other
// components read at their decision points.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BarHandler : public BarHandlerBase {
public:
    /// Seconds of every fill change.
    static constexpr float kFillSeconds = 0.3f;

    /// The bar image; its fill amount is the meter's value.
    engine::Ref<engine::Image> FillImg;
    /// Colours of the bar in baby-raise levels, over 0 (Evil) … 1 (Angel).
    engine::ColorGradient gradient;
    /// Shows the name of the mother's costume; may be absent.
    engine::Ref<engine::Text> Name;
    /// The bar colour's place on `gradient`, 0.25 per grade. 0.5 (Neutral) by default.
    float value = 0.5f;
    /// The highest grade offset. 2 by default.
    int max = 2;
    /// The grade as an offset from Neutral, -max … max; the costume worn is max + Index.
    int Index = 0;

    float FillAmount() const override;
    /// Moves the meter by `val`: +1 and -1 for good and bad pickables, smaller steps elsewhere.
    void Updatebar(float val) override;
    /// Empties the bar and drops the mother straight to Evil, in any kind of level.
    void BecomeEvil();

    void Start() override;

    static void Reflect(engine::TypeBuilder<BarHandler>& t);

private:
    engine::Tween MoveFill(float change);
    void AfterFall();
    void AfterRise();
    void Restart(float from, float to);
    void ColourBar();
};

}  // namespace game
