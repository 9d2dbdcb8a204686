// The stairs test world.
#include "tests/game/endings/stairs/StairsFixture.h"

#include "engine/app/Application.h"
#include "engine/ui/Input.h"
#include "game/core/GameData.h"
#include "game/endings/stairs/StairsTypes.h"
#include "game/services/SetColor.h"
#include "tests/support/GameCues.h"
#include "tests/support/LevelParts.h"

namespace game::testing {
namespace {

// Triggers only: nothing consumes them, so a test can see which ones were fired.
engine::Animator* Triggers(engine::GameObject* on) {
    auto* a = on->AddComponent<engine::Animator>();
    // The baby, the figures, the partners and the door all get the same ten triggers, whichever of
    // them they use. A trigger name new to the tests belongs in this list as well.
    for (const char* trigger : {"Idle", "Walk", "Crawl", "Open", "kiss", "dance", "kick", "hit", "job", "Sit"})
        a->parameters.push_back({trigger, engine::AnimParameterKind::Trigger});
    return a;
}

// Stores the points as the finished smooth path, so the climb follows exactly these corners and
// the test can compute positions on it.
ExtraPath* MakePath(engine::GameObject* parent, const std::string& name, std::vector<glm::vec3> points) {
    auto* p = Child(parent, name)->AddComponent<ExtraPath>();
    p->SmoothPoints = std::move(points);
    return p;
}

// Where the climb is at height y on its slope, (0, 0, 104) to (0, 8, 124).
glm::vec3 OnSlope(float y) { return {0.0f, y, 104.0f + y / 8.0f * 20.0f}; }

}  // namespace

// The log capture is declared before the test world, so it is constructed first and outlives it.
// Types are registered here, before Open adds components of those types.
StairsTest::StairsTest() : tw(1, kStep) {
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    RegisterStairsTypes();

    // These names are what the cues are built from: MomUpgrade plays the clip "Upgrade", which the
    // tests see as "sound Upgrade".
    const RunServices services = MakeRunServices(tw, {{SoundType::Pick3, "Pick3"}, {SoundType::MomUpgrade, "Upgrade"}},
                                                 {{ParticleType::Poof, "Poof"}, {ParticleType::HeartStream, "HeartStream"}});
    sound = services.sound;
    effects = services.effects;
}

StairsTest::~StairsTest() = default;

// Creates and wires the whole level between BeginConstruction and EndConstruction, so the
// references between objects are filled in before the first frame runs. The setup affects three
// values: the costume index, the meter's fill and the level type.
void StairsTest::Open(const EndingSetup& setup) {
    world().BeginConstruction();

    // The mother at the finish line, carrying the child's holder.
    engine::GameObject* body = tw.Create("Player");
    body->SetTag("Player");
    body->transform().SetPosition({0.0f, 0.0f, 100.0f});
    player = body->AddComponent<PlayerMovement>();
    player->ToHitGround.clear();
    costume = Child(body, "Costumes")->AddComponent<CoustumeControllerBase>();
    costume->index = setup.costume;
    player->motherCoustume = costume;
    holder = Child(body, "Babies");
    // The stair points react to this tag, and the mother's "Player" tag leaves them armed. It sits
    // on the holder, which carries the collider, so the contact doesn't depend on which figure is
    // shown.
    holder->SetTag("Evolution");
    holder->transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    holder->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* touch = holder->AddComponent<engine::BoxCollider>();
    touch->SetTrigger(true);
    touch->SetSize({0.4f, 1.0f, 0.4f});
    // Raising the centre by half the height puts the bottom of the box at the holder's feet.
    touch->SetCenter({0.0f, 0.5f, 0.0f});
    baby = Triggers(Child(holder, "Baby"));
    player->BabyAnim = baby;
    player->babiesHolder = holder;
    figures.clear();
    // The order is the order of growth: figures[k] and evolutionbabies[k] are the same animator,
    // and the one at k appears at point k + 1. All four start hidden.
    for (const char* stage : {"Kid", "Teen", "Young", "Grown-up"}) {
        figures.push_back(Triggers(Child(holder, stage, false)));
        player->evolutionbabies.emplace_back(figures.back());
    }

    engine::GameObject* camera = tw.Create("Main Camera");
    follow = camera->AddComponent<CamFollow>();
    follow->Target = body;
    follow->offset = {0.0f, 5.5f, -7.0f};
    rig = camera->AddComponent<VirtualCamera>();

    // Screens.
    engine::GameObject* canvas = tw.Create("Canvas");
    endingScreen = Child(canvas, "EndingScreen", false);
    actionPanel = Child(canvas, "ActionPanel", false);
    engine::GameObject* panel = Child(canvas, "Spin", false);
    spin = panel->AddComponent<EndingSpin>();
    engine::GameObject* arrow = Child(panel, "Arrow");
    swing = arrow->AddComponent<ArrowSwing>();
    spin->arrow = arrow;
    spin->arrowPlayer = swing;
    endingCam = tw.Create("EndingCam");
    endingCam->SetActive(false);

    // The ending set: the climb through four points, partners on the floors, the steps.
    engine::GameObject* set = tw.Create("Stairs Ending");
    ending = set->AddComponent<StairsEnding>();
    // The slope runs up to (0, 8, 124) and the path then goes on level for 4 units, which leaves
    // room for the last point before the end.
    ending->path = MakePath(set, "Climb", {OnSlope(0.0f), OnSlope(8.0f), {0.0f, 8.0f, 128.0f}});
    points.clear();
    // On the slope z is 104 + 2.5 * y, so the first three points stand at z = 107.25, 112 and
    // 118.25. The fourth is on the level part. The list must stay in climbing order, as the tests
    // index it by point.
    for (glm::vec3 at : {OnSlope(1.3f), OnSlope(3.2f), OnSlope(5.7f), glm::vec3(0.0f, 8.0f, 125.0f)}) {
        engine::GameObject* point = Child(set, "Point " + std::to_string(points.size() + 1));
        point->transform().SetPosition(at);
        auto* box = point->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({4.0f, 2.0f, 0.5f});
        points.push_back(point->AddComponent<StairPoint>());
        points.back()->boxCollider = box;
    }
    girls.clear();
    for (int floor = 1; floor <= 3; ++floor) {
        engine::GameObject* girl = Child(set, "Partner " + std::to_string(floor));
        // Puts each partner 2 units to the side of the climb at the height of her floor. Floor 1
        // goes to girls[0], and ending->Girls keeps the same order.
        girl->transform().SetPosition(OnSlope(Stairs::FloorHeight(floor)) + glm::vec3(-2.0f, 0.0f, 0.0f));
        girl->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        girls.push_back(Triggers(girl));
        ending->Girls.emplace_back(girls.back());
    }
    engine::GameObject* steps = Child(set, "Steps");
    stairs = steps->AddComponent<Stairs>();
    for (int j = 0; j < 32; ++j) {
        engine::GameObject* step = Child(steps, "Step " + std::to_string(j));
        // The 32 steps rise 0.25 each: the first is at y = 0.25 and the last at y = 8, the top of
        // the slope.
        step->transform().SetPosition(OnSlope(0.25f * static_cast<float>(j + 1)));
        step->AddComponent<engine::MeshRenderer>();
        stairs->all.emplace_back(step);
        stairs->_setColors.emplace_back(step->AddComponent<SetColor>());
    }
    stairs->col.keys = {{0.0f, {1.0f, 0.8f, 0.8f, 1.0f}}, {1.0f, {0.8f, 0.8f, 1.0f, 1.0f}}};
    // Called after the steps, their colour setters and the gradient are in place.
    stairs->AssignValues();
    doorRamp = Child(steps, "Door Ramp");
    doorRamp->transform().SetLocalPosition({0.0f, 8.0f, 130.0f});
    stairs->DoorRamp = doorRamp;
    // The same heights as the first three points, so the door can be brought level with the floor
    // where the climb breaks: entry 1, for a break after point 2, is 3.2. Until then the ramp
    // waits at y = 8.
    stairs->DoorYPos = {1.3f, 3.2f, 5.7f};
    ending->stair = stairs;
    door = Triggers(Child(doorRamp, "Door"));
    ending->DoorAnim = door;
    lastPart = Child(set, "Top");
    ending->LastEndingPart = lastPart;
    label = Child(set, "Label");
    ending->Texts.emplace_back(label);

    // The final scenes at the top.
    ending->Option1Path = MakePath(lastPart, "Billionaire Walk", {{-1.0f, 8.0f, 129.0f}, {-3.0f, 8.0f, 130.0f}});
    ending->Option2Path = MakePath(lastPart, "Bed Walk", {{1.0f, 8.0f, 129.0f}, {3.0f, 8.0f, 130.0f}});
    ending->Option3Path = MakePath(lastPart, "Dance Walk", {{0.0f, 8.0f, 130.0f}, {0.0f, 8.0f, 132.0f}});
    richGirl = Triggers(Child(lastPart, "Rich Partner"));
    richGirl->transform().SetPosition({-3.5f, 8.0f, 130.5f});
    bedGirl = Triggers(Child(lastPart, "Bed Partner"));
    bedGirl->transform().SetPosition({3.5f, 8.5f, 131.0f});
    bed = Child(lastPart, "Bed Spot");
    bed->transform().SetPosition({3.0f, 8.5f, 131.0f});
    ending->RichGirl = richGirl;
    ending->bedGirl = bedGirl;
    ending->BedPosition = bed;
    rotationCam = tw.Create("Rotation Cam");
    rotationCam->SetActive(false);
    ending->rotationCam = rotationCam;

    // The level controller.
    engine::GameObject* levelObject = tw.Create("Level 1");
    levelObject->SetActive(false);
    auto* level = levelObject->AddComponent<LevelProperty>();
    level->StartingPosition = body;
    // The amount the tests look for in GameData::Coins(); a second payout would show as 240.
    level->RewardedCash = kReward;
    bar = tw.Create("Meter")->AddComponent<TestBar>();
    bar->fill = setup.fill;
    coins = tw.Create("Coins")->AddComponent<TestCoins>();
    manager = tw.Create("GameManager")->AddComponent<GameManager>();
    manager->levelType = setup.type;
    manager->Levels = {level};
    manager->Player = player;
    manager->playerBar = bar;
    manager->movingCamera = follow;
    manager->MainCamera = camera;
    manager->endingCam = endingCam;
    manager->EndingScreen = endingScreen;
    manager->ActionPanel = actionPanel;
    manager->endingSpinPanel = spin;
    manager->coinGenerator = coins;
    manager->stairsEnding = ending;

    world().EndConstruction();
    // Runs the first frame and then throws away its cues, so a test's first TakeCues starts from
    // the opened level.
    tw.Step();
    TakeCues();
}

// Steps until the ending screen shows or the path tween stops playing, which is how a break ends
// the climb. The frame limit is the climb time plus ten spare frames, 0.2 s. It reports nothing
// itself, so callers have to check which end was reached.
void StairsTest::ClimbToTheEnd() {
    Climb();
    const int frames = static_cast<int>(StairsEnding::kClimbSeconds / kStep) + 10;
    for (int i = 0; i < frames && !endingScreen->activeSelf() && ending->pathTween.IsPlaying(); ++i) tw.Step();
}

// The last point leaves the index unchanged, so the ending screen is the second way out of the
// loop. If neither happens, it gives up quietly after 600 frames, 12 s of game time.
void StairsTest::PassNextPoint() {
    const int before = ending->evolutionIndex;
    for (int i = 0; i < 600 && ending->evolutionIndex == before && !endingScreen->activeSelf(); ++i) tw.Step();
}

void StairsTest::SpinReady(float angle) {
    ClimbToTheEnd();
    // A failed assertion here leaves just this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(endingScreen->activeSelf()) << "the child should have reached the top";
    ending->EnableSpin();
    // The swing has to be off before the angle is set, or the next frame would turn the arrow away
    // from it.
    swing->SetEnabled(false);
    spin->arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    tw.Step();
}

// Press and release each get a frame of their own, so on return two frames, 0.04 s, have passed
// since the press.
void StairsTest::Tap() {
    engine::Input::Inject(engine::PointerEvent::Down({540.0f, 960.0f}));
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Up({540.0f, 960.0f}));
    tw.Step();
}

// Reading a trigger uses it up, so a second look gives false until it is fired again. Firings
// between two looks count as one, and a null animator counts as not fired.
bool StairsTest::Took(engine::Animator* animator, const char* trigger) {
    if (!animator || !animator->IsTriggerSet(trigger)) return false;
    animator->ResetTrigger(trigger);
    return true;
}

std::vector<int> StairsTest::ShownFigures() const {
    std::vector<int> shown;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i]->gameObject().activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}

// Sounds come first and effects after them, whatever order they happened in, so expected lists
// must be written that way. Effects are read from what is shown at the moment, and hiding them
// keeps the next call from finding them again. The two-way naming relies on the constructor
// registering just Poof and HeartStream.
Strings StairsTest::TakeCues() {
    Strings taken;
    for (const engine::AudioEvent& e : TakeAudioEvents())
        if (e.kind == engine::AudioEvent::Kind::OneShot) taken.push_back("sound " + e.clip);
    for (const ParticleClass* shown : ShownEffects(*effects)) {
        taken.push_back(shown->Type == ParticleType::Poof ? "particle Poof" : "particle HeartStream");
        shown->particleHolder->SetActive(false);
    }
    return taken;
}

}  // namespace game::testing
