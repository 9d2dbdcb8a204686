// The runner test world.
#include "tests/game/runner/RunnerFixture.h"

#include <sstream>

#include "game/runner/RunnerCues.h"
#include "tests/support/LevelParts.h"

namespace game::testing {

// Sets up the runner world and plays the finger. The constructor points the cue hooks at the
// fixture's own vectors; they capture this, so the destructor hands them on with UseServices
// before the fixture goes. The Make functions build the pieces, and Press, MoveBy and Release only
// inject pointer events, which the tests follow with a step. Drag and SecondsUntil do the stepping
// themselves.
RunnerTest::RunnerTest(float frameSeconds) : tw(1, frameSeconds) {
    NameRunnerLayers(world());
    RunnerCues::vibrate = [this](int ms) { vibrations.push_back(ms); };
    // The default stream format drops trailing zeros, so Curse2 at volume 1.0f is recorded as
    // "Curse2 1".
    RunnerCues::playSound = [this](std::string_view sound, float volume) {
        std::ostringstream s;
        s << sound << ' ' << volume;
        sounds.push_back(s.str());
    };
}

RunnerTest::~RunnerTest() { RunnerCues::UseServices(); }

FixedTouchField* RunnerTest::MakeTouchField() {
    engine::GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* help = tw.Create("Help");
    help->transform().SetParent(&canvas->transform(), false);
    help->SetActive(false);
    engine::GameObject* area = tw.Create("TouchField");
    area->transform().SetParent(&canvas->transform(), false);
    area->AddComponent<engine::RectNode>()->StretchToParent();
    area->AddComponent<engine::Image>()->color = glm::vec4(0.0f);
    // The area stays inactive until Help is set, so the field first becomes active with its hint
    // in place.
    area->SetActive(false);
    auto* field = area->AddComponent<FixedTouchField>();
    field->Help = help;
    area->SetActive(true);
    return field;
}

engine::GameObject* RunnerTest::MakeGround(float top) { return MakeRunnerGround(tw, top); }

PlayerMovement* RunnerTest::MakePlayer(glm::vec3 at) {
    engine::GameObject* mother = MakeRunnerBody(tw, at);
    engine::GameObject* model = Child(mother, "Model");
    engine::GameObject* baby = Child(mother, "Baby");

    player = mother->AddComponent<PlayerMovement>();
    player->rigidbody = mother->GetComponent<engine::Rigidbody>();
    player->PrincessAnim = MakeRunnerAnimator(model);
    player->BabyAnim = MakeRunnerAnimator(baby);
    player->Reset();
    return player;
}

GameManager* RunnerTest::MakeManager(LevelType type, engine::GameObject* start, PlayerMovement* runner,
                                     CamFollow* camera) {
    // The bracket spans both objects and their assignments, so the manager has its level, player
    // and camera by the time construction ends.
    world().BeginConstruction();
    engine::GameObject* levelObject = tw.Create("Level 1");
    auto* level = levelObject->AddComponent<LevelProperty>();
    level->StartingPosition = start;
    engine::GameObject* o = tw.Create("GameManager");
    auto* manager = o->AddComponent<GameManager>();
    manager->levelType = type;
    manager->Levels = {level};
    manager->Player = runner;
    manager->movingCamera = camera;
    world().EndConstruction();
    return manager;
}

CamFollow* RunnerTest::MakeCamera(engine::GameObject* target) {
    auto* camera = tw.Create("Follow Camera")->AddComponent<CamFollow>();
    camera->Target = target;
    return camera;
}

void RunnerTest::Press(glm::vec2 at) {
    finger = at;
    engine::Input::Inject(engine::PointerEvent::Down(finger));
}

void RunnerTest::MoveBy(float dx, float dy) {
    // The position adds up without being clamped, so a long drag can leave the screen.
    finger += glm::vec2(dx, dy);
    engine::Input::Inject(engine::PointerEvent::Move(finger));
}

void RunnerTest::Release() { engine::Input::Inject(engine::PointerEvent::Up(finger)); }

void RunnerTest::Drag(float dx, int frames) {
    for (int i = 0; i < frames; ++i) {
        MoveBy(dx);
        tw.Step();
    }
}

float RunnerTest::SecondsUntil(const std::function<bool()>& condition, float maxSeconds) {
    // The cast drops any fraction, and the extra frame makes up for it: 10 s of 0.02 s frames
    // allows 501.
    const int maxFrames = static_cast<int>(maxSeconds / tw.frameSeconds()) + 1;
    // The condition is tested after each step, so even one that already holds costs a frame and
    // the result is never 0.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        tw.Step();
        if (condition()) return static_cast<float>(frame) * tw.frameSeconds();
    }
    return -1.0f;
}

}  // namespace game::testing
