// Which folder the save file lands in, from the --data-dir flag and the XDG environment.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks how DataFolder chooses between the flag, XDG_DATA_HOME and the home folder. The table
// passes all three in directly, so its rows do not depend on the machine, while the last test lets
// DataFolder read the real environment, which ScopedEnv changes and restores. A folder given by
// flag is used as it is, whereas the other two have the application name added.
struct FolderCase {
    const char* what;
    const char* flag;
    const char* xdgDataHome;
    const char* home;
    fs::path expected;
};

TEST(DataFolder, FlagThenXdgDataHomeThenHome) {
    // The last row expects an empty path: with no place to go, the caller is told so and no folder
    // is made up.
    const FolderCase cases[] = {
        {"the flag wins over the environment", "/srv/saves", "/xdg", "/home/m", "/srv/saves"},
        {"a relative flag is taken from the working folder", "saves", "/xdg", "/home/m",
         fs::current_path() / "saves"},
        {"XDG_DATA_HOME without a flag", "", "/xdg", "/home/m", "/xdg/mother-runner"},
        {"a relative XDG_DATA_HOME is ignored", "", "xdg", "/home/m", "/home/m/.local/share/mother-runner"},
        {"neither flag nor XDG_DATA_HOME", "", "", "/home/m", "/home/m/.local/share/mother-runner"},
        {"no home at all", "", "", "", ""},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(DataFolder("mother-runner", c.flag, c.xdgDataHome, c.home), c.expected) << c.what;
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = getenv(name)) old_ = old;
        // A null value removes the variable, which is not the same as setting it to an empty one.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist, so it is removed again and not left
    // behind empty.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ReadsTheProcessEnvironment) {
    {
        // The inner block puts both variables back before the second half removes them.
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        ScopedEnv home("HOME", "/tmp/home");
        EXPECT_EQ(DataFolder("mother-runner"), fs::path("/tmp/xdg-data/mother-runner"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // Without HOME the user database still knows where home is.
    if (getpwuid(getuid()) == nullptr) GTEST_SKIP() << "this user has no entry in the user database";
    const fs::path folder = DataFolder("mother-runner");
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "mother-runner");
}

}  // namespace
}  // namespace engine
