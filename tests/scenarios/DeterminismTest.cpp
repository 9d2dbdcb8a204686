// A seeded, scripted run is the same frame for frame whether or not it takes a picture: a picture
// needs a window, and the window makes engine modules in another order than a plain headless run.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Core.h"
#include "engine/data/StateDump.h"
#include "tests/scenarios/ProgramRun.h"

namespace game::testing {
namespace {

// The state hash of the world at the end of every frame.
class FrameHashes final : public engine::WorldModule {
public:
    explicit FrameHashes(engine::World& world) : WorldModule(world) {}
    std::vector<std::uint64_t>* out = nullptr;
    void FrameEnd() override {
        out->push_back(engine::WorldStateHash(world()));
    }
};

std::vector<std::uint64_t> HashesOf(const std::string& name, const std::string& scriptText,
                                    std::vector<std::string> extraArgs = {}) {
    const std::filesystem::path script = std::filesystem::path(::testing::TempDir()) / (name + ".script");
    std::ofstream(script) << scriptText;
    std::vector<std::string> args = {"--headless", "--seed", "3", "--scene", "Runner Track", "--frames", "150",
                                     "--window", "90x160",  // a small picture: software drawing is slow
                                     "--script", script.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<std::uint64_t> hashes;
    const ProgramRun run = RunProgram(name, args, [&hashes](engine::World& w) { w.Module<FrameHashes>().out = &hashes; });
    EXPECT_EQ(run.exitCode, 0) << name;
    return hashes;
}

TEST(Determinism, APictureDoesNotChangeASeededRun) {
    const std::string steer = "wait 1\npress canvas 540 600\nmove canvas 700 600\nwait 0.5\nmove canvas 380 600\nwait 0.5\n"
                              "release canvas 380 600\n";
    const std::vector<std::uint64_t> plain = HashesOf("plain", steer);
    const std::vector<std::uint64_t> withShot = HashesOf("scripted-shot", steer + "screenshot \"" + ::testing::TempDir() + "/shot.png\" 54 96\n");
    const std::vector<std::uint64_t> withFlag = HashesOf("flag-shot", steer, {"--screenshot", ::testing::TempDir() + "/flag.png"});
    ASSERT_EQ(plain.size(), 150u);
    for (const auto* other : {&withShot, &withFlag}) {
        ASSERT_EQ(other->size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ((*other)[i], plain[i]) << "the runs part at frame " << i + 1;
    }
}

}  // namespace
}  // namespace game::testing
