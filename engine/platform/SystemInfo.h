// The device's memory size, as the game uses it to pick a quality profile and to switch off
// costly effects on small devices: /proc/meminfo, or a fixed value from --device-memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

/// Memory in megabytes (MiB); -1 where unknown.
struct MemoryInfo {
    int totalMb = -1;
    int availableMb = -1;
};

/// Reads MemTotal and MemAvailable from text in /proc/meminfo's format ("MemTotal: 8051600 kB").
/// Without MemAvailable (kernels before 3.14), available is MemFree + Buffers + Cached.
MemoryInfo ParseMeminfo(std::string_view text);

class SystemInfo {
public:
    /// What the game assumes when the size cannot be read: a mid-range phone.
    static constexpr int kUnknownMemoryMb = 4096;

    /// Reads /proc/meminfo (or `meminfoFile`) at each query.
    static SystemInfo FromProc(std::filesystem::path meminfoFile = "/proc/meminfo");
    /// Always reports `totalMb` as both total and available: --device-memory, and tests.
    static SystemInfo Fixed(int totalMb);

    MemoryInfo Memory() const;
    /// Total memory in MB, kUnknownMemoryMb when it cannot be read.
    int SystemMemoryMb() const;

private:
    SystemInfo() = default;

    std::filesystem::path file_;
    std::optional<int> fixedMb_;
};

}  // namespace engine
