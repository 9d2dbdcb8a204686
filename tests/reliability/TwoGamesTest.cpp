// Two games started on one data folder: the second says who is playing there and does not start,
// so the first one's progress is never written over; a game killed outright leaves no lock that
// would keep the next launch out.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "GameProcess.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Until the running game has taken the folder (it writes its process id into the lock file).
bool WaitForHolder(const fs::path& data, const GameProcess& game) {
    const std::string pid = std::to_string(game.pid());
    for (int i = 0; i < 1000; ++i) {
        if (engine::testing::ReadBytes(data / engine::DataFolderLock::kFileName).rfind(pid, 0) == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(TwoGames, TheSecondOnAFolderSaysWhoPlaysThereAndStops) {
    engine::testing::TempFolder root;
    const fs::path data = root / "data";
    GameProcess first({"--headless", "--autoplay", "--seed", "1", "--seconds", "100000", "--data-dir", data.string()});
    ASSERT_TRUE(WaitForHolder(data, first)) << first.err();

    const GameRun second = RunGame({"--headless", "--autoplay", "--seed", "2", "--seconds", "20", "--data-dir", data.string()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("another game (process " + std::to_string(first.pid()) + ") is playing with the data folder " +
                              data.string()),
              std::string::npos)
        << second.err;

    // Killed outright: the system lets go of the lock with the process.
    first.Signal(SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    const GameRun next = RunGame({"--headless", "--frames", "30", "--data-dir", data.string()});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.err.find("another game"), std::string::npos) << next.err;
}

}  // namespace
}  // namespace reliability
