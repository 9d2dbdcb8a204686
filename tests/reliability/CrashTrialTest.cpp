// Crash trials: a worker plays through the game's save layer on the real save file and is killed
// with SIGKILL at a random moment; every value it reported saved must be there when the data
// folder is opened again, and the file must open cleanly. CRASH_TRIALS sets the number of trials
// (the "long" run does 1000).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TrialPlan.h"
#include "engine/platform/SqliteStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileBytes.h"

extern char** environ;

namespace reliability {
namespace {

namespace fs = std::filesystem;

int TrialCount() {
    const char* text = std::getenv("CRASH_TRIALS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 40;
}

struct Killed {
    std::string reports;  // everything the worker wrote to stdout
    std::string errors;   // and to stderr
    bool signalled = false;
    int exitCode = 0;
};

// Starts the worker on `folder`, lets it run for `runFor`, kills it and collects what it said.
Killed RunAndKill(const fs::path& folder, std::uint64_t seed, std::chrono::microseconds runFor, const fs::path& errFile) {
    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string folderArg = folder.string(), seedArg = std::to_string(seed);
    char* argv[] = {const_cast<char*>(TRIAL_WORKER), const_cast<char*>(folderArg.c_str()),
                    const_cast<char*>(seedArg.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, TRIAL_WORKER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Killed result;
    if (spawned != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << TRIAL_WORKER << ": " << std::strerror(spawned);
        return result;
    }

    // Read while it runs, so that a full pipe never holds the worker still at the moment of the kill.
    char buffer[65536];
    const auto killAt = std::chrono::steady_clock::now() + runFor;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
        if (left.count() < 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;  // it ended by itself
            result.reports.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.reports.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    result.signalled = WIFSIGNALED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    result.errors = engine::testing::ReadBytes(errFile);
    return result;
}

SaveState ReadState(const engine::KeyValueStore& store) {
    SaveState state;
    for (const std::string& key : PlanKeys()) {
        if (!store.HasKey(key)) continue;
        if (IsFloatKey(key)) state[key] = store.GetFloat(key);
        else state[key] = store.GetInt(key);
    }
    return state;
}

std::string Show(const SaveState& state, const std::string& key) {
    auto it = state.find(key);
    return it == state.end() ? "(absent)" : Describe(it->second);
}

TEST(CrashTrials, EveryValueReportedSavedSurvivesAKillAtARandomMoment) {
    const int trials = TrialCount();
    const std::uint64_t base = std::random_device{}();
    std::mt19937_64 timing(base);
    // Kills land anywhere from the worker's start-up and first open to a few hundred writes in.
    std::uniform_int_distribution<int> delay(0, 40'000);

    engine::testing::TempFolder root;
    fs::path folder;
    SaveState model;  // what the folder holds, checked after every trial
    long reported = 0, lost = 0;
    int killedBeforeAWrite = 0;
    for (int trial = 0; trial < trials; ++trial) {
        // Every tenth trial starts from no save at all, so kills also hit the file's creation.
        if (trial % 10 == 0) {
            folder = root / ("data-" + std::to_string(trial));
            model.clear();
        }
        const std::uint64_t seed = base + static_cast<std::uint64_t>(trial);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", seed " << seed);
        const Killed run = RunAndKill(folder, seed, std::chrono::microseconds(delay(timing)), root / "worker-stderr");
        ASSERT_TRUE(run.signalled) << "the worker stopped by itself with code " << run.exitCode << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << "the worker's save reported a problem at open";

        // Replay the plan to the last report: those writes had returned, so they must all be
        // in the file. The one after it may or may not have been made when the kill came.
        TrialPlan plan(seed, model);
        std::istringstream lines(run.reports);
        std::string line;
        long count = 0;
        while (std::getline(lines, line)) {
            if (lines.eof()) break;  // a line cut by the kill: its write had returned, its report had not
            const PlannedWrite write = plan.Next();
            ASSERT_EQ(line, std::to_string(count) + " " + Describe(write)) << "the worker did not follow the plan";
            ++count;
        }
        reported += count;
        if (count == 0) ++killedBeforeAWrite;
        const SaveState mustHave = plan.state();
        const PlannedWrite maybe = plan.Next();

        std::ostringstream report;
        auto store = engine::SqliteStore::Open(folder, report);
        ASSERT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr) << report.str();
        EXPECT_EQ(report.str(), "") << "the save did not open cleanly after the kill";
        const SaveState found = ReadState(*store);
        for (const std::string& key : PlanKeys()) {
            auto want = mustHave.find(key), got = found.find(key);
            const bool same = want == mustHave.end() ? got == found.end()
                                                     : got != found.end() && SameValue(want->second, got->second);
            const bool theNextWrite = key == maybe.key && got != found.end() && SameValue(got->second, maybe.value);
            if (!same && !theNextWrite) {
                ++lost;
                ADD_FAILURE() << key << " holds " << Show(found, key) << " after " << count << " reported writes; "
                              << "reported " << Show(mustHave, key) << " (the next write was " << Describe(maybe) << ")";
            }
        }
        model = found;
    }
    std::cout << "crash trials: " << trials << " kills, " << reported << " writes reported saved, "
              << killedBeforeAWrite << " kills before the first write, " << lost << " values lost\n";
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace reliability
