// The game program started as a child process, as a player or a script starts it: its exit code
// and what it wrote to stdout and stderr, for the tests of what the program itself says and does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace reliability {

class GameProcess {
public:
    /// Starts `program` (the game by default) with `args`, in `workDir` when given. Extra
    /// environment entries ("NAME=value") are added to the test's own.
    explicit GameProcess(const std::vector<std::string>& args, const std::filesystem::path& workDir = {},
                         const std::vector<std::string>& environment = {}, const std::string& program = GAME_PROGRAM);
    /// Kills the program if it still runs.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Waits for the end and returns the exit code, or 128 + the signal that ended it. A program
    /// still running after `timeout` is killed and the test fails.
    int Wait(std::chrono::seconds timeout = std::chrono::seconds(120));
    void Signal(int signal) const;
    pid_t pid() const { return pid_; }

    /// Everything written so far.
    std::string out() const;
    std::string err() const;

private:
    engine::testing::TempFolder files_;
    pid_t pid_ = -1;
    int status_ = -1;
};

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Starts the game, waits for it and returns what it did.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& workDir = {},
                const std::vector<std::string>& environment = {});

/// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part);

}  // namespace reliability
