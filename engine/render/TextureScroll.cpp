// Texture scrolling through a per-renderer override.
#include "engine/render/TextureScroll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Starts from the material's own offset so that a scrolled surface lines up with its data.
void TextureScroll::Start() {
    if (const MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) offset_ = r->sharedMaterial().GetTextureOffset(property);
}

void TextureScroll::Update() {
    MeshRenderer* r = gameObject().GetComponent<MeshRenderer>();
    if (!r) return;
    const float dt = scaledTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    offset_ += speed * dt;
    // Whole repeats look the same; wrapping keeps the float precise over a long run.
    offset_ -= glm::floor(offset_);
    r->SetTextureOffset(property, offset_);
}

void TextureScroll::Reflect(TypeBuilder<TextureScroll>& t) {
    t.Field("speed", &TextureScroll::speed).Field("property", &TextureScroll::property).Field("scaledTime", &TextureScroll::scaledTime);
}

}  // namespace engine
