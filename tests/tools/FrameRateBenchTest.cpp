// The drawn frame rate report: what it times, what it counts and when it stops.
#include <gtest/gtest.h>

#include "bench/FrameRateBench.h"
#include "tests/tools/ToolFixture.h"

namespace tools::testing {
namespace {

// Runs the drawn frame rate benchmark on a small temporary project and checks the figures and the
// text it reports. SetUp writes the project, adds a camera and a ball and fills in the options; a
// test may change either before it runs the bench. Run tells a machine that can draw nothing,
// which skips the test, from an error that fails it.
class FrameRateBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        WriteOneLevelProject(assets);
        assets.Edit("scenes/Level.json", [](Json& j) {
            j["objects"].push_back({{"name", "Camera"}, {"position", {0, 2, -5}}, {"components", {{{"type", "Camera"}}}}});
            // The project as written draws no mesh, so this sphere alone accounts for the mesh
            // count of exactly 1.
            j["objects"].push_back({{"name", "Ball"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "Sphere"}}}}});
        });
        options.assets = assets.root();
        options.scene = "Level";
        options.width = 90;
        options.height = 160;
        options.seconds = 1.0;
        options.warmupFrames = 20;
    }
    // False (and the test skipped) where no window or GL can be had.
    bool Run(bench::FrameRateReport& report) {
        std::string error;
        if (bench::RunFrameRate(options, report, error)) return true;
        // The error's wording decides between a skip and a failure, so rewording those messages
        // changes which runs are skipped.
        if (error.find("window") != std::string::npos || error.find("GL") != std::string::npos) {
            skipped = error;
            return false;
        }
        // Recorded here because the caller sees only false and goes on to GTEST_SKIP; a recorded
        // failure outlasts the skip.
        ADD_FAILURE() << error;
        return false;
    }
    TempAssets assets;
    bench::FrameRateOptions options;
    std::string skipped;
};

TEST_F(FrameRateBenchTest, TimesTheFramesAfterTheWarmUpAndCountsWhatTheyDrew) {
    bench::FrameRateReport report;
    if (!Run(report)) GTEST_SKIP() << skipped;
    // One second is 60 frames, and the 20 of the warm-up are not counted.
    EXPECT_EQ(report.frames, 60 - 20);
    EXPECT_EQ(report.end, "time limit");
    EXPECT_FALSE(report.renderer.empty());
    EXPECT_GT(report.wallSeconds, 0.0);
    EXPECT_GT(report.cpuSeconds, 0.0);
    EXPECT_LE(report.medianMs, report.p99Ms);
    EXPECT_LE(report.p99Ms, report.maxMs);
    EXPECT_DOUBLE_EQ(report.meshes, 1.0);
    EXPECT_GE(report.drawCalls, 1.0);
    EXPECT_GE(report.triangles, 8.0) << "a ball of a few segments at the least";

    const std::string text = bench::FormatFrameRate(report, options);
    EXPECT_NE(text.find("\"Level\" at 90x160 on " + report.renderer), std::string::npos) << text;
    EXPECT_NE(text.find("40 frames (after 20 warm-up frames)"), std::string::npos) << text;
    EXPECT_NE(text.find("1 meshes drawn"), std::string::npos) << text;
}

TEST_F(FrameRateBenchTest, StopsWhenTheLevelLeavesItsScene) {
    LeaveTheLevelForIdle(assets);
    bench::FrameRateReport report;
    if (!Run(report)) GTEST_SKIP() << skipped;
    EXPECT_EQ(report.end, "left the scene");
    // The switch comes after 0.5 seconds, about 30 frames; less 20 of warm-up, some 10 are
    // counted.
    EXPECT_LT(report.frames, 20);
}

TEST_F(FrameRateBenchTest, AnUnknownSceneIsAnError) {
    options.scene = "Nowhere";
    bench::FrameRateReport report;
    std::string error;
    // Called directly, since Run would record the expected error as a failure.
    EXPECT_FALSE(bench::RunFrameRate(options, report, error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}

}  // namespace
}  // namespace tools::testing
