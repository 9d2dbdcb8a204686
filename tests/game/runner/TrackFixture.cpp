// The track test level.
#include "tests/game/runner/TrackFixture.h"

#include "engine/app/Application.h"
#include "engine/core/Transform.h"
#include "engine/data/Data.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/SystemInfo.h"
#include "game/meter/MeterTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/services/ParticleManager.h"

namespace game::testing {
namespace {

// Assembles a playable track level on top of the runner world. The constructor registers component
// types, loads the project and sets up simulated ads; Open then builds the services, the player
// with her rides, the meter and screens, and finally the manager that ties them together. Open has
// to come before Run, RunPast, Teleport and Fill, which use the player, manager or bar it creates.
// AdEvents and Effects turn what the services recorded into plain values to compare.
void Declare(engine::Animator& animator, const char* name, engine::AnimParameterKind kind) {
    if (!animator.HasParameter(name)) animator.parameters.push_back({name, kind});
}

}  // namespace

TrackTest::TrackTest() {
    // Types are registered before LoadProject, so they are already known by name when the
    // project's data is read.
    engine::RegisterEngineTypes();
    RegisterServiceTypes();
    RegisterMeterTypes();
    engine::RegisterComponent<FakeCrowd>("FakeCrowd");
    std::string error;
    EXPECT_TRUE(engine::LoadProject(world(), engine::DefaultAssetsRoot(), error)) << error;
    // A fixed description keeps results independent of the machine the tests run on.
    platform().systemInfo() = engine::SystemInfo::Fixed(4096);
    ConfigureAds(1.0f);
    platform().memoryNotices().reclaimRequested.Subscribe([this] { ++reclaims; });
}

// The ads hold only a raw pointer to the presenter. It is cleared here because quitter_ is
// destroyed before the base class's world, which would otherwise shut down with a dangling
// pointer.
TrackTest::~TrackTest() { platform().ads().SetPresenter(nullptr); }

void TrackTest::CloseAdsAtOnce() {
    quitter_ = std::make_unique<engine::HeadlessAdPresenter>([this] { return platform().Now(); }, 0.0f);
    platform().ads().SetPresenter(quitter_.get());
}

void TrackTest::ConfigureAds(float fill, bool reachable) {
    engine::AdSettings ads;
    // Both networks get the same values, so with a fill of 0 the mediation cannot supply an ad
    // that the primary refused.
    for (engine::AdNetworkSettings* network : {&ads.primary, &ads.mediation}) {
        network->fillRate = fill;
        network->reachable = reachable;
        network->loadLatencySeconds = 0.1f;
    }
    ads.interstitialSeconds = kAdSeconds;
    ads.rewardedSeconds = kAdSeconds;
    platform().ConfigureAds(ads, 1, engine::AdTiming::GameTime);
    // The connection follows the same flag as the networks, so the two never disagree about being
    // online.
    platform().connection().SetQuality(reachable ? engine::ConnectionQuality::Good : engine::ConnectionQuality::None);
}

void TrackTest::Open(LevelType type, glm::vec3 start) {
    // The services are optional: without their template the level opens with no service object.
    if (engine::GameObject* services = engine::Resources::LoadTemplate("Services/Services"))
        engine::Instantiate(*services);
    MakeTouchField();
    MakeGround();
    PlayerMovement* runner = MakePlayer(start);
    // Both controllers get the same extra parameters, and Declare skips names they already have,
    // so none is added twice.
    for (engine::Animator* a : {runner->PrincessAnim.get(), runner->BabyAnim.get()}) {
        for (const char* trigger : {"die", "CarSit", "fly", "HoldRocket", "Drunk"})
            Declare(*a, trigger, engine::AnimParameterKind::Trigger);
        for (const char* flag : {"PickR", "PickL", "Cry"}) Declare(*a, flag, engine::AnimParameterKind::Bool);
    }
    engine::Transform& body = runner->transform();
    engine::Transform& baby = runner->BabyAnim->transform();
    // Each ride hangs from the part it moves with: the car from her body, the baby's wings and the
    // bag from the baby, and her own wings from her model.
    babyCar = engine::Instantiate(*engine::Resources::LoadTemplate("Track/BabyCar"), &body);
    babyCar->transform().SetLocalPosition({0.55f, 0.0f, 0.35f});
    babyCar->SetActive(false);
    babyWings = engine::Instantiate(*engine::Resources::LoadTemplate("Track/BabyWings"), &baby);
    babyWings->SetActive(false);
    motherWings = engine::Instantiate(*engine::Resources::LoadTemplate("Track/MotherWings"), &runner->PrincessAnim->transform());
    motherWings->SetActive(false);
    bag = engine::Instantiate(*engine::Resources::LoadTemplate("Track/Bag"), &baby);
    bag->transform().SetLocalPosition({0.0f, 0.4f, -0.3f});
    trail = tw.Create("Electric Trail");
    trail->transform().SetParent(&body, false);
    trail->SetActive(false);
    runner->car = babyCar;
    runner->Wings = babyWings;
    runner->MotherWings = motherWings;
    // The car template must have a child named Seat, since the result of Find is used directly.
    runner->babyCarPosition = &babyCar->transform().Find("Seat")->gameObject();
    runner->Bag = bag;
    runner->ElectricTrail = trail;

    engine::GameObject* startPoint = tw.Create("Start");
    startPoint->transform().SetPosition(start);
    engine::GameObject* fill = tw.Create("Bar");
    auto* image = fill->AddComponent<engine::Image>();
    image->SetFillAmount(0.5f);
    bar = tw.Create("Meter")->AddComponent<BarHandler>();
    bar->FillImg = image;
    failScreen = tw.Create("Fail");
    failScreen->SetActive(false);
    playScreen = tw.Create("GamePlay");
    manager = MakeManager(type, startPoint, runner, nullptr);
    // These fields are set after MakeManager has closed its construction bracket, but still before
    // the first frame is stepped below.
    manager->playerBar = bar;
    // Both failure fields share one object, so a test can watch failScreen whichever of them the
    // manager shows.
    manager->LvlFailscreen = failScreen;
    manager->LvlFailscreenOnEnd = failScreen;
    manager->GamePlayScreen = playScreen;
    if (LevelProperty* level = manager->CurrentLevel()) level->levelType = type;
    tw.Step();
}

void TrackTest::Run() {
    manager->startGame();
    tw.Step();
}

engine::GameObject* TrackTest::Place(const std::string& path, glm::vec3 at) {
    engine::GameObject* original = engine::Resources::LoadTemplate(path);
    // A missing template is recorded as a failure and null is returned, so the test goes on and
    // the caller has to cope with null.
    EXPECT_NE(original, nullptr) << path << " loads";
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->transform().SetPosition(at);
    return copy;
}

bool TrackTest::RunPast(float z, float maxSeconds) {
    // SecondsUntil gives -1 on a time-out and a positive time otherwise, so the sign tells whether
    // she got there.
    return SecondsUntil([&] { return player->transform().position().z > z; }, maxSeconds) >= 0.0f;
}

void TrackTest::Teleport(glm::vec3 at) { player->transform().SetPosition(at); }

Strings TrackTest::AdEvents() {
    Strings out;
    // The cast is to a reference, so it throws std::bad_cast if the platform uses another kind of
    // analytics.
    for (const engine::CustomEvent& e : dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()).customs()) {
        if (e.name != "Extras" && e.name != "Ads") continue;
        // An "Ads" event with pieces a and b and a parameter k of value v becomes "Ads: a b
        // (k=v)".
        std::string line = e.name + ":";
        for (const std::string& piece : e.pieces) line += " " + piece;
        for (const auto& [key, value] : e.params) line += " (" + key + "=" + value + ")";
        out.push_back(line);
    }
    return out;
}

std::vector<TrackTest::Effect> TrackTest::Effects() const {
    std::vector<Effect> out;
    // With no particle manager the list is simply empty. Positions are read at the time of the
    // call, not when the effect was first shown.
    if (const ParticleManager* effects = ParticleManager::Instance.get())
        for (const ParticleClass* shown : ShownEffects(*effects))
            out.push_back({shown->Type, shown->particleHolder->transform().position()});
    return out;
}

}  // namespace game::testing
