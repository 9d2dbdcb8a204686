// Flags of the game program: what they set, and the message for anything wrong.
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

namespace engine {
namespace {

// Checks the flag parser alone, without starting a program. Parse puts a program name in front of
// the arguments, since the parser expects argv as main receives it, and hands back the options or,
// on a refusal, nothing with the reason in error. One test reads the flags in two batches and
// compares the options; the other walks a table of bad inputs and looks for the expected text.
std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "game");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto o = Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/x",
                    "--scene", "Idle Part", "--frame-time", "0.02"},
                   error);
    // The values below are read through o, so the test has to stop here if parsing was refused.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120u);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->seed, 42u);
    // seedGiven is kept apart from seed, so a seed that was passed can be told from the default
    // whatever its value.
    EXPECT_TRUE(o->seedGiven);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->scene, "Idle Part");
    EXPECT_FLOAT_EQ(o->frameSeconds, 0.02f);

    o = Parse({"--window", "720x1280", "--screenshot", "a.png", "--script", "s.txt", "--autoplay", "--device-memory",
               "1024", "--battery", "0.2", "--ads-offline", "--ad-fill", "0.5", "--ad-latency", "2",
               "--audio-log", "sound.tsv"},
              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->deviceMemoryMb, 1024);
    EXPECT_FLOAT_EQ(*o->batteryLevel, 0.2f);
    EXPECT_TRUE(o->adsOffline);
    EXPECT_FLOAT_EQ(*o->adFill, 0.5f);
    EXPECT_FLOAT_EQ(*o->adLatency, 2.0f);
    EXPECT_EQ(o->audioLog, "sound.tsv");
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    // Each message is just the part that must appear, so the full text may go on to quote the
    // value. The bounds show in the inputs: 0 is no frame time, 1.5 no fraction, and 10x10 is
    // refused although its form is right.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number, not 'ten'"},
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--seconds", "nan"}, "--seconds takes a number of seconds"},
        {{"--seconds", "-1"}, "--seconds takes a number of seconds"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--scene", ""}, "--scene needs a scene name or build index"},
        {{"--frame-time", "0"}, "--frame-time takes seconds between 0 and 1"},
        {{"--fly"}, "unknown flag '--fly'"},
        {{"--window", "720"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "720x1280x3"}, "--window takes WIDTHxHEIGHT"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--audio-log"}, "--audio-log needs a value"},
        {{"--audio-log", ""}, "--audio-log needs a file"},
        {{"--device-memory", "0"}, "--device-memory takes megabytes"},
        {{"--battery", "1.5"}, "--battery takes a fraction"},
        {{"--ad-fill", "-0.1"}, "--ad-fill takes a fraction"},
        {{"--ad-latency", "inf"}, "--ad-latency takes seconds"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace engine
