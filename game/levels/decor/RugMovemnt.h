// The rug that unrolls ahead of the mother: a rolling cylinder runs from where she picked the rug
// to the finish line, and the rug's picture stretches behind it from the start to the roll.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldRenderers.h"
#include "game/levels/decor/DecoreReference.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class RugMovemnt : public engine::Component {
public:
    /// One rug picture, in the order of the rug's catalogue entries.
    struct Data {
        /// A sprite or pattern name.
        std::string _img;

        static void Reflect(engine::TypeBuilder<Data>& t);
    };

    std::vector<Data> _Data;
    /// The rolling cylinder; it needs a mesh renderer.
    engine::Ref<engine::GameObject> Roll;
    /// The rug's surface, drawn at a set size that grows with the roll.
    engine::Ref<engine::SpriteRenderer> SpriteObj;
    /// World units across the track, and height of the surface over the rug's node.
    float width = 2.0f;
    float spriteHeight = 0.01f;
    /// Local units the roll moves every frame (not scaled by the frame time). 1 by default.
    float RollSpeed = 1.0f;
    /// The roll is moving.
    bool canWork = false;

    /// Shows picture `data.index` on the surface and on the roll, and starts the roll from the rug's
    /// node. An index with no picture keeps the template's.
    void StartWorking(const DecoreReference::ObjData& data);

    void Update() override;

    static void Reflect(engine::TypeBuilder<RugMovemnt>& t);
};

}  // namespace game
