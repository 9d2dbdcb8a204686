// Easing curves of tweens: the usual Penner set by name, evaluated on normalized time. The maths
// comes from tweeny; this header only names the curves the way game data spells them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Shape of a tween's progress over its duration. Data files name them ("OutQuad").
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// The ease of every tween that names none, for the whole game.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for normalized time `t`: exactly 0 at t <= 0 and exactly 1 at t >= 1; Back and
/// Elastic leave 0..1 in between.
float EaseValue(Ease ease, float t);

/// The ease of that name ("OutQuad", case ignored), or nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
/// The name data files use for `ease`.
std::string_view EaseName(Ease ease);

}  // namespace engine
