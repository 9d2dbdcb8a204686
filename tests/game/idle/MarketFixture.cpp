/*
 * Turns a market description into scene JSON, writes it into a temporary project and drives the
 * running scene for the tests. The constructor registers the component types, writes the build
 * list, the small game scenes and the resources, and then loads the project. The market scene
 * itself is written by OpenMarket, so that has to run before Reopen. Objects refer to each other
 * by paths of names from the scene root, so renaming one means changing each path through it. The
 * helpers that move the player only set a position, while the pointer helpers also step a frame.
 */
#include "tests/game/idle/MarketFixture.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Input.h"
#include "game/core/CoreTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/idle/IdleTypes.h"
#include "tests/support/ObjectPaths.h"

namespace game::testing {
namespace {

// In the literals below, a braced list of name-value pairs becomes an object and other lists
// become arrays, so a list holding a single component needs one more pair of braces.
json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// A label canvas over a pad: a fill ring and an optional text.
json Label(const std::string& fillName, bool withText) {
    // The ring starts at fillAmount 0, so a fresh pad shows no progress.
    json children = json::array();
    children.push_back({{"name", fillName},
                        {"components",
                         {{{"type", "RectNode"}, {"sizeDelta", {120, 120}}},
                          {{"type", "Image"}, {"sprite", "ring"}, {"fillMethod", "Radial360"}, {"fillAmount", 0}}}}});
    if (withText)
        children.push_back({{"name", "Price"},
                            {"components", {{{"type", "RectNode"}, {"sizeDelta", {300, 60}}}, {{"type", "Text"}}}}});
    return {{"name", "Label"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}};
}

json LinearCurve() {
    json keys = json::array();
    keys.push_back({{"time", 0}, {"value", 0}});
    keys.push_back({{"time", 1}, {"value", 1}});
    return {{"keys", keys}};
}

// The box reaches 1 unit to each side and from the ground up to 2, so a character standing at
// height 1 is in its middle.
json PadTrigger() {
    return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}};
}

// The paths begin with the stall's own name, so the stall has to be a root object. Pad and label
// sit under "Locked" and the wares beside it, so the locked look can be hidden without hiding the
// wares.
json StallObject(const StallSpec& s) {
    const std::string& n = s.name;
    return {{"name", n},
            {"position", Vec(s.position)},
            {"components",
             {PadTrigger(),
              {{"type", "UnlockStall"},
               {"Parent", n},
               {"RemainigPriceToUnlock", s.price},
               {"Btn", n + "/Locked/Pad"},
               {"borderFill", n + "/Locked/Label/Border"},
               {"PrizeTxt", n + "/Locked/Label/Price"},
               {"DisablePanel", n + "/Locked"},
               {"ObjToUnlcok", n + "/" + n + " Wares"}}}},
            {"children",
             {{{"name", "Locked"}, {"children", {{{"name", "Pad"}, {"position", {0, 0.1, 0}}}, Label("Border", true)}}},
              {{"name", n + " Wares"}}}}};
}

// The pad must be placed directly under a root object named `corner`, since its own paths start
// there.
json RewardPad(const std::string& corner, const std::string& pad) {
    return {{"name", pad},
            {"components",
             {PadTrigger(),
              {{"type", "RewardBtn"},
               {"Parent", corner},
               {"Btn", corner + "/" + pad + "/Pad"},
               {"FillBar", corner + "/" + pad + "/Label/Bar"}}}},
            {"children", {{{"name", "Pad"}, {"position", {0, 0.1, 0}}}, Label("Bar", false)}}};
}

}  // namespace

std::string MarketJson(const MarketSpec& spec) {
    json objects = json::array();
    // Paths for the controller's AllParts, gathered while the objects are built: stalls in spec
    // order, then the reward pads.
    json parts = json::array();

    // Gravity is off, so the character stays at the height it is placed at, 1 unit above the
    // ground. It starts at z -4, clear of the default stalls at z 6 and the exit gate at z -8.
    objects.push_back(
        {{"name", "Player"},
         {"tag", "Player"},
         {"position", {0, 1, -4}},
         {"components",
          {{{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.7}},
           {{"type", "Rigidbody"}, {"useGravity", false}, {"constraints", 116}},
           {{"type", "Animator"},
            {"parameters", {{{"name", "IsMoving"}, {"kind", "Bool"}}}},
            {"states", {{{"name", "Idle"}}}}},
           {{"type", "ThirdPersonMovement"},
            {"joystick", "HUD/Joystick"},
            {"playerCamera", "Rig"},
            {"anim", "Player"},
            {"offset", {0, 6, -7}}}}},
         {"children", {{{"name", "CashPoint"}, {"position", {0, 1.5, 0}}}}}});
    objects.push_back({{"name", "Rig"},
                       {"components", {{{"type", "CameraOffset"}, {"view", "Rig/View"}}, {{"type", "HightAdjust"}}}},
                       {"children", {{{"name", "View"}, {"rotation", {30, 0, 0}}}}}});
    // Starts hidden with both points at its origin. The points are in local space, so moving the
    // guide moves the whole line.
    objects.push_back({{"name", "Guide"},
                       {"active", false},
                       {"position", {0, 0.05, 0}},
                       {"components",
                        {{{"type", "LineRenderer"},
                          {"useWorldSpace", false},
                          {"positions", {{0, 0, 0}, {0, 0, 0}}}}}}});
    objects.push_back({{"name", "Opening"}, {"active", false}});
    // The joystick's transparent image covers the whole screen to catch touches; Base and Knob
    // ignore raycasts so they don't take them away from it. Done calls NextBtn on the object named
    // "Manager", so that name must match the one given further down.
    objects.push_back(
        {{"name", "HUD"},
         {"components", {{{"type", "Canvas"}, {"sortOrder", 1}}}},
         {"children",
          {{{"name", "Joystick"},
            {"components",
             {{{"type", "RectNode"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
              {{"type", "Image"}, {"color", {1, 1, 1, 0}}},
              {{"type", "Joystick"}, {"Base", "HUD/Joystick/Base"}, {"Knob", "HUD/Joystick/Base/Knob"}}}},
            {"children",
             {{{"name", "Base"},
               {"components",
                {{{"type", "RectNode"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {540, 400}},
                  {"sizeDelta", {320, 320}}},
                 {{"type", "Image"}, {"sprite", "ring"}, {"raycastTarget", false}}}},
               {"children",
                {{{"name", "Knob"},
                  {"components",
                   {{{"type", "RectNode"}, {"sizeDelta", {140, 140}}},
                    {{"type", "Image"}, {"sprite", "circle"}, {"raycastTarget", false}}}}}}}}}}},
           {{"name", "Done"},
            {"active", false},
            {"components",
             {{{"type", "RectNode"}, {"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}, {"anchoredPosition", {0, 1600}},
               {"sizeDelta", {400, 160}}},
              {{"type", "Image"}},
              {{"type", "Button"},
               {"onClick", {{{"target", "Manager"}, {"component", "IdleManager"}, {"method", "NextBtn"}}}}}}}},
           {{"name", "Tutorial"}, {"components", {{{"type", "RectNode"}}, {{"type", "Text"}, {"text", "Walk"}}}}}}}});

    for (const StallSpec& s : spec.stalls) {
        objects.push_back(StallObject(s));
        parts.push_back(s.name);
    }
    // The corners stand at x 12 and -12, beyond the default stalls at 6 and -6, so no two pads
    // overlap.
    if (spec.rewards) {
        objects.push_back({{"name", "Cash Corner"},
                           {"position", {12, 0, 0}},
                           {"children",
                            {RewardPad("Cash Corner", "Cash Pad"),
                             {{"name", "CashPile"},
                              {"position", {0, 0, 3}},
                              {"components",
                               {{{"type", "CashOnReward"},
                                 {"RewardVideoBtn", "Cash Corner/Cash Pad"},
                                 {"RewardAmount", spec.cashAmount}}}}}}}});
        // The order of Items is the order of the looks, and each entry needs a child of the same
        // name.
        objects.push_back({{"name", "Fountain Corner"},
                           {"position", {-12, 0, 0}},
                           {"children",
                            {RewardPad("Fountain Corner", "Fountain Pad"),
                             {{"name", "Fountain"},
                              {"position", {0, 0, 3}},
                              {"components",
                               {{{"type", "ItemToUpgrade"},
                                 {"Items",
                                  {"Fountain Corner/Fountain/Look 1", "Fountain Corner/Fountain/Look 2",
                                   "Fountain Corner/Fountain/Look 3"}},
                                 {"RewardVideoBtn", "Fountain Corner/Fountain Pad"}}}},
                              {"children", {{{"name", "Look 1"}}, {{"name", "Look 2"}}, {{"name", "Look 3"}}}}}}}});
        // The pads are listed, not their corners, so the cash pile and the fountain are not among
        // the parts.
        parts.push_back("Cash Corner/Cash Pad");
        parts.push_back("Fountain Corner/Fountain Pad");
    }
    // The trigger spans z -8.5 to -7.5, so the player's start at z -4 is outside it.
    if (spec.exitGate)
        objects.push_back({{"name", "Exit"},
                           {"position", {0, 0, -8}},
                           {"components",
                            {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 2, 1}}, {"center", {0, 1, 0}}},
                             {{"type", "FinishGate"}}}}});
    // "@Idle/Money" refers to the resource that the constructor writes under resources/Idle; the
    // two have to keep the same name.
    objects.push_back({{"name", "Manager"},
                       {"components",
                        {{{"type", "IdleManager"},
                          {"Player", "Player"},
                          {"TargetPoint", "Guide"},
                          {"CashPoint", "Player/CashPoint"},
                          {"Line", "Guide"},
                          {"mat", {{"mainTexture", "stripes"}}},
                          {"AllParts", parts},
                          {"DoneButton", "HUD/Done"},
                          {"Tutorial", "HUD/Tutorial"},
                          {"OpeningCam", "Opening"},
                          {"moneyTemplate", "@Idle/Money"},
                          {"moneyMove", LinearCurve()}}}}});
    // Each entry of the array becomes a root object of its own, after the manager; the default
    // empty array adds nothing.
    for (const json& object : spec.extra) objects.push_back(object);
    if (spec.services)
        objects.push_back(json::parse(R"({"name": "Services", "components": [
            {"type": "AdsManager"},
            {"type": "SoundManager", "soundData": [{"Type": "MomUpgrade", "clip": "MomUpgrade"}]},
            {"type": "ParticleManager", "particleData": [{"Type": "ConfettiBlast", "Particle": "@Effects/ConfettiBlast"}]}]})"));
    // Sort order 100 puts the cover above the HUD's 1. It starts transparent and ignores raycasts,
    // so it doesn't block the buttons beneath it.
    if (spec.fader)
        objects.push_back(json::parse(R"({"name": "Fader",
            "components": [{"type": "Canvas", "sortOrder": 100}, {"type": "SceneFader", "fadeImage": "Fader/Cover"}],
            "children": [{"name": "Cover", "components": [
                {"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false}]}]})"));
    return json{{"objects", objects}}.dump(1);
}

MarketTest::MarketTest() {
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterServiceTypes();
    RegisterIdleTypes();
    // The order sets the build indices the tests compare: Splash is 0, Game 1 to Game 5 are 1 to
    // 5, and Idle Part is 6.
    root.Write("build.json", R"({"scenes": ["Splash", "Game 1", "Game 2", "Game 3", "Game 4", "Game 5", "Idle Part"],
                            "tags": ["Player"]})");
    // A lone marker is enough for a scene that only has to become active.
    for (const char* name : {"Splash", "Game 1", "Game 2", "Game 3", "Game 4", "Game 5"})
        root.Write(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "Marker"}]})");
    root.Write("resources/Effects/ConfettiBlast.json", R"({"object": {"name": "ConfettiBlast", "components": [
        {"type": "ParticleSystem", "preset": "Confetti", "duration": 0.5, "playOnAwake": false}]}})");
    root.Write("resources/Idle/Money.json", R"({"object": {"name": "Money", "components": [{"type": "IdleMoneyBucks"}]}})");
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and can't be used
    // in a constructor.
    EXPECT_TRUE(engine::LoadProject(world(), root.path(), error)) << error;
}

// Only the scene file is replaced. Coins and unlock counts stored beforehand stay, and the market
// finds them on opening.
void MarketTest::OpenMarket(const MarketSpec& spec) {
    root.Write("scenes/Idle Part.json", MarketJson(spec));
    Reopen();
}

void MarketTest::Reopen() {
    tw.OpenScene("Idle Part");
}

int MarketTest::FramesUntilSceneChange(int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // The active scene is compared by address around each step, so a change that happened
        // before the call is not seen. The first step counts as 1.
        const engine::Scene* before = &scenes().activeScene();
        tw.Step();
        if (&scenes().activeScene() != before) return frame;
    }
    return -1;
}

engine::GameObject* MarketTest::Find(const std::string& path) {
    // Searches only the active scene, so the market's objects can't be found once the game has
    // moved on.
    return engine::testing::FindByPath(scenes().activeScene().GetRootGameObjects(), path);
}

bool MarketTest::Shown(const std::string& path) {
    engine::GameObject* o = Find(path);
    // Throwing keeps a mistyped path from passing as a hidden object. A hidden parent also makes
    // the result false.
    if (!o) throw std::runtime_error("no object at " + path);
    return o->activeInHierarchy();
}

engine::GameObject& MarketTest::player() {
    engine::GameObject* p = Find("Player");
    if (!p) throw std::runtime_error("the market has no Player");
    return *p;
}

void MarketTest::StandOn(const std::string& path) {
    engine::GameObject* pad = Find(path);
    if (!pad) throw std::runtime_error("no pad at " + path);
    // Uses the world position, so nested pads work too: "Cash Corner/Cash Pad" puts the player at
    // (12, 1, 0). The trigger notices only when the world next steps.
    player().transform().SetPosition(pad->transform().position() + glm::vec3(0, 1, 0));
}

void MarketTest::StepOff() { player().transform().SetPosition({40, 1, 40}); }

// The default screen is the 1080 x 1920 reference: canvas units are pixels with y flipped.
void MarketTest::Press(glm::vec2 canvas) {
    // The event goes in before the step so that this frame handles it. Canvas (540, 1600) becomes
    // screen (540, 320).
    engine::Input::Inject(engine::PointerEvent::Down({canvas.x, 1920.0f - canvas.y}));
    tw.Step();
}

// Each call takes one frame, so a drag through several points lasts as many frames.
void MarketTest::Drag(glm::vec2 canvas) {
    engine::Input::Inject(engine::PointerEvent::Move({canvas.x, 1920.0f - canvas.y}));
    tw.Step();
}

void MarketTest::Release(glm::vec2 canvas) {
    engine::Input::Inject(engine::PointerEvent::Up({canvas.x, 1920.0f - canvas.y}));
    tw.Step();
}

engine::MemoryAnalytics& MarketTest::analytics() {
    // Casting to a reference throws std::bad_cast if the platform runs with another kind of
    // analytics, so a wrong setup fails at once.
    return dynamic_cast<engine::MemoryAnalytics&>(world().Module<engine::Platform>().analytics());
}

engine::HeadlessAdPresenter& MarketTest::adScreen() {
    return dynamic_cast<engine::HeadlessAdPresenter&>(world().Module<engine::Platform>().ads().presenter());
}

int MarketTest::AdsShown(engine::AdKind kind) {
    int count = 0;
    for (const auto& shown : adScreen().shown()) count += shown.kind == kind ? 1 : 0;
    return count;
}

void MarketTest::RunAds(float seconds) {
    // The limit is in game time, which moves on with the steps. With no ad pending the loop ends
    // at once, so call this after the ad has been requested; reaching the limit is not reported as
    // a failure.
    const float until = engine::Time::time() + seconds;
    engine::AdService& ads = world().Module<engine::Platform>().ads();
    while (engine::Time::time() < until && (ads.busy() || adScreen().showing())) tw.Step();
}

std::vector<std::string> MarketTest::AdPlacements() {
    std::vector<std::string> out;
    // Read from the analytics, not from the ad screen: an "Ads" event with the pieces
    // "interstitial" and "Idle_End" gives "interstitial Idle_End". Events with any other number of
    // pieces are skipped.
    for (const auto& e : analytics().customs())
        if (e.name == "Ads" && e.pieces.size() == 2) out.push_back(e.pieces[0] + " " + e.pieces[1]);
    return out;
}

std::vector<std::vector<std::string>> MarketTest::IdleExtras() {
    std::vector<std::vector<std::string>> out;
    // The empty check has to come before pieces[0] is read. Matching events are returned with all
    // their pieces, "Idle" included.
    for (const auto& e : analytics().customs())
        if (e.name == "Extras" && !e.pieces.empty() && e.pieces[0] == "Idle") out.push_back(e.pieces);
    return out;
}

}  // namespace game::testing
