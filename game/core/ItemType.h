// Whether an item, gate, person or outfit is a good or a bad influence: the goodness that every
// kind of level reads, from the meter's pickables to the bride's dresses and the crowd.
#pragma once

namespace game {

enum class ItemType {
    Good = 0,
    Bad = 1,
};

}  // namespace game
