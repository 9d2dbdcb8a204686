// Small value types of the UI: rectangles, the screen size and a float kept inside 0..1.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle. In canvas units the origin is the canvas's bottom-left corner and
/// y grows upwards; in screen pixels the origin is the top-left corner and y grows downwards.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    /// Edges included, so a full-screen rect takes a pointer on the last pixel column too.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }
};

/// Pixels of the window (or of the headless frame). Portrait phone size by default.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

/// A float that every assignment keeps inside 0..1; NaN becomes 0. Fill amounts and group alphas
/// use it so that no caller, data file or script can push them out of range.
class UnitFloat {
public:
    UnitFloat(float v = 0.0f) : value_(Clamp(v)) {}
    UnitFloat& operator=(float v) {
        value_ = Clamp(v);
        return *this;
    }
    operator float() const { return value_; }
    float value() const { return value_; }

    static float Clamp(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

private:
    float value_;
};

}  // namespace engine
