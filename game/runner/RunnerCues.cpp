// Storage of the runner's cue hooks.
#include "game/runner/RunnerCues.h"

namespace game {

std::function<void(int)> RunnerCues::vibrate;
std::function<void(std::string_view, float)> RunnerCues::playSound;

}  // namespace game
