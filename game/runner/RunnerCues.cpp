// The runner's cue hooks and their defaults: the game's vibration and sound services, which
// honour the player's switches, the re-trigger guard and small devices.
#include "game/runner/RunnerCues.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibration.h"

namespace game {
namespace {

void ServiceVibrate(int milliseconds) { Vibration::Vibrate(milliseconds); }

void ServicePlaySound(std::string_view sound, float volume) {
    SoundManager* manager = SoundManager::Instance.get();
    if (!manager) return;
    const engine::EnumInfo* names = engine::TypeRegistry::Instance().FindEnum(typeid(SoundType));
    const int* value = names ? names->ValueOf(sound) : nullptr;
    if (!value) {
        engine::Log::Warning(engine::Concat("the runner asked for an unknown sound '", sound, "'"));
        return;
    }
    manager->PlayOnShot(static_cast<SoundType>(*value), volume);
}

}  // namespace

std::function<void(int)> RunnerCues::vibrate = ServiceVibrate;
std::function<void(std::string_view, float)> RunnerCues::playSound = ServicePlaySound;

void RunnerCues::UseServices() {
    vibrate = ServiceVibrate;
    playSound = ServicePlaySound;
}

}  // namespace game
