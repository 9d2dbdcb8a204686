// Automation scripts: every bad line is reported with its number before anything runs, and a
// running script reads, writes, calls, waits and drives the pointer through its host.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/app/FieldAccess.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Covers a script from text to effect in three groups: parsing, comparing values, and running in a
// small test world. Parse turns text into a Script and fails the test if it is refused; the
// ScriptRun fixture hands that Script to the world's ScriptRunner with a host whose output and
// pointer events it records. The runner advances as the world steps, so a run test calls Run, then
// steps, then looks at the fields, the recorded events or the failure. Counter is the component
// whose fields and methods the scripts reach by name.
struct Counter : Component {
    int count = 0;
    float speed = 1.0f;
    glm::vec3 offset{0.0f};
    std::string label = "none";
    void Reset() { count = 0; }
    void Add(int n) { count += n; }
    static void Reflect(TypeBuilder<Counter>& t) {
        t.Field("count", &Counter::count)
            .Field("speed", &Counter::speed)
            .Field("offset", &Counter::offset)
            .Field("label", &Counter::label)
            .Method("Reset", &Counter::Reset)
            .Method("Add", &Counter::Add);
    }
};

Script Parse(const std::string& text) {
    std::vector<std::string> errors;
    std::optional<Script> s = ParseScript(text, "t.script", errors);
    EXPECT_TRUE(s) << (errors.empty() ? "" : errors.front());
    return s ? *s : Script{};
}

TEST(ScriptParse, ReadsEveryCommandFormWithCommentsQuotesAndJsonValues) {
    const Script s = Parse(R"(# a comment line
wait 1.5
wait 3 frames   # trailing comment
press 10 20
move canvas 540 960
release 10 20
tap 1 2
click "Canvas/Start Button"
set "Player" Counter.offset [1, 2, 3]
expect "Player" Counter.label == "two words # not a comment"
call "Player" Counter.Add 2
print Player Counter.count
dump out.json
hash
screenshot shot.png 320 240
log hello   there
quit
)");
    ASSERT_EQ(s.commands.size(), 16u);
    EXPECT_EQ(s.commands[0].op, ScriptOp::WaitSeconds);
    EXPECT_DOUBLE_EQ(s.commands[0].amount, 1.5);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].op, ScriptOp::WaitFrames);
    EXPECT_TRUE(s.commands[3].canvasUnits);
    EXPECT_EQ(s.commands[3].point, glm::vec2(540, 960));
    EXPECT_EQ(s.commands[6].object, "Canvas/Start Button");
    EXPECT_EQ(s.commands[7].value, nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(s.commands[8].value, "two words # not a comment");
    EXPECT_EQ(s.commands[9].value, 2);
    EXPECT_EQ(s.commands[13].size, glm::ivec2(320, 240));
    // log keeps the rest of its line as written, with all three spaces, and does not split it into
    // words.
    EXPECT_EQ(s.commands[14].text, "hello   there");
    EXPECT_EQ(s.commands[15].op, ScriptOp::Quit);
}

TEST(ScriptParse, EveryBadLineIsReportedWithItsNumber) {
    // The last three cases lie beyond the limit of a day: 86401 is one second more than 86400, and
    // 5184001 is one frame more than 86400 × 60. 1e19 would not even fit a signed 64-bit integer.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"wait -1", "not negative"},
        {"wait 1.5 frames", "whole number"},
        {"wait 2 hours", "'frames' or 'seconds'"},
        {"press 10", "x and y"},
        {"press ten 20", "not a point"},
        {"expect \"A\" B.c 3", "at least 4"},
        {"expect \"A\" B.c is 3", "not a comparison"},
        {"set \"A\" B.c", "at least 3"},
        {"set \"A\" B.c [1, 2", "not a value"},
        {"set \"A\" .c 1", "not a property"},
        {"click \"never closed", "quote is not closed"},
        {"screenshot a.png 0 10", "from 1 to 8192"},
        {"hash now", "takes nothing"},
        {"wait 86401", "at most a day"},
        {"wait 1e19 frames", "at most a day"},
        {"wait 5184001 frames", "at most a day"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // The empty second line still counts, which puts the bad line at 3, the number checked
        // below.
        const std::string text = std::string("wait 1\n\n") + c.line + "\n";
        EXPECT_FALSE(ParseScript(text, "bad.script", errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].rfind("bad.script:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(ScriptParse, AllBadLinesAreListedAndAMissingFileIsOneError) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseScript("nope\nwait 1\nnope again\n", "s", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("s:3: ", 0), 0u);
    errors.clear();
    EXPECT_FALSE(LoadScript("/nonexistent/file.script", errors));
    EXPECT_EQ(errors.size(), 1u);
}

// Each of these ran for ever before: nothing in them could end the run.
TEST(ScriptParse, WhatIsNotAScriptIsRefusedWithAMessage) {
    testing::TempFolder folder;
    folder.Write("empty.script", "");
    folder.Write("comments.script", "# set up\n\n   # nothing yet\n");
    std::filesystem::create_directories(folder / "folder.script");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"empty.script", "holds no commands"},
        {"comments.script", "holds no commands"},
        {"folder.script", "is a folder, not a file"},
        {"missing.script", "no such file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        const std::string path = (folder / c.file).string();
        EXPECT_FALSE(LoadScript(path, errors)) << c.file;
        ASSERT_EQ(errors.size(), 1u) << c.file;
        // The fault lies with the file as a whole, so the path is followed directly by the
        // message, with no line number.
        EXPECT_EQ(errors[0].rfind(path + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(ScriptParse, AHugeWordIsNamedNotEchoedWhole) {
    const std::string word(10'000'000, 'x');
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseScript(word + " 1 2\n", "big.script", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 200u);
    EXPECT_NE(errors[0].find("unknown command 'xxxx"), std::string::npos) << errors[0].substr(0, 200);
    EXPECT_NE(errors[0].find("(10000000 characters)"), std::string::npos) << errors[0].substr(0, 200);
}

TEST(ScriptCompare, NumbersArraysAndTexts) {
    using nlohmann::json;
    // Near accepts a difference of 0.0005 and refuses 0.01, and it goes through arrays element by
    // element. Equal ignores whether a number is whole or floating, as 3 and 3.0 show. Texts can
    // be equal or not but have no order, so "a" Less "b" is false.
    const struct {
        json actual;
        CompareOp op;
        json expected;
        bool result;
    } cases[] = {
        {3, CompareOp::Equal, 3.0, true},
        {3.0004, CompareOp::Near, 3, true},
        {3.01, CompareOp::Near, 3, false},
        {2, CompareOp::Less, 3, true},
        {3, CompareOp::GreaterEqual, 3, true},
        {json::array({1, 2, 3}), CompareOp::Near, json::array({1, 2, 3.0005}), true},
        {json::array({1, 2, 3}), CompareOp::NotEqual, json::array({1, 2, 4}), true},
        {json::array({1, 2}), CompareOp::Equal, json::array({1, 2, 3}), false},
        {"a", CompareOp::Equal, "a", true},
        {"a", CompareOp::Less, "b", false},
        {true, CompareOp::NotEqual, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareValues(c.actual, c.op, c.expected), c.result)
            << c.actual.dump() << ' ' << CompareOpText(c.op) << ' ' << c.expected.dump();
}

// Each test gets a world with Player, its child Hand and a Counter on Player. The host's inject
// function records an event instead of feeding the pointer, together with the frame in which it
// came.
class ScriptRun : public ::testing::Test {
protected:
    ScriptRun() {
        // The fixture is built anew for every test, so the static flag keeps the registration to
        // the first of them.
        static bool registered = false;
        if (!registered) RegisterComponent<Counter>("Counter");
        registered = true;
        player = w.Create("Player");
        counter = player->AddComponent<Counter>();
        GameObject* child = w.Create("Hand");
        child->transform().SetParent(&player->transform(), false);
        host.out = &out;
        host.inject = [this](const PointerEvent& e) { events.push_back({e.kind, e.position, w.world().time().frameCount}); };
    }

    void Run(const std::string& text, bool quitAtEnd = true) {
        w.world().Module<ScriptRunner>().Run(Parse(text), host, quitAtEnd);
    }
    void StepUntilQuit(int limit = 600) {
        // The limit ends a script that never quits, and a fatal error ends the loop early, so a
        // broken run shows up as a failed check and not as a hang.
        for (int i = 0; i < limit && !w.world().quitRequested() && !w.world().fatalError(); ++i) w.Step();
    }

    struct Injected {
        PointerEventKind kind;
        glm::vec2 position;
        std::uint64_t frame;
    };
    testing::TestWorld w;
    GameObject* player;
    Counter* counter;
    ScriptHost host;
    std::ostringstream out;
    std::vector<Injected> events;
};

TEST_F(ScriptRun, SetsCallsAndChecksFieldsThenQuits) {
    // The count goes 5 + 2 = 7. Moving Player to z 3 carries Hand along, as position is read in
    // world space, and the expect on active finds Hand by its path even though it is inactive by
    // then.
    Run(R"(set Player Counter.count 5
call Player Counter.Add 2
expect Player Counter.count == 7
set Player Counter.offset.y 4
expect Player Counter.offset ~= [0, 4, 0]
set Player Transform.position [1, 2, 3]
expect Player/Hand Transform.position.z == 3
set Player/Hand active false
expect Player/Hand active == false
print Player Counter.count
)");
    StepUntilQuit();
    ASSERT_FALSE(w.world().fatalError()) << *w.world().fatalError();
    EXPECT_TRUE(w.world().quitRequested());
    EXPECT_EQ(counter->count, 7);
    EXPECT_EQ(counter->offset, glm::vec3(0, 4, 0));
    EXPECT_NE(out.str().find("t.script:10: Player Counter.count = 7"), std::string::npos) << out.str();
}

TEST_F(ScriptRun, AColliderResizedByAScriptIsWhatRaysMeet) {
    RegisterPhysicsTypes();
    GameObject* wall = w.Create("Wall");
    wall->transform().SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>();
    // Size 6 reaches 3 to each side of the centre at x 0, so the ray at x 2.5 hits.
    Run("set Wall BoxCollider.size.x 6\n");
    StepUntilQuit();
    ASSERT_FALSE(w.world().fatalError()) << *w.world().fatalError();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({2.5f, 0, 0}, {0, 0, 1}, 100, LayerMask::kEverything, hit))
        << "the ray at x 2.5 passes the old wall and meets the widened one";
}

TEST_F(ScriptRun, AFailedCommandStopsTheRunNamingItsLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect Player Counter.count > 3", "expected Player Counter.count > 3, but it is 0"},
        {"set Nobody Counter.count 1", "no object 'Nobody'"},
        {"set Player Missing.count 1", "no component type 'Missing'"},
        {"set Player Counter.nothing 1", "Counter has no field 'nothing'"},
        {"set Player Counter.count \"many\"", "Counter.count"},
        {"call Player Counter.Add", "takes a whole number"},
        {"call Player Counter.Fly", "no method 'Fly'"},
        {"screenshot a.png", "cannot take screenshots"},
    };
    for (const auto& c : cases) {
        testing::LogCapture log;
        testing::TestWorld fresh;
        GameObject* p = fresh.Create("Player");
        p->AddComponent<Counter>();
        fresh.world().Module<ScriptRunner>().Run(Parse(std::string("wait 1 frames\n") + c.line + "\nset Player Counter.count 9\n"),
                                                 ScriptHost{}, true);
        // Three steps leave time for the last line to run if the failure did not stop the script,
        // so the check against 9 means something.
        fresh.Step(3);
        const auto& failure = fresh.world().Module<ScriptRunner>().failure();
        ASSERT_TRUE(failure) << c.line;
        EXPECT_EQ(failure->rfind("t.script:2: ", 0), 0u) << *failure;
        EXPECT_NE(failure->find(c.message), std::string::npos) << *failure;
        EXPECT_TRUE(fresh.world().fatalError());
        EXPECT_NE(p->GetComponent<Counter>()->count, 9) << "the line after a failure must not run";
    }
}

TEST_F(ScriptRun, WaitsCountFramesAndSeconds) {
    Run("wait 5 frames\nset Player Counter.count 1\nwait 0.5\nset Player Counter.count 2\n", false);
    // A wait of 5 frames lets five steps pass, and the next command runs in the sixth. Half a
    // second is 30 frames at 60 a second, so the count is still 1 after 29 more steps and is 2
    // after 31, with one step left for rounding.
    w.Step(5);
    EXPECT_EQ(counter->count, 0);
    w.Step();
    EXPECT_EQ(counter->count, 1);
    w.Step(29);
    EXPECT_EQ(counter->count, 1);
    w.Step(2);
    EXPECT_EQ(counter->count, 2);
    EXPECT_FALSE(w.world().quitRequested());
}

TEST_F(ScriptRun, ALastWaitEndsTheRunWhenItIsOver) {
    // Run asks for quitting at the end by default, so the request has to wait for the tenth frame
    // to pass and comes in the eleventh step.
    Run("set Player Counter.count 1\nwait 10 frames\n");
    w.Step(10);
    EXPECT_FALSE(w.world().quitRequested()) << "the wait is not over yet";
    w.Step();
    EXPECT_TRUE(w.world().quitRequested());
}

TEST_F(ScriptRun, ALastWaitInSecondsEndsTheRunToo) {
    Run("wait 0.5\n");
    w.Step(20);
    EXPECT_FALSE(w.world().quitRequested());
    w.Step(15);
    EXPECT_TRUE(w.world().quitRequested());
}

TEST_F(ScriptRun, WithoutQuitAtEndTheRunGoesOnAfterTheLastWait) {
    Run("wait 2 frames\n", false);
    w.Step(20);
    EXPECT_FALSE(w.world().quitRequested());
}

TEST_F(ScriptRun, PointerCommandsInjectAndATapReleasesOnTheNextFrame) {
    // This mapping halves both axes and flips y: canvas (100, 1920) becomes (50, (1920 - 1920) /
    // 2) = (50, 0). Only the move goes through it, as the other commands give screen points.
    host.canvasToScreen = [](glm::vec2 p) { return glm::vec2(p.x / 2, (1920 - p.y) / 2); };
    Run("press 10 20\nmove canvas 100 1920\nrelease 30 40\ntap 5 6\nlog done\n");
    StepUntilQuit();
    // The tap gives both a press and a release, so four pointer commands make five events; log
    // makes none.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, PointerEventKind::Down);
    EXPECT_EQ(events[1].position, glm::vec2(50, 0));
    EXPECT_EQ(events[2].kind, PointerEventKind::Up);
    EXPECT_EQ(events[3].kind, PointerEventKind::Down);
    EXPECT_EQ(events[4].kind, PointerEventKind::Up);
    EXPECT_EQ(events[4].position, glm::vec2(5, 6));
    EXPECT_EQ(events[4].frame, events[3].frame + 1);
}

TEST_F(ScriptRun, ClickTapsTheMiddleOfTheObjectsScreenRect) {
    host.screenRectOf = [](const GameObject& o) -> std::optional<UiRect> {
        if (o.name() != "Hand") return std::nullopt;
        // The middle of these corners is ((100 + 300) / 2, (200 + 400) / 2) = (200, 300).
        return UiRect{{100, 200}, {300, 400}};
    };
    Run("click Player/Hand\n");
    StepUntilQuit();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].position, glm::vec2(200, 300));

    testing::LogCapture log;
    Run("click Player\n");
    // The first script has already requested the quit, so StepUntilQuit would return without a
    // step; the world is stepped directly.
    w.Step(2);
    ASSERT_TRUE(w.world().Module<ScriptRunner>().failure());
    EXPECT_NE(w.world().Module<ScriptRunner>().failure()->find("has no rect"), std::string::npos);
}

TEST_F(ScriptRun, HashIsTheSameForTheSameStateAndChangesWithIt) {
    Run("hash\nhash\nset Player Counter.count 3\nhash\n");
    StepUntilQuit();
    std::istringstream lines(out.str());
    std::vector<std::string> hashes;
    // A printed line carries its script line number ahead of the hash, so whole lines would differ
    // even for equal states. Only the 16 characters after "hash " are kept.
    for (std::string line; std::getline(lines, line);) hashes.push_back(line.substr(line.find("hash ") + 5, 16));
    ASSERT_EQ(hashes.size(), 3u);
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_NE(hashes[1], hashes[2]);
}

}  // namespace
}  // namespace engine
