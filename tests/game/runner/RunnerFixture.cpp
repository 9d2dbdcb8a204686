// The runner test world.
#include "tests/game/runner/RunnerFixture.h"

#include <sstream>

#include "game/runner/RunnerCues.h"

namespace game::testing {

RunnerTest::RunnerTest(float frameSeconds) : tw(1, frameSeconds) {
    world().layers().SetName(8, "Ground");
    world().layers().SetName(9, "Player");
    RunnerCues::vibrate = [this](int ms) { vibrations.push_back(ms); };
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
    area->SetActive(false);
    auto* field = area->AddComponent<FixedTouchField>();
    field->Help = help;
    area->SetActive(true);
    return field;
}

engine::GameObject* RunnerTest::MakeGround(float top) {
    engine::GameObject* o = tw.Create("Ground");
    o->SetLayer(8);
    o->transform().SetPosition({0.0f, top - 0.5f, 150.0f});
    o->AddComponent<engine::BoxCollider>()->size = {8.0f, 1.0f, 400.0f};
    return o;
}

engine::Animator* RunnerTest::MakeAnimator(engine::GameObject* on) {
    using engine::AnimParameterKind;
    auto* a = on->AddComponent<engine::Animator>();
    for (const char* trigger : {"Idle", "Walk", "Run", "Falling", "Stumble", "Crawl"})
        a->parameters.push_back({trigger, AnimParameterKind::Trigger});
    a->parameters.push_back({"val", AnimParameterKind::Float});
    a->states = {{"Idle", 1.0f, true}, {"Falling", 1.0f, false}};
    a->transitions.push_back({"", "Falling", {{"Falling", engine::AnimConditionMode::If}}});
    a->transitions.push_back({"Falling", "Idle", {}, 1.0f});
    return a;
}

PlayerMovement* RunnerTest::MakePlayer(glm::vec3 at) {
    engine::GameObject* mother = tw.Create("Player");
    mother->SetLayer(9);
    mother->SetTag("Player");
    mother->transform().SetPosition(at);
    auto* body = mother->AddComponent<engine::CapsuleCollider>();
    body->center = {0.0f, 0.85f, 0.0f};
    body->height = 1.7f;
    body->radius = 0.3f;
    auto* rb = mother->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    engine::GameObject* model = tw.Create("Model");
    model->transform().SetParent(&mother->transform(), false);
    engine::GameObject* baby = tw.Create("Baby");
    baby->transform().SetParent(&mother->transform(), false);

    player = mother->AddComponent<PlayerMovement>();
    player->rigidbody = rb;
    player->PrincessAnim = MakeAnimator(model);
    player->BabyAnim = MakeAnimator(baby);
    player->Reset();
    return player;
}

GameManager* RunnerTest::MakeManager(LevelType type, engine::GameObject* start, PlayerMovement* runner,
                                     CamFollow* camera) {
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
    const int maxFrames = static_cast<int>(maxSeconds / tw.frameSeconds()) + 1;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        tw.Step();
        if (condition()) return static_cast<float>(frame) * tw.frameSeconds();
    }
    return -1.0f;
}

}  // namespace game::testing
