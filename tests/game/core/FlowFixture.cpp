// The shared fixture of the level-flow tests.
#include "tests/game/core/FlowFixture.h"


#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Input.h"
#include "game/ads/AdsManager.h"
#include "game/GameTypes.h"
#include "game/core/CoreTypes.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/ObjectPaths.h"

namespace game::testing {

// Builds and drives a temporary game project for tests of the level flow. The fakes append each
// request from the level controller to one process-wide list, while GameSceneJson turns a spec
// into scene text that refers to those fakes by registered type name and object path. The FlowTest
// constructor registers types, clears the list, writes the project files and loads them, then
// installs the recording store and the services. A test then opens a scene, injects pointer input
// frame by frame and reads back calls, writes and visibility.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Adds no field of its own, so the index that GameSceneJson sets on this component depends on what
// the base reflects.
void FakeCostume::Reflect(engine::TypeBuilder<FakeCostume>& t) { t.Inherit<CoustumeControllerBase>(); }

void FakePlayer::Reset() { Calls().push_back("Player.Reset"); }
// Clears the stop flag that StopPlayer sets, as ResetAgain does too. Reset only records its call
// and leaves TempStop as it was.
void FakePlayer::OnStartMove() {
    TempStop = false;
    Calls().push_back("Player.OnStartMove");
}
void FakePlayer::ResetAgain() {
    TempStop = false;
    Calls().push_back("Player.ResetAgain");
}
void FakePlayer::StopPlayer() {
    TempStop = true;
    Calls().push_back("Player.StopPlayer");
}
void FakePlayer::Reflect(engine::TypeBuilder<FakePlayer>& t) {
    t.Inherit<PlayerMovementBase>();
}

void FakeBar::Updatebar(float val) { Calls().push_back("Bar.Updatebar(" + std::to_string(val).substr(0, 3) + ")"); }
void FakeBar::Reflect(engine::TypeBuilder<FakeBar>& t) { t.Field("fill", &FakeBar::fill); }

// An empty reference is logged by the word none instead of being dereferenced, so a call without
// an object and with 5 coins reads "Coins.Generate(none, 5)".
void FakeCoins::Generate(engine::Ref<engine::GameObject> temp, int Coins) {
    Calls().push_back(std::string("Coins.Generate(") + (temp ? temp->name() : "none") + ", " + std::to_string(Coins) + ")");
}
void FakeDress::SetPrevious() { Calls().push_back("Dress.SetPrevious"); }
void FakeBride::Reflect(engine::TypeBuilder<FakeBride>& t) { t.Inherit<BrideMakeOverDataBase>(); }
void FakePrince::OnStartMove() { Calls().push_back("Prince.OnStartMove"); }
void FakeStairs::OnPlayerStartMove() { Calls().push_back("Stairs.OnPlayerStartMove"); }
void FakeDecor::InitEnding() { Calls().push_back("Decor.InitEnding"); }
void FakeGem::StartEnding() { Calls().push_back("Gem.StartEnding"); }

// Records before forwarding, and keeps repeated writes of the same value as separate entries, for
// example "Coins=120" twice. Float and string writes and deletions go to the inner store without
// an entry.
void RecordingStore::SetInt(std::string_view key, int value) {
    writes.push_back(std::string(key) + "=" + std::to_string(value));
    inner_.SetInt(key, value);
}

namespace {

void RegisterFakes() {
    // The constructor runs for every test, but a static local is initialised once per process, so
    // the lambda registers each name a single time. The names must match the "type" values in
    // GameSceneJson.
    static const bool done = [] {
        engine::RegisterComponent<FakeCostume>("FakeCostume");
        engine::RegisterComponent<FakePlayer>("FakePlayer");
        engine::RegisterComponent<FakeBar>("FakeBar");
        engine::RegisterComponent<FakeFollow>("FakeFollow");
        engine::RegisterComponent<FakeCoins>("FakeCoins");
        engine::RegisterComponent<FakeDress>("FakeDress");
        engine::RegisterComponent<FakeBride>("FakeBride");
        engine::RegisterComponent<FakePrince>("FakePrince");
        engine::RegisterComponent<FakeStairs>("FakeStairs");
        engine::RegisterComponent<FakeDecor>("FakeDecor");
        engine::RegisterComponent<FakeGem>("FakeGem");
        return true;
    }();
    (void)done;
}

using nlohmann::json;

// The default for children is an explicit empty array, because a default-constructed json value
// would be written as null.
json Screen(const std::string& name, bool active, json children = json::array()) {
    return {{"name", name}, {"active", active}, {"children", children}};
}

// A full-screen node of the canvas.
json FullScreen() { return {{"type", "RectNode"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

// A 400 x 160 button at a canvas position, calling a controller method when tapped.
json ControllerButton(const std::string& name, glm::vec2 at, const std::string& method) {
    // Subtracting half of 1080 x 1920 turns a bottom-left canvas position into an offset from the
    // centre: kReviveButton (540, 1100) gives (0, 140) and kRestartButton (540, 800) gives (0,
    // -160). With a height of 160 the two buttons span 1020 to 1180 and 720 to 880, so they do not
    // overlap. The onClick target has to match the Controller object that GameSceneJson adds.
    return {{"name", name},
            {"components",
             {{{"type", "RectNode"}, {"anchoredPosition", {at.x - 540, at.y - 960}}, {"sizeDelta", {400, 160}}},
              {{"type", "Image"}, {"color", {1, 1, 1, 1}}},
              {{"type", "Button"},
               {"onClick", {{{"target", "Controller"}, {"component", "GameManager"}, {"method", method}}}}}}}};
}

}  // namespace

// References between objects are written as slash-separated paths from a root object, so renaming
// or moving an object here means changing each path that names it, including paths used by tests.
std::string GameSceneJson(const GameSceneSpec& spec) {
    json objects = json::array();
    if (spec.fader) objects.push_back(json::parse(kFaderObject));
    // Two of the references lead back to Player itself, because the costume and the Animator sit
    // on the same object as the runner. The Animator declares the Drunk and Walk triggers.
    objects.push_back({{"name", "Player"},
                       {"components",
                        {{{"type", "FakePlayer"},
                          {"ElectricTrail", "Player/Trail"},
                          {"motherCoustume", "Player"},
                          {"PrincessAnim", "Player"}},
                         {{"type", "FakeCostume"}, {"index", spec.costumeIndex}},
                         {{"type", "Animator"},
                          {"parameters",
                           {{{"name", "Drunk"}, {"kind", "Trigger"}}, {{"name", "Walk"}, {"kind", "Trigger"}}}}}}},
                       {"children", {{{"name", "Trail"}}}}});
    objects.push_back({{"name", "Bar"}, {"components", {{{"type", "FakeBar"}, {"fill", spec.barFill}}}}});
    // nlohmann::json reads a braced list as an object when every element is a pair that starts
    // with a string. The outermost braces therefore make an array holding one component object;
    // with one pair fewer, components would itself become an object.
    objects.push_back({{"name", "Coins"}, {"components", {{{"type", "FakeCoins"}}}}});
    // The bride object holds both its data component and the dress, which is why dressUpd points
    // back at Endings/Bride.
    objects.push_back({{"name", "Endings"},
                       {"children",
                        {{{"name", "Stairs"}, {"components", {{{"type", "FakeStairs"}}}}},
                         {{"name", "Prince"}, {"components", {{{"type", "FakePrince"}}}}},
                         {{"name", "Decor"}, {"components", {{{"type", "FakeDecor"}}}}},
                         {{"name", "Gem"}, {"components", {{{"type", "FakeGem"}}}}},
                         {{"name", "Bride"},
                          {"components", {{{"type", "FakeBride"}, {"dressUpd", "Endings/Bride"}}, {{"type", "FakeDress"}}}}}}}});
    // The starting states differ on purpose of the checks: the menu camera is active, the follow
    // and screenshot cameras are not, and the distortion is disabled at strength 0, so a switch by
    // the controller is visible.
    objects.push_back({{"name", "Cameras"},
                       {"children",
                        {{{"name", "Main"}, {"components", {{{"type", "DistortionEffect"}, {"enabled", false}, {"strength", 0.0}}}}},
                         Screen("MenuCam", true),
                         {{"name", "Follow"}, {"active", false}, {"components", {{{"type", "FakeFollow"}}}}},
                         Screen("SSCamera", false)}}});
    // The steering area under everything; the fail screens' buttons above it.
    objects.push_back(
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Steering"},
            {"components", {FullScreen(), {{"type", "Image"}, {"color", {1, 1, 1, 0}}}, {{"type", "FixedTouchFieldBase"}}}}},
           Screen("Tutorial", false), Screen("Menu", false), Screen("GamePlay", true),
           Screen("Fail", false,
                  {ControllerButton("Revive", kReviveButton, "Revive"),
                   ControllerButton("Restart", kRestartButton, "Restart")}),
           Screen("FailEnd", false, {ControllerButton("TryAgain", kRestartButton, "RestartOnFail")}),
           Screen("ShotPanel", false)}}});
    // Both start as explicit arrays so that a spec without paths still yields empty lists rather
    // than null.
    json levels = json::array();
    json levelRefs = json::array();
    for (std::size_t i = 0; i < spec.paths.size(); ++i) {
        const std::string name = "Level " + std::to_string(i + 1);
        // Each level starts inactive and pays a different reward, so the amount tells which level
        // was played: a rewardedCash of 100 gives 100, 101 and 102 for three paths.
        // StartingPosition repeats the full path of the level's own Start child.
        levels.push_back({{"name", name},
                          {"active", false},
                          {"components",
                           {{{"type", "LevelProperty"},
                             {"Path", spec.paths[i]},
                             {"RewardedCash", spec.rewardedCash + static_cast<int>(i)},
                             {"StartingPosition", "Levels/" + name + "/Start"}}}},
                          {"children", {{{"name", "Start"}, {"position", {0, 0, 2}}}}}});
        // The references are added in the order of spec.paths, which gives the controller its play
        // order.
        levelRefs.push_back("Levels/" + name);
    }
    objects.push_back({{"name", "Levels"}, {"children", levels}});
    // Clouds and Water are bare objects that exist so the controller's references of the same
    // names resolve.
    objects.push_back({{"name", "Clouds"}});
    objects.push_back({{"name", "Water"}});
    // The object name and the GameManager component name are also the tap target in
    // ControllerButton, so they must change together.
    objects.push_back({{"name", "Controller"},
                       {"components",
                        {{{"type", "GameManager"},
                          {"levelType", spec.levelType},
                          {"Levels", levelRefs},
                          {"CanTest", spec.canTest},
                          {"LevelID", spec.levelId},
                          {"Player", "Player"},
                          {"playerBar", "Bar"},
                          {"coinGenerator", "Coins"},
                          {"movingCamera", "Cameras/Follow"},
                          {"MenuCam", "Cameras/MenuCam"},
                          {"SSCamera", "Cameras/SSCamera"},
                          {"distortionEffect", "Cameras/Main"},
                          {"Tutorial", "Canvas/Tutorial"},
                          {"Menu", "Canvas/Menu"},
                          {"GamePlayScreen", "Canvas/GamePlay"},
                          {"LvlFailscreen", "Canvas/Fail"},
                          {"LvlFailscreenOnEnd", "Canvas/FailEnd"},
                          {"ScreenShotPanel", "Canvas/ShotPanel"},
                          {"stairsEnding", "Endings/Stairs"},
                          {"princeEnding", "Endings/Prince"},
                          {"decorEnding", "Endings/Decor"},
                          {"gemEnding", "Endings/Gem"},
                          {"brideMakeOverData", "Endings/Bride"},
                          {"Clouds", "Clouds"},
                          {"Water", "Water"}}}}});
    return json{{"objects", objects}}.dump(2);
}

FlowTest::FlowTest() {
    engine::RegisterEngineTypes();
    // Every kind's module, for the finish-line hand-overs they register; the scene's parts are
    // the fakes below.
    RegisterGameTypes();
    RegisterFakes();
    // The list outlives each test, so entries of an earlier test would otherwise show up in this
    // one.
    Calls().clear();
    WriteFile("build.json", R"({"scenes": ["Splash", "Game 1", "Game 2", "Game 3", "Game 4", "Game 5", "Idle Part",
                                          "Wedding Run", "Career Run", "Baby Makeover", "Crown Run"],
                               "developerScenes": ["Test Track"], "tags": ["Player"]})");
    // Each listed scene, the developer scene included, gets a placeholder holding one Marker
    // object. OpenScene later overwrites the file of the scene under test, while the others stay
    // loadable as destinations.
    for (const char* name : {"Splash", "Game 1", "Game 2", "Game 3", "Game 4", "Game 5", "Idle Part", "Wedding Run",
                             "Career Run", "Baby Makeover", "Crown Run", "Test Track"})
        WriteFile(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "Marker"}]})");
    for (const char* track : {"A", "B", "C"}) WriteTrack(std::string("Tracks/") + track, std::string("Piece ") + track);
    std::string error;
    // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded with its error
    // text and construction goes on.
    EXPECT_TRUE(engine::LoadProject(world(), root.path(), error)) << error;
    auto recording = std::make_unique<RecordingStore>();
    // The raw pointer is taken before ownership moves to the platform; after the move the local
    // pointer is null. The store member does not own the object and is valid only while the
    // platform keeps it.
    store = recording.get();
    world().Module<engine::Platform>().SetStore(std::move(recording));
    // The resource layer answers the game's memory reclaim by dropping unused templates.
    world().Module<engine::Platform>().memoryNotices().reclaimRequested.Subscribe(
        [this] { world().Module<engine::Resources>().UnloadUnused(); });
    // The run's sound and ad services, as the splash leaves them for every later scene.
    engine::GameObject* services = tw.Create("Services");
    // The object stays inactive until the sound and particle lists are filled, so activation at
    // the end finds them complete.
    services->SetActive(false);
    services->AddComponent<SoundManager>()->soundData = {
        {SoundType::ButtonClick, "ButtonClick"}, {SoundType::Fail, "Fail"}, {SoundType::Win, "Win"}};
    services->AddComponent<AdsManager>();
    // The template files must exist before LoadTemplate asks for them below. There the path drops
    // the resources/ folder and the .json ending, and playOnAwake is off so that an effect does
    // not start by itself.
    for (const char* effect : {"Wind", "Rain"})
        WriteFile(std::string("resources/Effects/") + effect + ".json",
                  json{{"object",
                        {{"name", effect},
                         {"components", {{{"type", "ParticleSystem"}, {"duration", 5.0}, {"playOnAwake", false}}}}}}}
                      .dump());
    services->AddComponent<ParticleManager>()->particleData = {
        {ParticleType::Wind, engine::Resources::LoadTemplate("Effects/Wind"), nullptr},
        {ParticleType::Rain, engine::Resources::LoadTemplate("Effects/Rain"), nullptr}};
    services->SetActive(true);
}

engine::MemoryAnalytics& FlowTest::analytics() {
    // Casting to a reference throws std::bad_cast if the platform holds another kind of analytics,
    // so a wrong setup fails here instead of yielding null.
    return dynamic_cast<engine::MemoryAnalytics&>(world().Module<engine::Platform>().analytics());
}

engine::HeadlessAdPresenter& FlowTest::adScreen() {
    return dynamic_cast<engine::HeadlessAdPresenter&>(world().Module<engine::Platform>().ads().presenter());
}

void FlowTest::WriteTrack(const std::string& path, const std::string& piece) {
    // The path comes without folder or ending: "Tracks/A" is written to resources/Tracks/A.json.
    // The named child lets a test tell which track was loaded.
    WriteFile("resources/" + path + ".json",
              json{{"object", {{"name", "Track"}, {"children", {{{"name", piece}}}}}}}.dump());
}

void FlowTest::OpenScene(const std::string& name, const std::string& json) {
    // The parameter named json hides the json alias here and is plain text. The file has to be
    // written before Open reads it.
    WriteFile("scenes/" + name + ".json", json);
    Open(name);
}

void FlowTest::Open(const std::string& nameOrIndex) { tw.OpenScene(nameOrIndex, 1); }

void FlowTest::Tap(glm::vec2 canvasPoint) {
    // Press and release each step a frame, so a tap takes two frames and the game sees the two
    // events separately.
    Press(canvasPoint);
    Release(canvasPoint);
}

// The default screen is the 1080 x 1920 reference, so canvas units are pixels with y flipped.
void FlowTest::Press(glm::vec2 canvasPoint) {
    // Flips y from bottom-left canvas units to top-left pixels: kReviveButton at 1100 is injected
    // at 820. The event is queued before the step so that this frame can handle it.
    engine::Input::Inject(engine::PointerEvent::Down({canvasPoint.x, 1920.0f - canvasPoint.y}));
    tw.Step();
}

void FlowTest::Release(glm::vec2 canvasPoint) {
    engine::Input::Inject(engine::PointerEvent::Up({canvasPoint.x, 1920.0f - canvasPoint.y}));
    tw.Step();
}

bool FlowTest::StepUntilSceneChange(int maxFrames) {
    bool changed = false;
    // The callback captures the local flag by reference, so it must be unsubscribed before
    // returning, or a later scene change would write to a dead variable.
    auto token = scenes().activeSceneChanged.Subscribe([&](engine::Scene&, engine::Scene&) { changed = true; });
    // The flag is tested before each step, so stepping stops right after the frame that changed
    // the scene, and a maxFrames of 0 returns false without stepping.
    for (int i = 0; i < maxFrames && !changed; ++i) tw.Step();
    scenes().activeSceneChanged.Unsubscribe(token);
    return changed;
}

GameManager& FlowTest::manager() {
    // Looked up on every call, since a scene change can replace the controller. Don't keep the
    // returned reference across one.
    GameManager* m = GameManager::Instance.get();
    if (!m) throw std::runtime_error("no level controller is registered");
    return *m;
}

engine::GameObject* FlowTest::FindPath(const std::string& path) {
    std::vector<engine::GameObject*> roots;
    // Gathers the roots of all loaded scenes, so a path also finds objects outside the active
    // scene.
    for (engine::Scene* scene : scenes().loadedScenes()) {
        const std::vector<engine::GameObject*> more = scene->GetRootGameObjects();
        roots.insert(roots.end(), more.begin(), more.end());
    }
    return engine::testing::FindByPath(roots, path);
}

bool FlowTest::Shown(const std::string& path) {
    engine::GameObject* o = FindPath(path);
    // Throws for an unknown path, so a mistyped name cannot pass as a hidden object.
    if (!o) throw std::runtime_error("no object at " + path);
    // Parents count too: Canvas/Fail/Revive is not shown while Canvas/Fail is inactive, whatever
    // its own flag says.
    return o->activeInHierarchy();
}

}  // namespace game::testing
