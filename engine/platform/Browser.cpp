// The browser hand-off.
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

// Checks a web address and hands it to a replaceable launcher. OpenUrl asks IsSafeUrl first, and
// an address that passes reaches launcher_ as the second element of an argument vector, while a
// refused one is only logged. SpawnLauncher starts the program with this process's environment and
// leaves the waiting to a detached thread, so the caller is not held up; LogOnlyLauncher starts
// nothing yet still returns true.
extern char** environ;

namespace engine {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool AllowedInUrl(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its list, so a zero byte would match without the
    // second test.
    return std::strchr("-._~:/?#[]@=+,%", c) != nullptr && c != '\0';
}

}  // namespace

bool Browser::IsSafeUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithIgnoringCase(url, "https://")) rest = 8;
    else if (StartsWithIgnoringCase(url, "http://")) rest = 7;
    else return false;
    // A host must follow: "https://" alone or "https:///path" names nothing to open.
    if (url.size() == rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url)
        if (!AllowedInUrl(c)) return false;
    return true;
}

bool Browser::SpawnLauncher(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn
    // call returns. The null added below ends the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself, so the message is built from `result` and not
    // from errno.
    if (result != 0) {
        Log::Warning(Concat("browser: cannot start ", argv[0], ": ", std::strerror(result)));
        return false;
    }
    // Reap it when it ends, so no zombie is left; xdg-open returns as soon as the browser is up.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool Browser::LogOnlyLauncher(const std::vector<std::string>& argv) {
    Log::Info(Concat("browser: would open ", argv.size() > 1 ? argv[1] : std::string()));
    return true;
}

bool Browser::OpenUrl(std::string_view url) {
    if (!IsSafeUrl(url)) {
        // Quoted with control characters shown, so the log line itself cannot be forged.
        std::string shown;
        for (char c : url.substr(0, 200)) {
            const auto u = static_cast<unsigned char>(c);
            // A newline, 0x0A, comes out as \x0a: high four bits first, then the low four. The
            // unsigned cast keeps bytes from 0x80 up from comparing as negative and landing here.
            if (u < 0x20 || u == 0x7f) shown += "\\x" + std::string(1, "0123456789abcdef"[u >> 4]) + "0123456789abcdef"[u & 15];
            else shown += c;
        }
        Log::Warning(Concat("browser: refused to open \"", shown, "\": only plain http and https addresses are opened"));
        return false;
    }
    // Calling an empty std::function would throw.
    if (!launcher_) return false;
    return launcher_({"xdg-open", std::string(url)});
}

}  // namespace engine
