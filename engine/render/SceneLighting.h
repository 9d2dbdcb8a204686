// SceneLighting: a scene's sky, fog and ambient light, set from its data. While several are
// enabled (a scene loading over another), the one enabled last is in force; when it goes, the
// one before it takes over again, and with none left the picture has no sky and no fog.
//
//   {"type": "SceneLighting", "sky": "Skies/Noon", "fog": true, "fogStart": 18, "fogEnd": 60}
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <class C>
class TypeBuilder;

class SceneLighting : public Component {
public:
    /// The sky material (its "_RampTex"); a resource path or an inline material. None clears
    /// to the camera's background colour.
    MaterialRef sky;
    /// Linear fog. On by default.
    bool fog = true;
    /// The fog takes the sky's colour at the horizon, so the far track fades into the sky. On
    /// by default; off (or without a sky) `fogColor` is used.
    bool fogFromSky = true;
    glm::vec4 fogColor{0.85f, 0.88f, 0.95f, 1.0f};
    /// Units from the camera: clear up to fogStart, all fog colour from fogEnd. 25 and 90 by default.
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
    glm::vec4 ambientColor{0.46f, 0.46f, 0.52f, 1.0f};

    /// The fog colour this lighting sets: the sky's horizon or fogColor.
    glm::vec4 EffectiveFogColor() const;
    /// Writes these values into the render settings again (after fields changed at run time).
    /// Does nothing while another lighting is in force.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<SceneLighting>& t);
};

}  // namespace engine
