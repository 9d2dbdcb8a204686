// The gem or crown line the mother pushes ahead of her in stack levels, as the runner sees it.
// The stack modules derive their line controllers (GemReference, CrownRefrence) from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class StackLineBase : public engine::Component {
public:
    /// The line's follow step; the runner calls it every frame while she may move forward.
    virtual void LerpMethod() = 0;
    /// The line loses its front item because `node` (an item of the line, or her own body) hit an
    /// obstacle; `sound` plays the loss. False when nothing was lost.
    virtual bool KillMold(engine::GameObject* node, bool sound) = 0;
};

}  // namespace game
