// Cameras, the light and the screen distortion switch.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Builds the camera's view and projection matrices and uses their product both ways: world points
// to pixels and, inverted, pixels to world rays. Cameras and lights register with the world's
// render system when enabled and leave it when disabled; the main camera is picked from those
// registered. The counter is shared by all cameras and numbers each enabling.
std::uint64_t g_enableCounter = 0;
}

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    RenderSystem* rs = World::Current().FindModule<RenderSystem>();
    if (!rs) return nullptr;
    Camera* found = nullptr;
    // Among several tagged cameras the lowest instance id wins, so the list's order does not
    // matter.
    for (Camera* c : rs->cameras())
        if (c->gameObject().CompareTag("MainCamera") && (!found || c->instanceId() < found->instanceId())) found = c;
    return found;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The world is left-handed (+x right, +y up, +z forward); GL's eye space looks down -z, so
    // the view mirrors z. Backends flip their front-face winding to match.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Near must stay above zero and far beyond near, or the projection degenerates: near 0 and far
    // 0 become 0.001 and 0.011.
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    const float farPlane = std::max(farClipPlane, nearPlane + 0.01f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, gameObject().world().Module<RenderSystem>().screenSize());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, ScreenSize screen) const {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const glm::vec4 clip = ProjectionMatrix(w / h) * ViewMatrix() * glm::vec4(world, 1.0f);
    const float distance = glm::dot(world - transform().position(), transform().forward());
    // A point level with the camera has w near 0 and no place on screen, so the divide is skipped
    // and only the distance is meaningful.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, distance};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up, so it is flipped: on a 1920x1080 screen, NDC (0.5, 0.5) lands at pixel
    // (1440, 270).
    return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h, distance};
}

void Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const ScreenSize size = gameObject().world().Module<RenderSystem>().screenSize();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(w / h) * ViewMatrix());
    const glm::vec2 ndc(screen.x / w * 2.0f - 1.0f, 1.0f - screen.y / h * 2.0f);
    // Depths -1 and 1 unproject to the near and far planes, so the ray starts on the near plane,
    // not at the camera.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = glm::vec3(nearPoint);
    direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

void Camera::OnEnable() {
    enableOrder_ = ++g_enableCounter;
    gameObject().world().Module<RenderSystem>().Add(this);
}
void Camera::OnDisable() {
    if (auto* r = gameObject().world().FindModule<RenderSystem>()) r->Remove(this);
}

void Light::OnEnable() { gameObject().world().Module<RenderSystem>().Add(this); }
void Light::OnDisable() {
    if (auto* r = gameObject().world().FindModule<RenderSystem>()) r->Remove(this);
}

}  // namespace engine
