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

// Only targets with something kept; a target the fuzzers never broke has nothing to replay.
std::vector<fuzz::Target> TargetsWithKeptInputs() {
    std::vector<fuzz::Target> targets;
    for (const fuzz::Target& t : fuzz::Targets())
        if (!KeptInputs(t.name).empty()) targets.push_back(t);
    return targets;
}

class KeptFuzzInput : public ::testing::TestWithParam<fuzz::Target> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptFuzzInput);

TEST_P(KeptFuzzInput, IsReadOrRefusedWithoutACrash) {
    const std::vector<fs::path> inputs = KeptInputs(GetParam().name);
    engine::testing::LogCapture quiet;
    for (const fs::path& file : inputs) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptFuzzInput, ::testing::ValuesIn(TargetsWithKeptInputs()),
                         [](const auto& target) {
                             std::string name = target.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
