// Opening a web address (the privacy policy, "more games") in the desktop's browser. Only
// plain http and https addresses are accepted, and they are handed to xdg-open as one argument
// of an argument vector, never through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
public:
    /// Starts a program with the argument vector (argv[0] is the program, found on PATH).
    /// Returns whether it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// True for "http://" or "https://" (any letter case) followed by a host and made only of
    /// the characters a URL needs that no shell treats specially: letters, digits and
    /// - . _ ~ : / ? # [ ] @ = + , %. Anything else (spaces, control characters, quotes,
    /// ; & | $ ` ( ) < > \ ! * ' { } ^ and non-ASCII) must be percent-encoded.
    static bool IsSafeUrl(std::string_view url);

    /// Launches with posix_spawnp and reaps the child in the background.
    static bool SpawnLauncher(const std::vector<std::string>& argv);
    /// Runs nothing and reports the address in the log: headless runs and tests.
    static bool LogOnlyLauncher(const std::vector<std::string>& argv);

    explicit Browser(Launcher launcher = LogOnlyLauncher) : launcher_(std::move(launcher)) {}
    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    /// Opens `url` with {"xdg-open", url}. A refused address runs nothing and is logged as a
    /// warning. Returns whether the browser was started.
    bool OpenUrl(std::string_view url);

private:
    Launcher launcher_;
};

}  // namespace engine
