// A money bundle that jumps onto a stall while it takes payment. Only a marker: the market
// controller moves and removes it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class IdleMoneyBucks : public engine::Component {};

}  // namespace game
