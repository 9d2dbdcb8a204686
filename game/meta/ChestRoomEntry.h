// The way into the chest room: when its scene starts with a full key bar (GameData::kMaxKeys
// keys held), the chest panel is shown after a short wait, once the scene has faded in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class ChestRoomEntry : public engine::Component {
public:
    /// The chest panel (a ChestBoxController), hidden until it is called.
    engine::Ref<engine::GameObject> panel;
    /// Seconds after the scene starts before the panel shows. 1.2 by default (the fade-in is 1 s).
    float delay = 1.2f;

    /// A full key bar opens the panel.
    static bool KeysAreFull();
    /// Shows the panel now if the keys are full.
    void Open();

    void Start() override;

    static void Reflect(engine::TypeBuilder<ChestRoomEntry>& t);
};

}  // namespace game
