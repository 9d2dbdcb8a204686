// Where a program keeps its save file and logs: the --data-dir flag, or the XDG data folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// The data folder of the program whose folder name is `appName` (such as "mother-runner"):
/// `overrideFolder` (the --data-dir flag) when not empty, made absolute; else
/// $XDG_DATA_HOME/appName when that variable holds an absolute path; else
/// $HOME/.local/share/appName, with the home folder from the user database when HOME is unset.
/// Empty when there is no home folder at all. Does not create the folder.
std::filesystem::path DataFolder(std::string_view appName, const std::filesystem::path& overrideFolder = {});

/// The same rule with the environment passed in; an empty or relative value counts as unset.
std::filesystem::path DataFolder(std::string_view appName, const std::filesystem::path& overrideFolder,
                                 std::string_view xdgDataHome, std::string_view home);

}  // namespace engine
