// The scratch folder and the project copy the scene and resource targets load from.
#include "fuzz/Scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/Project.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// Gives the process one scratch folder, made on first use and removed at normal exit, and builds
// project copies inside it. A copy links to the real resources but has its own build list, with
// the target's scene added. Each copy is made once per scene name and then reused, so later inputs
// only overwrite their own files.
fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveScratch() {
    std::error_code ignored;
    if (!Folder().empty()) fs::remove_all(Folder(), ignored);
}

}  // namespace

const fs::path& ScratchFolder() {
    fs::path& folder = Folder();
    if (folder.empty()) {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's files.
        folder = base / ("game-fuzz-" + std::to_string(::getpid()));
        // An ended process with the same id may have left its folder behind.
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        // Registered after Folder's static path was constructed, so at exit it runs before that
        // path is destroyed.
        std::atexit(RemoveScratch);
    }
    return folder;
}

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
}

void WriteFile(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Made absolute because the resource links store these paths, and a relative link target would be
// resolved from the link's own folder.
fs::path RealAssets() { return fs::absolute(engine::DefaultAssetsRoot()); }

const fs::path& ScratchProject(std::string_view extraScene) {
    // Map nodes do not move, so references returned earlier survive later insertions.
    static std::map<std::string, fs::path, std::less<>> made;
    if (auto it = made.find(extraScene); it != made.end()) return it->second;

    const fs::path assets = RealAssets();
    const fs::path root = ScratchFolder() / ("project-" + std::string(extraScene));
    std::error_code ec;
    fs::create_directories(root / "scenes", ec);
    fs::create_directories(root / "resources", ec);
    for (const auto& entry : fs::directory_iterator(assets / "resources", ec))
        fs::create_symlink(entry.path(), root / "resources" / entry.path().filename(), ec);

    std::ifstream in(assets / "build.json");
    // With exceptions off, a missing or malformed file yields a discarded value, replaced below by
    // an empty object.
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_discarded() || !build.is_object()) build = nlohmann::json::object();
    // If "scenes" is absent, indexing creates a null, which push_back turns into an array.
    build["scenes"].push_back(std::string(extraScene));
    WriteFile(root / "build.json", build.dump());
    return made.emplace(std::string(extraScene), root).first->second;
}

}  // namespace fuzz
