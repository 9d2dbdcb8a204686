// A private scratch folder for the files of the targets whose readers take paths (the build list,
// the save), in memory when /dev/shm exists: a disk write per input would slow fuzzing down.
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

}  // namespace fuzz
