// Draws a rotated pointer on the canvas, which lays rects out without rotation: the child rects
// of this object are lined up from its centre along its own angle about z, `spacing` canvas
// units apart, so that a row of dots reads as the needle.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DialNeedle : public engine::Component {
public:
    /// Canvas units between the centres of neighbouring dots. 60 by default.
    float spacing = 60.0f;

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<DialNeedle>& t);
};

}  // namespace game
