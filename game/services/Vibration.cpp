// Pulses through the platform's vibrator.
#include "game/services/Vibration.h"

#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/services/Switches.h"

namespace game {

// Checks the vibration switch and the device's memory class before each pulse, while Cancel
// reaches the vibrator whatever the switch says.
void Vibration::Vibrate(int milliseconds) {
    if (Switches::Vibration() == 0 || AdsManager::IsLowMemoryDevice()) return;
    engine::Platform::Get().vibrator().Vibrate(milliseconds);
}

void Vibration::Cancel() { engine::Platform::Get().vibrator().Cancel(); }

}  // namespace game
