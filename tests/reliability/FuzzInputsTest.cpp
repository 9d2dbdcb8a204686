// Inputs the fuzzers once crashed, hung or broke a promise with, replayed through the same
// targets without libFuzzer: each must now be read (or refused) cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "tests/support/TestWorld.h"

namespace fuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(RELIABILITY_FUZZ_INPUTS) / target, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class KeptFuzzInput : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(KeptFuzzInput, IsReadOrRefusedWithoutACrash) {
    const std::vector<fs::path> inputs = KeptInputs(GetParam().name);
    if (inputs.empty()) GTEST_SKIP() << "no input of this target was ever kept";
    engine::testing::LogCapture quiet;
    for (const fs::path& file : inputs) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptFuzzInput, ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const auto& target) {
                             std::string name = target.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
