// Readings of the device: memory from /proc/meminfo text, the battery from a sysfs tree, and
// the fixed values the command line gives instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Battery.h"
#include "engine/platform/SystemInfo.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Checks the memory and battery readers against inputs the tests control, namely text passed
// straight to the parser, a one-line meminfo file and a made-up power_supply tree in a temporary
// folder. Each reading is tried in three ways: with good input, with input that must come out as
// unknown, and with a fixed value that replaces the device. One block also reads the machine
// running the test, where only the order and sign of the numbers can be checked. The battery tests
// build their trees with Supply before reading, and each works in its own folder.
TEST(Meminfo, TotalAndAvailableAreReadInMegabytes) {
    struct Case {
        const char* what;
        const char* text;
        int total, available;
    };
    // Kilobytes are divided by 1024 and the remainder is dropped: 8051600 / 1024 is 7862.9 and
    // reads as 7862. Without MemAvailable, the sum of free, buffers and cached stands in: 102400 +
    // 51200 + 204800 = 358400 kB, which is 350 MB. Whatever cannot be read is -1, and the two
    // numbers fail separately, as the last row shows.
    const Case cases[] = {
        {"a modern kernel",
         "MemTotal:        8051600 kB\nMemFree:          512000 kB\nMemAvailable:    4194304 kB\nBuffers: 1 kB\n", 7862, 4096},
        {"an old kernel without MemAvailable",
         "MemTotal: 2097152 kB\nMemFree: 102400 kB\nBuffers: 51200 kB\nCached: 204800 kB\n", 2048, 350},
        {"tabs, CRLF and lines in any order",
         "Cached:\t1024 kB\r\nMemAvailable:\t3145728 kB\r\nMemTotal:\t3145728 kB\r\n", 3072, 3072},
        {"names that only start like the ones read", "MemTotalish: 99999 kB\nSwapTotal: 1048576 kB\n", -1, -1},
        {"a number without its unit", "MemTotal: 8051600\n", -1, -1},
        {"garbage", "MemTotal: lots kB\nMemAvailable: -5 kB\n", -1, -1},
        {"a zero total", "MemTotal: 0 kB\n", -1, -1},
        {"nothing", "", -1, -1},
        {"no final newline", "MemTotal: 1048576 kB", 1024, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MemoryInfo info = ParseMeminfo(c.text);
        EXPECT_EQ(info.totalMb, c.total);
        EXPECT_EQ(info.availableMb, c.available);
    }
}

TEST(SystemInfo, FixedMemoryUnreadableFilesAndTheRealMachine) {
    EXPECT_EQ(SystemInfo::Fixed(2048).SystemMemoryMb(), 2048);
    // A fixed size counts as wholly available, so both numbers come from the one argument.
    EXPECT_EQ(SystemInfo::Fixed(2048).Memory().availableMb, 2048);

    testing::TempFolder folder;
    EXPECT_EQ(SystemInfo::FromProc(folder / "missing").SystemMemoryMb(), SystemInfo::kUnknownMemoryMb);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it. 3000000 / 1024 is 2929.7, again cut to 2929.
    std::ofstream(folder / "meminfo") << "MemTotal: 3000000 kB\n";
    EXPECT_EQ(SystemInfo::FromProc(folder / "meminfo").SystemMemoryMb(), 2929);

    // /proc/meminfo is a file that reports size 0: reading it must not depend on the size.
    const MemoryInfo real = SystemInfo::FromProc().Memory();
    EXPECT_GT(real.totalMb, 0);
    EXPECT_GE(real.availableMb, 0);
    EXPECT_LE(real.availableMb, real.totalMb);
}

// One entry of a fake /sys/class/power_supply; an empty value leaves its file out.
void Supply(const std::filesystem::path& root, const std::string& name, const std::string& type,
            const std::string& capacity, const std::string& status) {
    const auto dir = root / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "type") << type << "\n";
    // A missing file and an unreadable value are different cases: tests leave this out for the
    // first and pass text such as "full" for the second.
    if (!capacity.empty()) std::ofstream(dir / "capacity") << capacity << "\n";
    if (!status.empty()) std::ofstream(dir / "status") << status << "\n";
}

TEST(Battery, NoReadableBatteryIsUnknown) {
    testing::TempFolder folder;
    EXPECT_FALSE(ReadBattery(folder / "absent").known());
    EXPECT_FALSE(ReadBattery(folder.path()).known()) << "an empty power_supply folder";
    // From here the folder holds one supply that is not a battery and two batteries whose level
    // cannot be read. None of them may count, even though both batteries have a usable status.
    Supply(folder.path(), "AC", "Mains", "", "");
    Supply(folder.path(), "BAT0", "Battery", "", "Discharging");  // no capacity to read
    Supply(folder.path(), "BAT1", "Battery", "full", "Discharging");
    const BatteryState state = ReadBattery(folder.path());
    EXPECT_FALSE(state.known());
    EXPECT_FLOAT_EQ(state.level, -1.0f);
    EXPECT_FALSE(Battery::FromSysfs(folder / "absent").State().known());
}

TEST(Battery, TheFirstReadableBatteryGivesLevelAndCharging) {
    struct Case {
        const char* status;
        bool charging;
    };
    for (const Case& c : {Case{"Charging", true}, Case{"Full", true}, Case{"Discharging", false},
                          Case{"Not charging", false}, Case{"Unknown", false}}) {
        SCOPED_TRACE(c.status);
        testing::TempFolder folder;
        // BAT1 is created first and has other values, so a reader that took entries in creation
        // order would report 0.9 instead of 0.12.
        Supply(folder.path(), "BAT1", "Battery", "90", "Charging");
        Supply(folder.path(), "BAT0", "Battery", "12", c.status);
        Supply(folder.path(), "ADP1", "Mains", "", "");
        const BatteryState state = Battery::FromSysfs(folder.path()).State();
        ASSERT_TRUE(state.known());
        EXPECT_FLOAT_EQ(state.level, 0.12f) << "BAT0 comes before BAT1";
        EXPECT_EQ(state.charging, c.charging);
    }
}

TEST(Battery, AFixedStateIsReportedAsGiven) {
    EXPECT_FLOAT_EQ(Battery::Fixed({0.1f, false}).level(), 0.1f);
    EXPECT_TRUE(Battery::Fixed({0.5f, true}).charging());
    // A level above the range is brought down to 1, so 4.0 reads as a full battery.
    EXPECT_FLOAT_EQ(Battery::Fixed({4.0f, false}).level(), 1.0f);
    // A default-made state stays unknown when fixed; it is not turned into an empty battery.
    EXPECT_FALSE(Battery::Fixed({}).State().known());
}

}  // namespace
}  // namespace engine
