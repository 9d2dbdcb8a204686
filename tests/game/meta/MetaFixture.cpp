/*
 * Sets up the world that the tests of this folder share and gives them ways to fill, search and
 * measure it. The constructor registers the types first, because JSON snippets and scenes name
 * their components by type; after that Build or Open creates objects, and Path finds them for the
 * test. The ad helpers change the platform of the same world. FlightCounter compares a coin pool
 * between frames, so it has to be sampled after every step.
 */
#include "tests/game/meta/MetaFixture.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectNode.h"
#include "game/GameTypes.h"
#include "game/ads/AdsManager.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/MoveCoins.h"
#include "game/meta/ScreenPoint.h"
#include "game/meta/UIUpdate.h"
#include "tests/support/ObjectPaths.h"

namespace game::testing {

MetaTest::MetaTest() {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
}

// closingPresenter_ is declared after tw and so is destroyed before it. Detaching it here keeps
// the ad service from holding a pointer to a dead presenter while the world shuts down.
MetaTest::~MetaTest() {
    tw.world().Module<engine::Platform>().ads().SetPresenter(nullptr);  // the presenter goes first
}

void MetaTest::CloseAdsAfter(float seconds) {
    engine::Platform& platform = tw.world().Module<engine::Platform>();
    // The presenter takes its time from the platform's clock, so the ads close as the test steps
    // the world. The lambda keeps a reference to the platform, which lives in tw and outlasts the
    // presenter.
    closingPresenter_ = std::make_unique<engine::HeadlessAdPresenter>([&platform] { return platform.Now(); }, seconds);
    platform.ads().SetPresenter(closingPresenter_.get());
}

std::vector<engine::GameObject*> MetaTest::Build(const std::string& json) {
    std::string error;
    auto parsed = engine::ParseJson(json, "test", error);
    EXPECT_TRUE(parsed) << error;
    // EXPECT does not stop the function, so unreadable JSON has to leave here with an empty list.
    // Errors from the reader fail the test too, but the roots built so far are still returned.
    if (!parsed) return {};
    engine::ObjectReader reader(tw.world(), "test");
    auto roots = reader.Build(*parsed, tw.world().scenes().activeScene());
    EXPECT_TRUE(reader.errors().empty()) << reader.ErrorText();
    return roots;
}

engine::GameObject* MetaTest::Path(const std::string& path) {
    std::vector<engine::GameObject*> roots;
    // Objects without a parent are the roots that a path starts from; they are taken from the
    // whole world, not only from the active scene.
    for (engine::GameObject* o : tw.world().objects())
        if (!o->transform().parent()) roots.push_back(o);
    if (engine::GameObject* o = engine::testing::FindByPath(roots, path)) return o;
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
}

SceneTest::SceneTest() {
    std::string error;
    EXPECT_TRUE(engine::LoadProject(tw.world(), engine::DefaultAssetsRoot(), error)) << error;
}

void SceneTest::Open(const std::string& name) {
    tw.OpenScene(name);
}

void MetaTest::SetDeviceMemory(int mb) {
    tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(mb);
    tw.world().Module<RamCache>().RamSize = -1.0f;  // read again, as at the start of a run
}

void MetaTest::NoAdFill() {
    engine::Platform& platform = tw.world().Module<engine::Platform>();
    // Configuring comes first, as it sets up the fresh service whose network settings are then
    // changed.
    platform.ConfigureAds({}, 1, engine::AdTiming::GameTime);
    for (engine::AdNetworkId network : {engine::AdNetworkId::Primary, engine::AdNetworkId::Mediation}) {
        // A copy is changed and written back, so the fill rate is the only setting that differs.
        engine::AdNetworkSettings settings = platform.ads().settings().network(network);
        settings.fillRate = 0.0f;
        platform.ads().SetNetwork(network, settings);
    }
}

int BusyCoins(const CoinsGenerator& generator) {
    int busy = 0;
    for (const auto& coin : generator.PollingArray)
        if (coin && coin->gameObject().activeSelf()) ++busy;
    return busy;
}

// Every coin starts as hidden, so one already in flight counts at the first sample. The flags are
// sized once, here, so the pool must not grow while it is being watched.
FlightCounter::FlightCounter(const CoinsGenerator& generator)
    : generator_(generator), shown_(generator.PollingArray.size(), false) {}

void FlightCounter::Sample() {
    int busy = 0;
    for (std::size_t i = 0; i < generator_.PollingArray.size(); ++i) {
        const auto& coin = generator_.PollingArray[i];
        const bool shown = coin && coin->gameObject().activeSelf();
        // Only the change from hidden to shown counts; a coin hidden and shown again between two
        // samples would be missed.
        if (shown && !shown_[i]) ++flights;
        shown_[i] = shown;
        busy += shown ? 1 : 0;
    }
    mostAtOnce = std::max(mostAtOnce, busy);
}

void FlightCounter::Run(engine::testing::TestWorld& tw, float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 23.99 gives 24 frames instead of
    // 23.
    const int frames = static_cast<int>(seconds / tw.frameSeconds() + 0.5f);
    for (int i = 0; i < frames; ++i) {
        tw.Step();
        Sample();
    }
}

std::string CoinCanvasJson(int poolSize, int totalNumOfCoins, float coinDelay, const std::string& behaviorJson) {
    std::string pool;
    // The null entries only set the length of the array: a size of 3 gives "null, null, null".
    for (int i = 0; i < poolSize; ++i) pool += (i ? ", null" : "null");
    // Without a behavior the field is left out altogether, not written as empty.
    const std::string behavior = behaviorJson.empty() ? "" : ", \"behavior\": " + behaviorJson;
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Counter", "components": [
            {"type": "RectNode", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -100], "sizeDelta": [80, 80]}]},
        {"name": "Other", "components": [
            {"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [80, 80]}]},
        {"name": "Generator", "components": [
            {"type": "RectNode", "sizeDelta": [10, 10]},
            {"type": "CoinsGenerator", "endingPosition": "Canvas/Counter", "coin1": "Canvas/Generator/Coin",
             "InitDelay": 0.1, "randomDifference": 50, "waitInGenerate": 0.125, "totalNumOfCoins": )" +
           std::to_string(totalNumOfCoins) + R"(, "PollingArray": [)" + pool + R"(]}],
         "children": [{"name": "Coin", "active": false, "components": [
            {"type": "RectNode", "sizeDelta": [60, 60]},
            {"type": "Image", "sprite": "coin", "raycastTarget": false},
            {"type": "MoveCoins", "speed": 10, "Delay": )" +
           std::to_string(coinDelay) + behavior + R"(}]}]}]})";
}

glm::vec2 ScreenPoint(engine::GameObject* node) {
    const auto* rect = node ? node->GetComponent<engine::RectNode>() : nullptr;
    EXPECT_TRUE(rect) << "not a UI node";
    if (!rect) return glm::vec2(0.0f);
    // (-1, -1) stands for a node that has no screen point, apart from the (0, 0) returned after a
    // failed lookup.
    return ScreenPointOf(*rect).value_or(glm::vec2(-1.0f));
}

}  // namespace game::testing
