// Camera: a view into the scene. The active, enabled camera on an object tagged "MainCamera" is
// the main camera; the screen shows the camera drawn last: by depth, then the one enabled most
// recently, so showing another camera's object takes the screen and hiding it gives it back.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/FrameData.h"
#include "engine/ui/UiTypes.h"

namespace engine {

template <class C>
class TypeBuilder;

class Camera : public Component {
public:
    /// Vertical field of view in degrees. 60 by default.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Skybox by default: the sky ramp (or backgroundColor when there is no sky material).
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.49f, 0.71f, 0.91f, 1.0f};
    /// Higher draws later, on top. 0 by default.
    float depth = 0.0f;

    /// The active, enabled camera on an object tagged "MainCamera" in the current world; null
    /// when there is none.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// Screen pixels (origin top-left, y down) and, in z, the distance in front of the camera
    /// (negative behind it). Uses the current screen size.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, ScreenSize screen) const;
    /// The ray from the camera through a screen pixel (origin top-left).
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;

    /// Grows each time the camera is enabled; later ones win among equal depths.
    std::uint64_t enableOrder() const { return enableOrder_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    std::uint64_t enableOrder_ = 0;
};

/// A full-screen wobble on the screen's camera (a drunk view). Off at strength 0.
class DistortionEffect : public Component {
public:
    /// 0..1; 1 by default, so enabling the component is enough.
    float strength = 1.0f;
    static void Reflect(TypeBuilder<DistortionEffect>& t);
};

/// The one directional light: it shines along its object's forward axis.
class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
