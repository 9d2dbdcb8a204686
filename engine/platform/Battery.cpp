// Battery state from sysfs.
#include "engine/platform/Battery.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// The first line of a sysfs attribute, without trailing white space; empty when unreadable.
std::string ReadAttribute(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}

}  // namespace

// A folder that cannot be opened gives an end iterator through ec, so the list stays empty and the
// result is the default, unknown state.
BatteryState ReadBattery(const std::filesystem::path& powerSupplyFolder) {
    std::error_code ec;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplyFolder, ec)) supplies.push_back(entry.path());
    // Directory order is arbitrary; BAT0 before BAT1 on every run.
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        if (ReadAttribute(supply / "type") != "Battery") continue;
        const std::string capacity = ReadAttribute(supply / "capacity");
        int percent = -1;
        const auto [end, parseError] = std::from_chars(capacity.data(), capacity.data() + capacity.size(), percent);
        // The whole text must be a number: "87" passes, while "87%" stops early at the percent
        // sign and an empty text gives a parse error. Such a supply is passed over, so a later
        // battery can still answer.
        if (parseError != std::errc() || end != capacity.data() + capacity.size() || percent < 0) continue;
        const std::string status = ReadAttribute(supply / "status");
        // A reading of 57 becomes 0.57, and 104 is capped to 1.0. A missing or unreadable status
        // counts as not charging.
        return {std::min(percent, 100) / 100.0f, status == "Charging" || status == "Full"};
    }
    return {};
}

Battery Battery::FromSysfs(std::filesystem::path powerSupplyFolder) {
    Battery battery;
    battery.folder_ = std::move(powerSupplyFolder);
    return battery;
}

Battery Battery::Fixed(BatteryState state) {
    // A negative level is the unknown marker and stays as it is; 1.7 becomes 1.0.
    if (state.known()) state.level = std::min(state.level, 1.0f);
    Battery battery;
    battery.fixed_ = state;
    return battery;
}

// Without a fixed state each call reads the files again, so level() and charging() called in turn
// may come from different moments; take one State() when the two must agree.
BatteryState Battery::State() const { return fixed_ ? *fixed_ : ReadBattery(folder_); }

}  // namespace engine
