// Track coins in a real game scene: what they grant, to whom, how often, and the icons they fly.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/meta/CashPick.h"
#include "game/meta/CoinsGenerator.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

class CashPickTest : public SceneTest {
protected:
    CashPickTest() { Open("Game 1"); }

    CoinsGenerator& generator() {
        return *dynamic_cast<CoinsGenerator*>(GameManager::Instance->coinGenerator.get());
    }
    /// A coin trigger at z = 5 on the lane, with `fields` added to its cashPick.
    engine::GameObject* Coin(const std::string& fields = "") {
        return Build(R"({"name": "Track Coin", "position": [0, 1, 5], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
            {"type": "cashPick")" + fields + "}]}")[0];
    }
    /// A kinematic body that moves along the lane from z = 0.
    engine::GameObject* Runner(const std::string& name, const std::string& tag) {
        const std::string tagField = tag.empty() ? "" : R"("tag": ")" + tag + R"(", )";
        return Build(R"({"name": ")" + name + R"(", )" + tagField + R"("position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "BoxCollider", "size": [0.8, 1.6, 0.8]}]})")[0];
    }
    /// Moves the runners through the coin, 0.25 units a frame, sampling the pool.
    void RunThrough(std::vector<engine::GameObject*> runners, FlightCounter& counter) {
        for (int frame = 0; frame < 60; ++frame) {
            for (engine::GameObject* r : runners) r->transform().SetPosition({0.0f, 1.0f, 0.25f * frame});
            tw.Step();
            counter.Sample();
        }
        counter.Run(tw, 2.0f);
    }
    /// Pickup chimes played so far: either clip of the Pick1 cue, at half volume.
    std::size_t PickCues() {
        auto* backend = dynamic_cast<engine::NullAudio*>(&engine::Audio::Get().backend());
        if (!backend) return 0;
        std::size_t n = 0;
        for (const engine::AudioEvent& e : backend->events())
            if (e.kind == engine::AudioEvent::Kind::OneShot && (e.clip == "Pick1" || e.clip == "Pick") &&
                std::abs(e.volume - 0.5f) < 1e-4f)
                ++n;
        return n;
    }
};

TEST_F(CashPickTest, OnlyThePlayerPicksACoinForItsValue) {
    struct Case {
        const char* name;
        std::string tag;
        std::string fields;
        int gained;
    };
    const Case cases[] = {
        {"default value", "Player", "", 20},
        {"value set in the scene", "Player", R"(, "value": 35)", 35},
        {"not the player", "Hurdle", "", 0},
        {"untagged", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::SetCoins(100);
        engine::GameObject* coin = Coin(c.fields);
        engine::GameObject* runner = Runner("Runner", c.tag);
        const std::size_t cues = PickCues();
        FlightCounter counter(generator());
        RunThrough({runner}, counter);

        const bool picked = c.gained > 0;
        EXPECT_EQ(GameData::Coins(), 100 + c.gained);
        EXPECT_EQ(counter.flights, picked ? 1 : 0) << "one icon flies to the counter";
        EXPECT_EQ(PickCues() - cues, picked ? 1u : 0u) << "the pickup chimes";
        EXPECT_EQ(coin->activeSelf(), !picked) << "a picked coin is hidden";
        engine::DestroyImmediate(coin);
        engine::DestroyImmediate(runner);
    }
}

TEST_F(CashPickTest, ACoinGrantsOnceEvenWhenTwoPartsOfThePlayerEnterTogether) {
    GameData::SetCoins(0);
    Coin();
    FlightCounter counter(generator());
    // The runner and an item of her line enter in the same physics step.
    RunThrough({Runner("Runner", "Player"), Runner("Line Item", "Player")}, counter);
    EXPECT_EQ(GameData::Coins(), 20);
    EXPECT_EQ(counter.flights, 1);
}

TEST_F(CashPickTest, AfterATrackCoinTheLevelCompleteBurstFliesOneIcon) {
    GameData::SetCoins(0);
    Coin();
    FlightCounter counter(generator());
    RunThrough({Runner("Runner", "Player")}, counter);
    ASSERT_EQ(counter.flights, 1);

    counter.flights = 0;
    const int reward = GameManager::Instance->TempTotalCash;
    GameManager::Instance->LvlComplete(5.0f);
    EXPECT_EQ(GameData::Coins(), 20 + reward) << "the level's coins are paid at once";
    counter.Run(tw, 3.0f);
    EXPECT_EQ(counter.flights, 1) << "the pickup left the stored count at 1";
}

}  // namespace
}  // namespace game::testing
