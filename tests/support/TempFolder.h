// A uniquely named folder under the test's temporary folder ($TEST_TMPDIR when set, else the
// system's), removed with everything in it at the end of the test that made it: for saves, data
// folders and assets folders written by a test. Never a fixed path: two checkouts testing on one
// machine must not read each other's files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace engine::testing {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        std::random_device entropy;
        path_ = Base() /
                ("game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    /// Writes `text` to the file at `relative`, making the folders on the way.
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// Where the folders are made.
    static std::filesystem::path Base() {
        const char* own = std::getenv("TEST_TMPDIR");
        return own && *own ? std::filesystem::path(own) : std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
