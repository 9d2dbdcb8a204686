// The scratch folder of the targets that read files.
#include "fuzz/Scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>


#include "engine/data/Project.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// An empty path means the folder has not been made yet; ScratchFolder and RemoveScratch both test
// for that.
fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveScratch() {
    // The error code keeps a failed removal from throwing out of an exit handler, which would end
    // the process through std::terminate.
    std::error_code ignored;
    if (!Folder().empty()) fs::remove_all(Folder(), ignored);
}

}  // namespace

const fs::path& ScratchFolder() {
    fs::path& folder = Folder();
    if (folder.empty()) {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("game-fuzz-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder of the same name may be left from an earlier run.
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        // Registered after the static path in Folder was constructed, so the handler runs before
        // that path is destroyed.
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

fs::path RealAssets() { return fs::absolute(engine::DefaultAssetsRoot()); }

}  // namespace fuzz
