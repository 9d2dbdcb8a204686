// A row of decor models on anchors: a row of seats across the track, or decorations along its
// sides. Each model pops up on its anchor and drops into place.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ChairModel : public engine::Component {
public:
    /// Seconds of the pop-up, and of the drop that follows it.
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kDropSeconds = 0.5f;
    /// Local height a model drops from.
    static constexpr float kDropHeight = 3.0f;

    /// The model placed on every anchor; set by the row that makes this copy before SetUp.
    engine::Ref<engine::GameObject> Model;
    /// The anchors; after SetUp each is replaced by the model made on it.
    std::vector<engine::Ref<engine::GameObject>> Positions;

    /// Puts a copy of Model on every anchor. Nothing without a Model.
    void SetUp();

    static void Reflect(engine::TypeBuilder<ChairModel>& t);
};

}  // namespace game
