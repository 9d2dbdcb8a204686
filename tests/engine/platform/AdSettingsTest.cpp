// ads.json and the flags over it: the shipped file, the errors a broken file gives, overrides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/AdSettings.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

std::filesystem::path Assets() {
    const char* env = std::getenv("GAME_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

TEST(AdSettings, TheShippedFileHasBothNetworksUpAndFilling) {
    AdSettings settings;
    // The default fill rate is already 1, so without this zero the check below would pass even if
    // the file left the value out.
    settings.primary.fillRate = 0;
    std::string error;
    ASSERT_TRUE(LoadAdSettings(Assets() / "ads.json", settings, error)) << error;
    for (AdNetworkId id : {AdNetworkId::Primary, AdNetworkId::Mediation}) {
        SCOPED_TRACE(AdNetworkName(id));
        EXPECT_TRUE(settings.network(id).reachable);
        EXPECT_FLOAT_EQ(settings.network(id).fillRate, 1.0f);
        EXPECT_GT(settings.network(id).loadLatencySeconds, 0.0f);
        EXPECT_LT(settings.network(id).loadLatencySeconds, 3.0f);
    }
    EXPECT_GT(settings.Seconds(AdKind::Rewarded), 0.0f);
    EXPECT_EQ(settings.Seconds(AdKind::Banner), 0.0f);
    // Other checks would not notice a malformed key in the shipped file; the mediation network
    // would just refuse to start.
    EXPECT_TRUE(IsValidSdkKey(settings.sdkKey)) << "the mediation network would not start";
}

TEST(AdSettings, AnSdkKeyIsExactly86LettersAndDigits) {
    // Each key is `count` copies of `fill` with `tail` appended.
    struct Case {
        std::size_t count;
        char fill;
        const char* tail;
        bool valid;
    };
    // The rows sit on both sides of the limit, 85 and 87 characters, and then keep the length at
    // 86 with one wrong character: a dash, or a byte outside ASCII, which must not pass as a
    // letter.
    const Case cases[] = {
        {86, 'a', "", true},  {43, 'Z', "7777777777777777777777777777777777777777777", true},
        {0, 'a', "", false},  {85, 'a', "", false},
        {87, 'a', "", false}, {85, 'a', "-", false},
        {85, 'a', "\xc3", false},
    };
    for (const Case& c : cases) {
        std::string key(c.count, c.fill);
        key.append(c.tail);
        EXPECT_EQ(IsValidSdkKey(key), c.valid) << key;
    }
}

TEST(AdSettings, ABrokenFileNamesTheFileAndKeyAndChangesNothing) {
    struct Case {
        const char* text;  // null: no file
        // A part of the message only, so the range that follows "must be from" can change without
        // touching this table.
        const char* mentions;
    };
    // Rows run from an unreadable file through bad syntax and a wrong top-level type to single
    // wrong values. Unknown keys are errors too, so a misspelt setting is reported and not
    // silently ignored.
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"{\"primary\": {\"reachable\": tru", "not valid JSON"},
        {"[1, 2]", "one object"},
        {R"({"primary": {"reachable": "yes"}})", "primary.reachable must be true or false"},
        {R"({"mediation": {"fillRate": 1.5}})", "mediation.fillRate must be from 0 to 1"},
        {R"({"primary": {"loadLatencySeconds": -1}})", "primary.loadLatencySeconds must be from"},
        {R"({"primary": {"fill": 1}})", "unknown key primary.fill"},
        {R"({"networks": {}})", "unknown key networks"},
        {R"({"durations": {"rewarded": "long"}})", "durations.rewarded must be a number"},
        {R"({"primary": 3})", "primary must be an object"},
        {R"({"sdkKey": "abc123"})", "sdkKey must be 86 letters and digits"},
        {R"({"sdkKey": 86})", "sdkKey must be 86 letters and digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        testing::TempFolder folder;
        const auto file = folder / "ads.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load below opens the file.
        if (c.text) std::ofstream(file) << c.text;
        AdSettings settings;
        // Differs from the default of 1, so a loader that reset the settings before failing would
        // be caught as well as one that wrote part of the file's values.
        settings.primary.fillRate = 0.5f;
        std::string error;
        EXPECT_FALSE(LoadAdSettings(file, settings, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FLOAT_EQ(settings.primary.fillRate, 0.5f) << "a failed load changed the settings";
        EXPECT_TRUE(settings.primary.reachable);
    }
}

TEST(AdSettings, AFileMayGiveOnlySomeValues) {
    testing::TempFolder folder;
    // Gives one value in each of two sections; the rest, even within the mediation section, must
    // keep what the settings held before.
    std::ofstream(folder / "ads.json") << R"({"mediation": {"reachable": false}, "durations": {"rewarded": 30}})";
    AdSettings settings;
    std::string error;
    ASSERT_TRUE(LoadAdSettings(folder / "ads.json", settings, error)) << error;
    EXPECT_FALSE(settings.mediation.reachable);
    EXPECT_FLOAT_EQ(settings.mediation.fillRate, 1.0f);
    EXPECT_TRUE(settings.primary.reachable);
    EXPECT_FLOAT_EQ(settings.rewardedSeconds, 30.0f);
}

TEST(AdSettings, OverridesReplaceOnlyWhatTheyGiveAndAreClamped) {
    AdSettings base;
    base.mediation.loadLatencySeconds = 2;
    AdOverrides overrides;
    // An override that is false still counts as given, while the mediation's, left unset, keeps
    // the base value of true.
    overrides.primary.reachable = false;
    overrides.primary.fillRate = 7;
    overrides.mediation.fillRate = -1;
    overrides.mediation.loadLatencySeconds = 1000;
    const AdSettings s = ApplyAdOverrides(base, overrides);
    EXPECT_FALSE(s.primary.reachable);
    // Out-of-range overrides are pulled to the nearest limit, not refused as in a file: 7 becomes
    // 1, -1 becomes 0, and a latency of 1000 s becomes 60.
    EXPECT_FLOAT_EQ(s.primary.fillRate, 1.0f);
    EXPECT_FLOAT_EQ(s.primary.loadLatencySeconds, base.primary.loadLatencySeconds);
    EXPECT_TRUE(s.mediation.reachable);
    EXPECT_FLOAT_EQ(s.mediation.fillRate, 0.0f);
    EXPECT_FLOAT_EQ(s.mediation.loadLatencySeconds, 60.0f);
}

}  // namespace
}  // namespace engine
