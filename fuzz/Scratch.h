// A private scratch folder for the targets' files, in memory when /dev/shm exists: the readers
// take paths, and a disk write per input would slow fuzzing down a hundredfold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

/// This process's scratch folder, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();

/// Replaces `file` with exactly these bytes, making its folder as needed.
void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::filesystem::path& file, std::string_view text);

/// The source tree's assets folder (or $GAME_ASSETS), the origin of every seed.
std::filesystem::path RealAssets();

/// A project folder inside the scratch folder that looks like assets/: the real build list with
/// `extraScene` appended, the real resources reachable through links, and empty scenes/.
/// Made once per name.
const std::filesystem::path& ScratchProject(std::string_view extraScene);

}  // namespace fuzz
