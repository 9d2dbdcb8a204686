// The coin fly-out: the pool, burst sizes, the stored count, low-memory devices and the flight.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/MoveCoins.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

// Each test builds a canvas with a generator, asks for a burst and steps the world, watching the
// pool's coins by their active flags: an active coin is in use and a hidden one is free.
class CoinBurstTest : public MetaTest {
protected:
    // Each call builds another Canvas and finds it by path, so a test that calls this in a loop
    // has to destroy the old one first.
    CoinsGenerator& Setup(int poolSize, int totalNumOfCoins = 10, float coinDelay = 0.2f,
                          const std::string& behavior = "") {
        Build(CoinCanvasJson(poolSize, totalNumOfCoins, coinDelay, behavior));
        tw.Step();  // the generator's first frame fills the pool
        return *Path("Canvas/Generator")->GetComponent<CoinsGenerator>();
    }
};

TEST_F(CoinBurstTest, ThePoolIsMadeOnceFromTheTemplateAndStartsHidden) {
    CoinsGenerator& generator = Setup(4);
    ASSERT_EQ(generator.PollingArray.size(), 4u);
    for (const auto& coin : generator.PollingArray) {
        ASSERT_TRUE(coin) << "every slot holds a copy";
        EXPECT_NE(coin.get(), generator.coin1.get()) << "a copy, not the template";
        EXPECT_EQ(coin->transform().parent(), &generator.transform());
        EXPECT_FALSE(coin->gameObject().activeSelf());
    }
    // The copy keeps the references from before the burst, so the later comparison is by identity:
    // the same coins in the same slots. Two coins need well under 3 s to fly and return.
    const auto first = generator.PollingArray;
    generator.Generate(nullptr, 2);
    tw.RunSeconds(3.0f);
    EXPECT_EQ(generator.PollingArray, first) << "no coin is made or destroyed during play";
    EXPECT_EQ(BusyCoins(generator), 0) << "every coin went back to the pool";
}

// Coins are asked for one by one, at 0.1 + 0.125 n seconds. With three coins and eight asked for,
// they appear at 0.225, 0.35 and 0.475 s; the fourth request comes at 0.6 s, while the first coin
// stays busy until about 1.125 s, so the count stops at three.
TEST_F(CoinBurstTest, ABurstFliesAsManyIconsAsAskedWhileThePoolLasts) {
    struct Case {
        const char* name;
        int pool;
        int asked;
        int flights;
    };
    // A coin lives 0.1 + 0.2 + 0.1 + 0.5 s, longer than the 0.5 s it takes to ask for a 5th one.
    for (const Case& c : {Case{"within the pool", 6, 5, 5}, Case{"the pool exactly", 5, 5, 5},
                          Case{"larger than the pool", 3, 8, 3}, Case{"none", 3, 0, 0}}) {
        SCOPED_TRACE(c.name);
        engine::testing::TestWorld fresh;
        // Another TestWorld exists during each round, so the fixture's own world is made current
        // again before anything is built in it.
        tw.world().MakeCurrent();
        CoinsGenerator& generator = Setup(c.pool);
        FlightCounter counter(generator);
        generator.Generate(nullptr, c.asked);
        counter.Run(tw, 4.0f);
        EXPECT_EQ(counter.flights, c.flights);
        EXPECT_EQ(BusyCoins(generator), 0);
        Path("Canvas")->transform().gameObject().SetActive(false);
        // The step after this lets the destruction take effect before the next Setup looks up
        // Canvas by name.
        engine::Destroy(Path("Canvas"));
        tw.Step();
    }
}

// The third request comes at about 0.475 s and finds both coins busy until after 1.1 s. A burst
// that waited would reach six flights within the 5 s watched, so two shows that it gave up.
TEST_F(CoinBurstTest, AFullPoolEndsTheBurstInsteadOfWaitingForFreeCoins) {
    CoinsGenerator& generator = Setup(2);
    FlightCounter counter(generator);
    generator.Generate(nullptr, 6);
    counter.Run(tw, 5.0f);
    EXPECT_EQ(counter.flights, 2) << "the coins freed later are not used by the burst that found none";
}

// The pool of twelve is large enough not to limit any of these bursts, so the flights show the
// count used. -1 first takes the scene's 4; after an explicit 1 it takes that 1, which makes two
// flights since the reset.
TEST_F(CoinBurstTest, MinusOneFliesTheCountLastAskedFor) {
    CoinsGenerator& generator = Setup(12, 4);
    FlightCounter counter(generator);
    generator.Generate(nullptr, -1);
    counter.Run(tw, 3.0f);
    EXPECT_EQ(counter.flights, 4) << "the scene's count";

    counter.flights = 0;
    generator.Generate(nullptr, 1);
    counter.Run(tw, 2.0f);
    generator.Generate(nullptr, -1);
    counter.Run(tw, 3.0f);
    EXPECT_EQ(counter.flights, 2) << "an explicit count stays for later bursts";
    EXPECT_EQ(generator.totalNumOfCoins, 1);
}

TEST_F(CoinBurstTest, BurstsOverlapAndShareThePool) {
    CoinsGenerator& generator = Setup(5);
    FlightCounter counter(generator);
    generator.Generate(nullptr, 3);
    generator.Generate(nullptr, 3);
    counter.Run(tw, 4.0f);
    EXPECT_EQ(counter.flights, 5) << "the second burst takes what the first left";
    EXPECT_EQ(counter.mostAtOnce, 5);
}

// The limit is inclusive: 2048 MB still shows nothing and 2049 MB shows the burst. In the first
// case the memory is set after the generator's first frame, so it has to be looked at when a burst
// is asked for and not at start-up.
TEST_F(CoinBurstTest, LowMemoryDevicesShowNoBurst) {
    struct Case {
        int memoryMb;
        int flights;
    };
    for (const Case& c : {Case{1024, 0}, Case{2048, 0}, Case{2049, 3}, Case{4096, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.memoryMb << " MB");
        CoinsGenerator& generator = Setup(6);
        SetDeviceMemory(c.memoryMb);
        FlightCounter counter(generator);
        generator.Generate(nullptr, 3);
        counter.Run(tw, 3.0f);
        EXPECT_EQ(counter.flights, c.flights);
        engine::DestroyImmediate(Path("Canvas"));
    }
}

// Times below count from the frame the coin appears. With a pause of 0.3 s it pops in until 0.1 s,
// waits until 0.4 s, flies until 0.5 s and shrinks until 1.0 s; each run ends inside one of these
// phases, away from its edges.
TEST_F(CoinBurstTest, ACoinPopsInPausesFliesToItsTargetShrinksAndHides) {
    CoinsGenerator& generator = Setup(1, 1, 0.3f);
    generator.Generate(nullptr, 1);
    // InitDelay 0.1 s and waitInGenerate 0.125 s pass before the coin is shown.
    MoveCoins* coin = generator.PollingArray[0].get();
    // This counts the steps taken until the coin shows, with 60 as the limit. The expected 0.225 s
    // is 13.5 frames, hence a tolerance of a few frames.
    int frames = 0;
    while (!coin->gameObject().activeSelf() && frames++ < 60) tw.Step();
    ASSERT_TRUE(coin->gameObject().activeSelf());
    EXPECT_NEAR(frames / 60.0f, 0.225f, 0.05f);

    // The offset is random, so it is checked against its range in canvas units; the place on
    // screen is noted separately and compared while the coin waits.
    const glm::vec2 offset = coin->gameObject().GetComponent<engine::RectNode>()->anchoredPosition;
    EXPECT_LE(std::abs(offset.x), 50.0f) << "within randomDifference of the generator";
    EXPECT_LE(std::abs(offset.y), 50.0f);
    EXPECT_LT(coin->transform().localScale().x, 1.0f) << "it pops in from small";
    const glm::vec2 popped = ScreenPoint(&coin->gameObject());

    // At 0.2 s the pop is over and the pause is not, so the coin must have full size and must not
    // have moved at all.
    tw.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 1.0f);
    EXPECT_EQ(ScreenPoint(&coin->gameObject()), popped) << "it waits where it popped in";

    tw.RunSeconds(0.35f);  // the rest of the pause and the 0.1 s flight
    const glm::vec2 counter = ScreenPoint(Path("Canvas/Counter"));
    EXPECT_NEAR(glm::distance(ScreenPoint(&coin->gameObject()), counter), 0.0f, 0.5f) << "it landed on the counter";
    EXPECT_GT(coin->transform().localScale().x, 0.5f);

    // At 0.8 s the coin is 0.3 s into a shrink of 0.5 s; an even shrink would leave a scale of
    // 0.4. At 1.1 s it is past its end and hidden.
    tw.RunSeconds(0.25f);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_LT(coin->transform().localScale().x, 0.6f) << "it shrinks on the counter";
    tw.RunSeconds(0.3f);
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "after 0.1 + 0.3 + 0.1 + 0.5 s it is back in the pool";
}

// The curve's value is used directly as the factor between start and target. With 1.5 a coin that
// starts at 100 and aims for 300 ends at 400; clamping the factor would stop it at 300. A single
// key of 0.5 gives the same value at any time, so that coin ends halfway.
TEST_F(CoinBurstTest, TheFlightCurveIsTheInterpolationFactorUnclamped) {
    struct Case {
        const char* name;
        const char* curve;
        float share;  // of the way from where it popped in to the target, at the flight's end
    };
    for (const Case& c : {Case{"straight", R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})", 1.0f},
                          Case{"half way", R"({"keys": [{"time": 0, "value": 0.5}]})", 0.5f},
                          Case{"overshoot", R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1.5}]})", 1.5f}}) {
        SCOPED_TRACE(c.name);
        CoinsGenerator& generator = Setup(1, 1, 0.3f, c.curve);
        generator.Generate(nullptr, 1);
        MoveCoins* coin = generator.PollingArray[0].get();
        while (!coin->gameObject().activeSelf()) tw.Step();
        tw.RunSeconds(0.2f);
        const glm::vec2 start = ScreenPoint(&coin->gameObject());
        // This is 0.55 s after the coin appeared and the flight ended at 0.5 s, so the position is
        // the curve's last value. The start is measured on screen because the pop-in offset is
        // random.
        tw.RunSeconds(0.35f);
        const glm::vec2 target = ScreenPoint(Path("Canvas/Counter"));
        const glm::vec2 expected = start + (target - start) * c.share;
        EXPECT_LT(glm::distance(ScreenPoint(&coin->gameObject()), expected), 1.0f);
        engine::DestroyImmediate(Path("Canvas"));
    }
}

TEST_F(CoinBurstTest, AnExplicitTargetIsUsedInsteadOfTheCounter) {
    // With no pause the coin lands after 0.1 + 0.1 = 0.2 s, so 0.25 s finds it on its target and
    // still shrinking.
    CoinsGenerator& generator = Setup(1, 1, 0.0f);
    generator.Generate(engine::Ref<engine::GameObject>(Path("Canvas/Other")), 1);
    MoveCoins* coin = generator.PollingArray[0].get();
    while (!coin->gameObject().activeSelf()) tw.Step();
    tw.RunSeconds(0.25f);
    EXPECT_LT(glm::distance(ScreenPoint(&coin->gameObject()), ScreenPoint(Path("Canvas/Other"))), 0.5f);
    EXPECT_EQ(generator.endingPosition.get(), Path("Canvas/Counter")) << "the default target stays";
}

// The coins are children of the generator, so scaling it by 2 changes what their local coordinates
// mean. Comparing points on screen shows that this and the canvas scaling of each shape are both
// allowed for.
TEST_F(CoinBurstTest, CoinsLandOnTheCounterOnEveryScreenShape) {
    struct Case {
        int width, height;
        float generatorScale;
    };
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{540, 960, 1.0f}, Case{1280, 720, 1.0f}, Case{1080, 1920, 2.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", generator scale " << c.generatorScale);
        // The size is set before the canvas is built, so its first layout already uses it.
        engine::Screen::SetSize(c.width, c.height);
        CoinsGenerator& generator = Setup(1, 1, 0.0f);
        generator.transform().SetLocalScale(glm::vec3(c.generatorScale));
        generator.Generate(nullptr, 1);
        MoveCoins* coin = generator.PollingArray[0].get();
        while (!coin->gameObject().activeSelf()) tw.Step();
        tw.RunSeconds(0.25f);
        EXPECT_LT(glm::distance(ScreenPoint(&coin->gameObject()), ScreenPoint(Path("Canvas/Counter"))), 0.5f);
        engine::DestroyImmediate(Path("Canvas"));
    }
}

// Here the target is an object in the 3D world and the coin is on a canvas, so its position has to
// go through the main camera to be compared or followed.
class WorldTargetTest : public MetaTest {
protected:
    /// A level controller with a main camera at the origin looking along +z, a box at z = 20,
    /// and a generator whose coins fly to world objects.
    CoinsGenerator& BuildScene() {
        Build(R"([
            {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "Box", "position": [2, 1, 20]},
            {"name": "Level", "components": [{"type": "LevelProperty"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "Levels": ["Level"], "MainCamera": "Main Camera"}]}])");
        Build(CoinCanvasJson(1, 1, 0.0f));
        // The flag is set on the template before the first step, since that step copies the
        // template into the pool; set later, it would not reach the copy that flies. This is why
        // Setup, which steps at once, is not used here.
        Path("Canvas/Generator/Coin")->GetComponent<MoveCoins>()->IsWordPosition = true;
        tw.Step();
        return *Path("Canvas/Generator")->GetComponent<CoinsGenerator>();
    }
    // The projection is worked out anew on each call, so it follows the box when a test moves it.
    // Converting to two components drops the depth.
    glm::vec2 BoxOnScreen() {
        return glm::vec2(Path("Main Camera")->GetComponent<engine::Camera>()->WorldToScreenPoint(Path("Box")->transform().position()));
    }
    engine::testing::LogCapture log;  // the level has no track content to load
};

TEST_F(WorldTargetTest, ACoinFliesToAWorldObjectAndStaysOnItWhileItShrinks) {
    CoinsGenerator& generator = BuildScene();
    generator.Generate(engine::Ref<engine::GameObject>(Path("Box")), 1);
    MoveCoins* coin = generator.PollingArray[0].get();
    while (!coin->gameObject().activeSelf()) tw.Step();
    tw.RunSeconds(0.25f);
    // If the box were drawn right where the generator is, a coin that never moved could pass the
    // next check.
    ASSERT_NE(BoxOnScreen(), ScreenPoint(Path("Canvas/Generator"))) << "the box is somewhere else on screen";
    EXPECT_LT(glm::distance(ScreenPoint(&coin->gameObject()), BoxOnScreen()), 0.5f);

    // The coin landed at 0.2 s and shrinks until 0.7 s, so the box moves while the coin is still
    // visible and one frame must be enough to catch up.
    Path("Box")->transform().SetPosition({-3.0f, -1.0f, 15.0f});
    tw.Step();
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_LT(glm::distance(ScreenPoint(&coin->gameObject()), BoxOnScreen()), 0.5f) << "it follows the object as it shrinks";
}

TEST_F(WorldTargetTest, ACoinWhoseObjectIsBehindTheCameraStaysWhereItIs) {
    CoinsGenerator& generator = BuildScene();
    // The camera looks along +z, so z = -10 is behind it and gives no usable point on screen.
    Path("Box")->transform().SetPosition({0.0f, 0.0f, -10.0f});
    generator.Generate(engine::Ref<engine::GameObject>(Path("Box")), 1);
    MoveCoins* coin = generator.PollingArray[0].get();
    while (!coin->gameObject().activeSelf()) tw.Step();
    const glm::vec2 popped = ScreenPoint(&coin->gameObject());
    // The flight would have ended at 0.2 s, so an unchanged position shows that it was left out.
    // After 0.9 s in total the coin's 0.7 s are over and it must be hidden.
    tw.RunSeconds(0.4f);
    EXPECT_EQ(ScreenPoint(&coin->gameObject()), popped);
    tw.RunSeconds(0.5f);
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "it still goes back to the pool";
}

}  // namespace
}  // namespace game::testing
