// A small billboard icon, positive or negative, floating over a choice on the track and always
// turned to the camera. Other components set iconType and call Setup to change it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldRenderers.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

struct IconData {
    IconType iconType = IconType::Positive;
    /// A sprite name of the atlas ("arrow_up").
    std::string Icon;

    static void Reflect(engine::TypeBuilder<IconData>& t);
};

class IconHolder : public engine::Component {
public:
    /// The icons it can show.
    std::vector<IconData> iconData;
    /// The display on this object.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    /// Which icon to show. Positive by default.
    IconType iconType = IconType::Positive;

    /// Shows the icon of iconType (the last matching entry wins) and takes the level
    /// controller's main camera to face.
    void Setup();

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<IconHolder>& t);

private:
    engine::Ref<engine::GameObject> camera_;
};

}  // namespace game
