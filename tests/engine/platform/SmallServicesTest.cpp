// Toast, vibrator, remote settings and the connection check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Connection.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/Toast.h"
#include "engine/platform/Vibrator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

TEST(Toast, IsKeptLoggedAndAnnouncedToTheInterface) {
    // The toast reads time through this lambda, which holds a reference to now, so a test moves
    // the clock by assigning to the variable.
    double now = 4;
    Toast toast([&] { return now; });
    std::vector<std::string> seen;
    toast.shown.Subscribe([&](const std::string& text, float seconds) { seen.push_back(text + "/" + std::to_string(seconds)); });
    testing::LogCapture log;
    // No duration is passed here, so the default applies; the announcement checked below carries
    // it as 2 seconds.
    toast.Show("Sorry, No Video Available!");
    // A duration of 0 is raised to 0.5 seconds, and both the history entry and the announcement
    // carry the raised value.
    toast.Show("Sorry, No Internet Connection!", 0);
    ASSERT_EQ(toast.history().size(), 2u);
    EXPECT_EQ(toast.history()[0].time, 4);
    EXPECT_FLOAT_EQ(toast.history()[1].seconds, 0.5f) << "a toast too short to read";
    // std::to_string writes a float with six decimals, which is why 2 appears as 2.000000 and 0.5
    // as 0.500000.
    EXPECT_THAT(seen, ::testing::ElementsAre("Sorry, No Video Available!/2.000000", "Sorry, No Internet Connection!/0.500000"));
    EXPECT_TRUE(log.Contains("No Internet Connection")) << log.Joined();
}

TEST(Vibrator, PulsesAreRecordedAndNudgeTheCamera) {
    double now = 0;
    Vibrator vibrator([&] { return now; });
    std::vector<float> nudges;
    vibrator.nudge.Subscribe([&](float strength) { nudges.push_back(strength); });

    vibrator.Vibrate(50);
    EXPECT_TRUE(vibrator.vibrating());
    // The clock counts seconds and a pulse milliseconds: 50 ms started at 0 ends at 0.05, so 0.049
    // is still inside it and 0.051 is past it.
    now = 0.049;
    EXPECT_TRUE(vibrator.vibrating());
    now = 0.051;
    EXPECT_FALSE(vibrator.vibrating());
    vibrator.Vibrate(400);
    // Zero and negative lengths are dropped without a record or a nudge. Of the five calls so far,
    // 50, 400 and 2 count, which gives the three pulses expected below.
    vibrator.Vibrate(0);
    vibrator.Vibrate(-5);
    vibrator.Vibrate(2);
    now = 0.1;
    vibrator.Cancel();
    EXPECT_FALSE(vibrator.vibrating());

    ASSERT_EQ(vibrator.pulses().size(), 3u);
    EXPECT_EQ(vibrator.pulses()[1].milliseconds, 400);
    EXPECT_DOUBLE_EQ(vibrator.pulses()[1].time, 0.051);
    // The strengths fit milliseconds / 100 held between 0.1 and 1: 50 gives 0.5, 400 would give 4
    // and is cut to 1, and 2 would give 0.02 and is raised to 0.1.
    EXPECT_THAT(nudges, ::testing::ElementsAre(0.5f, 1.0f, 0.1f));

    vibrator.SetAvailable(false);
    vibrator.Vibrate(50);
    EXPECT_EQ(vibrator.pulses().size(), 3u) << "a device without a vibrator vibrated";
    EXPECT_EQ(nudges.size(), 3u);
}

TEST(RemoteSettings, TypedReadsFallBackOnAbsentOrMismatchedValues) {
    RemoteSettings s;
    s.SetDefault("count", 3LL);
    s.SetDefault("delay", 2.5);
    s.SetDefault("flag", true);
    s.SetDefault("zero", 0LL);
    s.SetDefault("name", std::string("max"));
    // 2 to the power 40 is 1,099,511,627,776, far above the 2,147,483,647 a 32-bit int can hold.
    // Cutting it to its low 32 bits would read as 0, so GetInt must return the fallback instead.
    s.SetDefault("huge", 1LL << 40);
    EXPECT_EQ(s.GetInt("count", -1), 3);
    EXPECT_EQ(s.GetInt("delay", -1), -1) << "a fraction read as a whole number";
    EXPECT_EQ(s.GetInt("huge", -1), -1) << "an int that does not fit";
    EXPECT_EQ(s.GetInt("name", -1), -1);
    EXPECT_EQ(s.GetInt("missing", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("delay", -1), 2.5f);
    // Reading a whole number as a float is allowed, but not the reverse, and a bool does not count
    // as a number at all.
    EXPECT_FLOAT_EQ(s.GetFloat("count", -1), 3.0f);
    EXPECT_FLOAT_EQ(s.GetFloat("flag", -1), -1.0f);
    EXPECT_TRUE(s.GetBool("flag", false));
    EXPECT_FALSE(s.GetBool("zero", true));
    // Asking twice with opposite fallbacks shows that the stored 3 has no say in the answer. One
    // call alone could pass by treating 3 as true.
    EXPECT_TRUE(s.GetBool("count", true)) << "3 is neither 0 nor 1: the fallback";
    EXPECT_FALSE(s.GetBool("count", false));
    EXPECT_EQ(s.GetString("name", "x"), "max");
    EXPECT_EQ(s.GetString("count", "x"), "x");
    // Has reports presence, not truth: a stored 0 counts.
    EXPECT_TRUE(s.Has("zero"));
    EXPECT_FALSE(s.Has("missing"));
}

TEST(RemoteSettings, AFetchBringsInStagedValuesOnlyWhenOnline) {
    Dispatcher dispatcher;
    Connection connection(dispatcher, ConnectionQuality::None);
    RemoteSettings s;
    s.SetDefault("NextInterstitialDelay", 30LL);
    // A staged value stays apart from the current one until a fetch succeeds, so reads keep giving
    // 30 after the failed fetch and give 45 only after the second.
    s.StageRemote("NextInterstitialDelay", 45LL);

    std::vector<bool> answers;
    // Even a fetch that is bound to fail answers through the dispatcher's queue, so callers can
    // rely on the callback not running inside Fetch.
    s.Fetch(dispatcher, connection, [&](bool fetched) { answers.push_back(fetched); });
    EXPECT_TRUE(answers.empty()) << "the answer came before a drain";
    dispatcher.Drain();
    EXPECT_THAT(answers, ::testing::ElementsAre(false));
    EXPECT_EQ(s.GetInt("NextInterstitialDelay"), 30);

    // Poor is enough for a fetch to succeed.
    connection.SetQuality(ConnectionQuality::Poor);
    s.Fetch(dispatcher, connection, [&](bool fetched) { answers.push_back(fetched); });
    dispatcher.Drain();
    EXPECT_THAT(answers, ::testing::ElementsAre(false, true));
    EXPECT_EQ(s.GetInt("NextInterstitialDelay"), 45);
}

TEST(RemoteSettings, DefaultsFileErrorsNameTheFileAndKeepWhatWasThere) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The cases cover an array and a null as values, a top level that is not an object, and text
    // that breaks off. A bad value is reported by its key, the other two by what the file has to
    // contain.
    for (const Case& c : {Case{"{\"a\": [1]}", "a must be"}, Case{"[]", "one JSON object"}, Case{"{", "one JSON object"},
                          Case{"{\"a\": null}", "a must be"}}) {
        SCOPED_TRACE(c.text);
        testing::TempFolder folder;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadDefaults opens the file.
        std::ofstream(folder / "remote_settings.json") << c.text;
        RemoteSettings s;
        // This value was set before the load, and a failed load must leave it in place.
        s.SetDefault("kept", 1LL);
        std::string error;
        EXPECT_FALSE(s.LoadDefaults(folder / "remote_settings.json", error));
        EXPECT_NE(error.find("remote_settings.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(s.GetInt("kept"), 1);
    }
    testing::TempFolder folder;
    // One value of each kind, so a parser that stored them all as one type would fail a typed read
    // below.
    std::ofstream(folder / "remote_settings.json") << R"({"n": 2, "f": 0.5, "b": false, "s": "x"})";
    RemoteSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadDefaults(folder / "remote_settings.json", error)) << error;
    EXPECT_EQ(s.GetInt("n"), 2);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 0.5f);
    EXPECT_FALSE(s.GetBool("b", true));
    EXPECT_EQ(s.GetString("s"), "x");
}

TEST(Connection, TheCheckAnswersThroughTheDispatcherWithTheQualityThen) {
    Dispatcher dispatcher;
    Connection connection(dispatcher);
    std::optional<ConnectionQuality> answer;
    connection.Check([&](ConnectionQuality q) { answer = q; });
    // The quality changes between the question and the drain. The answer is Poor, so it is looked
    // up when the queued callback runs, not when Check is called.
    connection.SetQuality(ConnectionQuality::Poor);
    EXPECT_FALSE(answer);
    dispatcher.Drain();
    EXPECT_EQ(answer, ConnectionQuality::Poor);
    EXPECT_TRUE(connection.reachable());
    connection.SetQuality(ConnectionQuality::None);
    EXPECT_FALSE(connection.reachable());

    // Letter case is ignored, and a word that names no quality gives nullopt, leaving the caller
    // to choose a default.
    EXPECT_EQ(ParseConnectionQuality("good"), ConnectionQuality::Good);
    EXPECT_EQ(ParseConnectionQuality("NONE"), ConnectionQuality::None);
    EXPECT_EQ(ParseConnectionQuality("Poor"), ConnectionQuality::Poor);
    EXPECT_EQ(ParseConnectionQuality("bad"), std::nullopt);
    EXPECT_EQ(ParseConnectionQuality(""), std::nullopt);
}

}  // namespace
}  // namespace engine
