// What a makeover pick was heard and seen as, for the bride and the baby tests alike.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game::testing {

using Strings = std::vector<std::string>;

/// Sounds heard and effects shown since the last call, in that order: "sound Pick3 1",
/// "particle Poof". A shown effect is hidden again so that the next call sees only new ones.
Strings TakeMakeoverCues();
/// Where the Poof effect was shown last; far away when the scene has none.
glm::vec3 LastPoofAt();

}  // namespace game::testing
