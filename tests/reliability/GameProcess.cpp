// Starting the game as a child process and collecting what it said.
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/support/FileBytes.h"

// Spawns a program with its stdout and stderr sent to files in a temporary folder, so a child that
// writes a lot never blocks on a full pipe and its output can be read while it runs or after it
// ends. A negative status_ means the child has not been reaped yet; Wait, Signal and the
// destructor check it, so a process id the system may have reused is not signalled.
extern char** environ;

namespace reliability {

GameProcess::GameProcess(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                         const std::vector<std::string>& environment, const std::string& program) {
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings themselves, so argStrings must be complete first: a
    // later insertion could move them. The same goes for envStrings below.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outFile = (files_ / "stdout").string(), errFile = (files_ / "stderr").string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order they were added, so the output files are opened before the child
    // changes folder.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // After a failed spawn the id is unspecified; -1 makes Wait return -1 and keeps Signal and
        // the destructor from acting.
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    }
}

GameProcess::~GameProcess() {
    // Waiting after the kill reaps the child, and it has ended before files_ removes the folder it
    // writes to.
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int GameProcess::Wait(std::chrono::seconds timeout) {
    if (pid_ <= 0) return -1;
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (status_ < 0) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // An exit with code 3 gives 3; an end by SIGKILL, signal 9, gives 137. Storing it lets
            // a second Wait return at once.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // Checked after waitpid, so a child that has just ended counts as finished even past the
        // deadline.
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            status_ = 128 + SIGKILL;
            ADD_FAILURE() << "the game was still running after " << timeout.count() << " s; killed it";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void GameProcess::Signal(int signal) const {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, signal);
}

std::string GameProcess::out() const { return engine::testing::ReadBytes(files_ / "stdout"); }
std::string GameProcess::err() const { return engine::testing::ReadBytes(files_ / "stderr"); }

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                const std::vector<std::string>& environment) {
    GameProcess game(args, workDir, environment);
    GameRun run;
    run.exitCode = game.Wait();
    run.out = game.out();
    run.err = game.err();
    return run;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Matches don't overlap: "aa" occurs twice in "aaaa". `part` must not be empty, as the search
    // moves on by its length.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace reliability
