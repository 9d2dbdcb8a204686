// Ease names and their tweeny functions.
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <utility>

#include <tweeny.h>  // from TWEENY_INCLUDE_DIR

namespace engine {
namespace {

// Read in both directions, by EaseFromName and EaseName. A new ease needs a row here, a larger
// array size and a case in EaseValue; a size larger than the number of rows would leave entries
// with an empty name at the end.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are what make indexing b by a's size valid below, and they rule out prefixes:
    // "outquad" matches "OutQuad", "OutQua" does not. The unsigned char casts are needed because
    // tolower is undefined for negative char values other than EOF.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A template because tweeny gives each easing its own type. Running from 0.0f to 1.0f yields the
// eased fraction itself, and the float arguments matter: with integers tweeny would produce whole
// numbers.
template <class Easing>
float Run(const Easing& easing, float t) {
    return easing.run(t, 0.0f, 1.0f);
}

}  // namespace

// Maps normalized time to an eased fraction that a caller can blend with. The result is not
// confined to 0..1: the Back and Elastic curves pass beyond those limits on the way, so it must
// not be used directly as an index or a bounded weight.
float EaseValue(Ease ease, float t) {
    // Pinned ends: some of tweeny's curves (the exponential ones) stop a hair short of 0 and 1,
    // and a tween must land exactly on its end value.
    if (t <= 0.0f) return 0.0f;
    // Also covers overshooting time: a frame that takes t to 1.2 still gives exactly 1.
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    // In curves start slowly, Out curves end slowly and InOut curves do both. At t = 0.5 InQuad
    // gives 0.25 and OutQuad 0.75; InOutQuad gives 0.125 at t = 0.25.
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer;
    // it then behaves as Linear.
    return t;
}

// Scans the table in order, ignoring case but not spaces: "inoutsine" gives InOutSine, while "
// Linear" gives nullopt. The caller decides what an unknown name means.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames)
        if (SameIgnoringCase(text, name)) return ease;
    return std::nullopt;
}

// The view points into the string literals of kNames, so it stays valid for the whole run and
// nobody has to free it.
std::string_view EaseName(Ease ease) {
    for (const auto& [e, text] : kNames)
        if (e == ease) return text;
    // Matches the fallback of EaseValue, so a value outside the enum is named after the curve it
    // actually follows.
    return "Linear";
}

}  // namespace engine
