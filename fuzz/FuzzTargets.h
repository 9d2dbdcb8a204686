// Fuzz targets: one per reader of data from outside the program. Each takes arbitrary bytes,
// feeds them to the reader the way the game does, and aborts when a promise the reader makes
// is broken (sanitizers catch the rest). Built into the libFuzzer programs of the fuzz preset,
// and into the default tests, which replay the inputs kept under tests/reliability/fuzz-inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  ///< also the folder of its seeds and kept inputs
    TargetFunction run;
};

int SceneFile(const std::uint8_t* data, std::size_t size);      ///< assets/scenes/*.json
int ResourceFile(const std::uint8_t* data, std::size_t size);   ///< templates and level tracks
int BuildList(const std::uint8_t* data, std::size_t size);      ///< assets/build.json
int AdSettingsFile(const std::uint8_t* data, std::size_t size); ///< assets/ads.json
int RemoteSettingsFile(const std::uint8_t* data, std::size_t size);  ///< assets/remote_settings.json
int AutomationScript(const std::uint8_t* data, std::size_t size);    ///< --script files
int SaveFile(const std::uint8_t* data, std::size_t size);       ///< save.db and its journals

/// Every target, by name.
std::span<const Target> Targets();

/// Stops log lines from the readers (thousands a second while fuzzing).
void SilenceLog();

/// A promise the reader makes was broken: says which on stderr and aborts, so that the fuzzer
/// keeps the input.
[[noreturn]] void Broken(const char* promise);

}  // namespace fuzz
