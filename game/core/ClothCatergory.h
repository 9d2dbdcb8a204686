// The five grades of the alignment meter, from evil to angel; also the index of the mother's
// costume. Levels name the grade the mother starts in.
#pragma once

namespace game {

enum class ClothCatergory {
    Evil = 0,
    Bad = 1,
    Neutral = 2,
    Good = 3,
    Angel = 4,
};

}  // namespace game
