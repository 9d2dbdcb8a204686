// Data folder resolution after the XDG base directory rules.
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view{};
}

// The home folder from the user database, for sessions started without HOME (some services).
std::string HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::filesystem::path DataFolder(std::string_view appName, const std::filesystem::path& overrideFolder,
                                 std::string_view xdgDataHome, std::string_view home) {
    namespace fs = std::filesystem;
    if (!overrideFolder.empty()) {
        // Absolute now, so that a later change of working folder cannot move the save.
        std::error_code ec;
        fs::path absolute = fs::absolute(overrideFolder, ec);
        return ec ? overrideFolder : absolute;
    }
    // The XDG rules say a relative path in these variables is invalid and is to be ignored.
    const fs::path xdg(xdgDataHome);
    if (xdg.is_absolute()) return xdg / appName;
    const fs::path homeFolder(home);
    if (homeFolder.is_absolute()) return homeFolder / ".local" / "share" / appName;
    return {};
}

std::filesystem::path DataFolder(std::string_view appName, const std::filesystem::path& overrideFolder) {
    std::string home(Env("HOME"));
    if (home.empty()) home = HomeFromUserDatabase();
    return DataFolder(appName, overrideFolder, Env("XDG_DATA_HOME"), home);
}

}  // namespace engine
