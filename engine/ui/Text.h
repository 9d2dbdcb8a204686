// Text: a label drawn with the UI font (DejaVu Sans) inside its rect.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

template <class C>
class TypeBuilder;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    /// Labels do not take pointers unless asked to: a score over the steering area must not
    /// swallow the finger. (Images do by default.)
    Text() { raycastTarget = false; }

    std::string text;
    /// Line height in canvas units. 48 by default.
    float fontSize = 48.0f;
    /// MiddleCenter by default.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    /// Draws an outline of `outlineColor` around the glyphs. False by default.
    bool outline = false;
    /// Opaque black by default.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
