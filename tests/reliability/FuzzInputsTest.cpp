// Inputs the fuzzers once crashed, hung or broke a promise with, replayed through the same
// targets without libFuzzer: each must now be read (or refused) cleanly. Also the one such input
// too big to keep as a file: data nested a hundred thousand levels deep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Script.h"
#include "engine/data/ObjectReader.h"
#include "fuzz/FuzzTargets.h"
#include "tests/support/FileBytes.h"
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
        const std::string bytes = engine::testing::ReadBytes(file);
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptFuzzInput, ::testing::ValuesIn(TargetsWithKeptInputs()),
                         [](const auto& target) {
                             std::string name = target.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Copying or printing JSON recurses once per level: text nested this deep would run the stack out
// in every reader that copies its values, so it is refused with a message instead.
TEST(DeeplyNestedData, IsRefusedBeforeItCanRunTheStackOut) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string error;
    EXPECT_FALSE(engine::ParseJson(R"({"objects": [{"layer": )" + deep + "}]}", "Deep.json", error));
    EXPECT_THAT(error, ::testing::HasSubstr("Deep.json: JSON nested deeper than"));
    // Nesting inside strings is text, and a file right at the limit still loads.
    EXPECT_TRUE(engine::ParseJson(R"({"text": ")" + deep + "\"}", "Text.json", error));
    const std::string limit = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    EXPECT_TRUE(engine::ParseJson(limit, "Limit.json", error)) << error;

    engine::testing::LogCapture quiet;
    const struct {
        const char* target;
        std::string input;
    } cases[] = {
        {"scene", R"({"objects": [{"name": "A", "layer": )" + deep + "}]}"},
        {"resource", R"({"object": {"name": "A", "components": [{"type": "Transform", "x": )" + deep + "}]}}"},
        {"script", "set \"A\" B.c " + deep + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        for (const fuzz::Target& t : fuzz::Targets()) {
            if (std::string(t.name) == c.target) {
                EXPECT_EQ(t.run(reinterpret_cast<const std::uint8_t*>(c.input.data()), c.input.size()), 0);
            }
        }
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::ParseScript("set \"A\" B.c " + deep, "deep.script", errors));
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr("deep.script:1: a value nested deeper than")));
}

}  // namespace
