// The coin counter: counting up in visible jumps, holding a fall, and the shared last total.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/meta/UIUpdate.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

constexpr float kDelay = 0.5f;

class CoinCounterTest : public MetaTest {
protected:
    /// A counter text enabled now, with the shared total already at `synced`.
    UIUpdate& Counter(int synced, float speed = 1.0f, const std::string& name = "Counter") {
        GameData::SetCoins(synced);
        UIUpdate::oldvalue = synced;
        Build(R"({"name": ")" + name + R"(", "components": [{"type": "Text"},
            {"type": "UIUpdate", "Text": ")" + name + R"(", "Delay": 0.5, "Speed": )" + std::to_string(speed) + "}]}");
        return *Path(name)->GetComponent<UIUpdate>();
    }
    std::string Shown(const UIUpdate& counter) { return counter.Text->text; }

    struct Change {
        float time;  // seconds after the total changed
        int value;
    };
    /// Runs `seconds` and notes every change of the shown value.
    std::vector<Change> Watch(const UIUpdate& counter, float seconds) {
        std::vector<Change> changes;
        int last = counter.lastVisible;
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int frame = 1; frame <= frames; ++frame) {
            tw.Step();
            if (counter.lastVisible != last) changes.push_back({frame / 60.0f, last = counter.lastVisible});
        }
        return changes;
    }
};

TEST_F(CoinCounterTest, ARiseWithinTheThresholdSwitchesOnceAfterTheCountingSecond) {
    UIUpdate& counter = Counter(1000);
    tw.Step();
    GameData::SetCoins(1040);
    const auto changes = Watch(counter, 3.0f);
    ASSERT_EQ(changes.size(), 1u) << "no intermediate value is shown";
    EXPECT_EQ(changes[0].value, 1040);
    EXPECT_NEAR(changes[0].time, kDelay + 1.0f, 0.05f);
    EXPECT_EQ(UIUpdate::oldvalue.value(), 1040);
}

TEST_F(CoinCounterTest, ARiseIsCountedUpInJumpsOfMoreThanTheThreshold) {
    struct Case {
        float speed;
        float nearTotalAt;  // seconds after the total changed, when the text gets within the threshold
    };
    for (const Case& c : {Case{1.0f, kDelay + 1.0f}, Case{2.0f, kDelay + 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << "Speed " << c.speed);
        UIUpdate& counter = Counter(200, c.speed);
        tw.Step();
        GameData::SetCoins(800);
        const auto changes = Watch(counter, 3.0f);
        ASSERT_GE(changes.size(), 5u) << "600 coins over a second count in several steps";
        EXPECT_GT(changes.front().time, kDelay) << "counting waits for the start delay";
        int previous = 200;
        for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
            EXPECT_GT(changes[i].value - previous, counter.threshold) << "step " << i;
            EXPECT_LT(changes[i].value, 800);
            previous = changes[i].value;
        }
        EXPECT_EQ(changes.back().value, 800) << "the count ends on the exact total";
        const auto near = std::find_if(changes.begin(), changes.end(), [](const Change& x) { return x.value >= 750; });
        EXPECT_NEAR(near->time, c.nearTotalAt, 0.05f);
        EXPECT_EQ(Shown(counter), "800");
        engine::DestroyImmediate(Path("Counter"));
    }
}

TEST_F(CoinCounterTest, AFallIsShownAfterTheDelayAndTheCountingSecond) {
    UIUpdate& counter = Counter(300);
    tw.Step();
    GameData::SetCoins(100);
    const auto changes = Watch(counter, 3.0f);
    ASSERT_EQ(changes.size(), 1u) << "a fall is not counted down";
    EXPECT_EQ(changes[0].value, 100);
    EXPECT_NEAR(changes[0].time, kDelay + 1.0f, 0.05f);
    EXPECT_EQ(Shown(counter), "100");
}

TEST_F(CoinCounterTest, TotalsAreShownShort) {
    UIUpdate& counter = Counter(1000);
    EXPECT_EQ(Shown(counter), "1K");
    tw.Step();
    GameData::SetCoins(2500);
    Watch(counter, 2.0f);
    EXPECT_EQ(Shown(counter), "2.5K");
}

TEST_F(CoinCounterTest, TheLastCountedTotalIsSharedByLaterCounters) {
    // After start-up the shared total is 0: the first counter shows the saved total all along
    // while it brings the shared one up to it.
    GameData::SetCoins(700);
    Build(R"({"name": "First", "components": [{"type": "Text"},
        {"type": "UIUpdate", "Text": "First", "Delay": 0.5}]})");
    const UIUpdate& first = *Path("First")->GetComponent<UIUpdate>();
    EXPECT_EQ(Shown(first), "700");
    EXPECT_TRUE(Watch(first, 1.3f).empty()) << "the text never leaves the saved total";
    EXPECT_EQ(UIUpdate::oldvalue.value(), 0) << "not synchronised before Delay + 1 s";
    Watch(first, 0.3f);
    EXPECT_EQ(UIUpdate::oldvalue.value(), 700);

    // A counter of the next scene finds nothing to count.
    engine::DestroyImmediate(Path("First"));
    Build(R"({"name": "Second", "components": [{"type": "Text"},
        {"type": "UIUpdate", "Text": "Second", "Delay": 0.5}]})");
    const UIUpdate& second = *Path("Second")->GetComponent<UIUpdate>();
    EXPECT_EQ(Shown(second), "700");
    Watch(second, 2.0f);
    EXPECT_FLOAT_EQ(second.t, 0.0f) << "no count ran";
}

}  // namespace
}  // namespace game::testing
