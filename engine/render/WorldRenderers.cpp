// Registration of lines, sprites and 3D text with the render system.
#include "engine/render/WorldRenderers.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Enabling a line, sprite or text component adds it to its world's RenderSystem, and disabling it
// takes it out again. Removal looks the system up with FindModule and does nothing if that yields
// null.
template <class T>
void Register(T* self) {
    self->gameObject().world().template Module<RenderSystem>().Add(self);
}
template <class T>
void Unregister(T* self) {
    if (auto* r = self->gameObject().world().template FindModule<RenderSystem>()) r->Remove(self);
}
}  // namespace

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    // An index outside the current positions is ignored; the strip never grows here, so
    // SetPositionCount comes first.
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}
void LineRenderer::OnEnable() { Register(this); }
void LineRenderer::OnDisable() { Unregister(this); }
void SpriteRenderer::OnEnable() { Register(this); }
void SpriteRenderer::OnDisable() { Unregister(this); }
void TextMesh::OnEnable() { Register(this); }
void TextMesh::OnDisable() { Unregister(this); }

}  // namespace engine
