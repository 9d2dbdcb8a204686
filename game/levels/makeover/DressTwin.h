// The other half of a dress piece that hangs from another limb, such as the right shoe of a pair
// whose left shoe is the piece the dress holder lists: shown and hidden with the piece.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DressTwin : public engine::Component {
public:
    /// Follows this object's shown state.
    engine::Ref<engine::GameObject> twin;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DressTwin>& t);
};

}  // namespace game
