// The analytics log: every event one JSON line that parses back to what was reported, lines
// appended across runs, and a log that cannot be written reported once without troubling the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLinesAnalytics.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using nlohmann::json;

// Reports events through JsonLinesAnalytics and reads the log file back, comparing parsed JSON so
// that key order does not matter. Lines splits the file at newlines, and a final newline adds no
// empty entry, so the number of strings equals the number of events. A file that cannot be opened
// gives an empty list, which the size checks then catch. The tests read while the logger is still
// alive, so an event must have reached the file by the time its call returns.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(JsonLinesAnalytics, EachEventIsOneJsonLineThatReadsBackAsReported) {
    testing::TempFolder folder;
    double now = 12.5;
    // The clock is read through a reference, so changing now below sets the time of later events:
    // 12.5 for the first two and 40 for the rest.
    JsonLinesAnalytics analytics(folder.path(), [&] { return now; });
    analytics.Custom("GameData", {"LVL_0_0", "_Start"});
    analytics.Progression(ProgressionStatus::Start, {"LVL_0_0_Start"});
    now = 40;
    analytics.Report(CustomEvent{"Extras", {"He said \"hi\"\nthen left\t\\"}, 0.1f, {{"placement", "Idle_\"End\""}, {"a", "1"}}});
    analytics.Progression(ProgressionStatus::Complete, {"World 1", "LVL_0_0_Complete"});
    analytics.Progression(ProgressionStatus::Fail, {"LVL_0_0_FailEnd"});

    const auto lines = Lines(folder / JsonLinesAnalytics::kFileName);
    // The third event has a newline in its text, so five lines also show that it was escaped and
    // did not split the record.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<json> events;
    for (const auto& line : lines) {
        // With exceptions switched off, bad input gives a discarded value, so the failure can
        // print the offending line.
        json parsed = json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        events.push_back(parsed);
    }

    EXPECT_EQ(events[0], json::parse(R"({"seq":1,"time":12.5,"type":"custom","name":"GameData","pieces":["LVL_0_0","_Start"]})"));
    EXPECT_EQ(events[1],
              json::parse(R"({"seq":2,"time":12.5,"type":"progression","status":"Start","levels":["LVL_0_0_Start"]})"));
    EXPECT_EQ(events[2]["pieces"][0], "He said \"hi\"\nthen left\t\\");
    EXPECT_EQ(events[2]["params"], json::parse(R"({"placement":"Idle_\"End\"","a":"1"})"));
    // 0.1f widened to double is 0.10000000149..., which would be written out in full. The text is
    // checked for that tail and the number for being 0.1 as a double.
    EXPECT_EQ(lines[2].find("0.10000"), std::string::npos) << "a float value written with float noise: " << lines[2];
    EXPECT_DOUBLE_EQ(events[2]["value"].get<double>(), 0.1);
    EXPECT_EQ(events[2]["time"], 40.0);
    EXPECT_EQ(events[3]["status"], "Complete");
    EXPECT_EQ(events[3]["levels"], json::parse(R"(["World 1","LVL_0_0_Complete"])"));
    EXPECT_EQ(events[4]["status"], "Fail");
    EXPECT_EQ(events[4]["seq"], 5);
}

TEST(JsonLinesAnalytics, TextThatIsNotUtf8IsWrittenReplacedInsteadOfThrowing) {
    testing::TempFolder folder;
    JsonLinesAnalytics analytics(folder.path());
    // By default nlohmann's dump throws on invalid UTF-8, so the logger has to ask for
    // replacement, or a stray byte in a name would end in an exception in the game.
    EXPECT_NO_THROW(analytics.Custom("Extras", {std::string("bad \xff\xfe byte")}));
    const auto lines = Lines(folder / JsonLinesAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    const json event = json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << lines[0];
    // Each of the two bad bytes becomes its own U+FFFD, three bytes in UTF-8, and the text around
    // them is kept.
    EXPECT_EQ(event["pieces"][0], "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

TEST(JsonLinesAnalytics, ALaterRunAppendsToTheSameLog) {
    testing::TempFolder folder;
    const auto where = folder / "nested" / "data";
    // Each temporary is destroyed at the end of its statement, so these are two separate runs one
    // after the other. The nested folders do not exist yet and must be created by the logger.
    JsonLinesAnalytics(where).Custom("first");
    JsonLinesAnalytics(where).Custom("second");
    const auto lines = Lines(where / JsonLinesAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["name"], "first");
    EXPECT_EQ(json::parse(lines[1])["name"], "second");
}

TEST(JsonLinesAnalytics, ALogThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    struct Case {
        const char* what;
        // Sets up the fault inside an empty temporary folder; a lambda without captures converts
        // to this plain function pointer.
        void (*prepare)(const std::filesystem::path& folder);
    };
    // The two rows fail at different points: with a file where the folder should be, the log
    // cannot even be opened, while /dev/full opens normally and then refuses every write as if the
    // disk were full.
    const Case cases[] = {
        {"the data folder is a file",
         [](const std::filesystem::path& folder) { std::ofstream(folder / "data") << "x"; }},
        {"the disk is full",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "data");
             std::filesystem::create_symlink("/dev/full", folder / "data" / JsonLinesAnalytics::kFileName);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        c.prepare(folder.path());
        // Installed before the logger is built, so a message from its constructor is counted too.
        testing::LogCapture log;
        JsonLinesAnalytics analytics(folder / "data");
        for (int i = 0; i < 3; ++i) {
            EXPECT_NO_THROW(analytics.Custom("GameData", {"LVL_0_0", "_Start"}));
            EXPECT_NO_THROW(analytics.Progression(ProgressionStatus::Start, {"LVL_0_0_Start"}));
        }
        // Six events are reported, but only the first trouble may be logged; otherwise a full disk
        // would flood the log for the rest of the run.
        EXPECT_EQ(log.messages().size(), 1u) << log.Joined();
        EXPECT_TRUE(log.Contains(JsonLinesAnalytics::kFileName)) << log.Joined();
    }
}

}  // namespace
}  // namespace engine
