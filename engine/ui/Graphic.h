// Graphic: the base of everything a canvas draws (Image, Text), with the colour and whether it
// takes pointers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class C>
class TypeBuilder;

class Graphic : public Component {
public:
    /// Linear r, g, b, a in 0..1. Opaque white by default.
    glm::vec4 color{1.0f};
    /// Takes pointers: hit tests stop at the topmost such graphic, even a fully transparent one.
    bool raycastTarget = true;

    /// color.a times every canvas group alpha above.
    float effectiveAlpha() const;

    /// Adds the fields every graphic has to a derived type's table (Graphic itself is abstract).
    template <class G>
    static void ReflectGraphic(TypeBuilder<G>& t) {
        t.template Field<glm::vec4>("color", &G::color).template Field<bool>("raycastTarget", &G::raycastTarget);
    }

protected:
    Graphic() = default;
};

}  // namespace engine
