// The battery's charge and whether it is charging, for the game's low-battery profile: read
// from /sys/class/power_supply, or fixed by a flag. Desktops without a battery report unknown.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct BatteryState {
    /// Charge 0..1; -1 when unknown (no battery, or nothing readable).
    float level = -1.0f;
    /// On a charger (charging, or full and plugged in).
    bool charging = false;

    bool known() const { return level >= 0.0f; }
};

/// The first battery (by folder name) under `powerSupplyFolder` whose `type` is "Battery" and
/// that has a readable `capacity`; its `status` decides charging. Unknown when there is none.
BatteryState ReadBattery(const std::filesystem::path& powerSupplyFolder = "/sys/class/power_supply");

class Battery {
public:
    /// Reads sysfs at each query.
    static Battery FromSysfs(std::filesystem::path powerSupplyFolder = "/sys/class/power_supply");
    /// Always reports `state` (level clamped to 0..1 unless unknown).
    static Battery Fixed(BatteryState state);

    BatteryState State() const;
    float level() const { return State().level; }
    bool charging() const { return State().charging; }

private:
    Battery() = default;

    std::filesystem::path folder_;
    std::optional<BatteryState> fixed_;
};

}  // namespace engine
