// The gem level's test world.
#include "tests/game/levels/stack/StackFixture.h"

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "game/core/LevelProperty.h"
#include "tests/support/GameCues.h"
#include "tests/support/LevelParts.h"

namespace game::testing {
// The checks run in priority order, so a gem with both its mud and its diamond active reads as
// "mud". Activity is judged in the hierarchy: when a parent is switched off the answer is "none",
// even if the model's own flag is on.
std::string Look(const GemProperties& gem) {
    if (engine::ActiveInHierarchy(gem.Objs.Mud)) return "mud";
    if (engine::ActiveInHierarchy(gem.Objs.Diamond)) return "diamond";
    return engine::ActiveInHierarchy(gem.Objs.Raw) ? "raw" : "none";
}

Strings Overrides(const GemProperties& gem) {
    Strings out;
    for (const engine::MaterialOverride& o : gem.Objs.DiamondRender->overrides) {
        std::string text = o.name + "=";
        // A scalar override keeps its number in x, so one number is printed; other names print
        // four components joined by commas.
        if (o.name == "_Shininess") {
            text += ShortNumber(o.value.x);
        } else {
            for (int i = 0; i < 4; ++i) text += (i ? "," : "") + ShortNumber(o.value[i]);
        }
        out.push_back(text);
    }
    return out;
}

StackTest::StackTest() : ShippedProjectTest(kStep) {
    const RunServices services = MakeRunServices(
        tw,
        {{SoundType::Pick1, "Pick1"}, {SoundType::Pick3, "Pick3"}, {SoundType::Curse1, "Curse1"},
         {SoundType::Curse2, "Curse2"}},
        {{ParticleType::Poof, "Poof"}});
    sound = services.sound;
    effects = services.effects;
}

// Call this after BeginConstruction and before BuildManager, which hands on the player set here.
engine::GameObject* StackTest::BuildRunner(const std::string& carriedPath) {
    ground = MakeRunnerGround(tw);
    body = MakeRunnerBody(tw);
    player = body->AddComponent<PlayerMovement>();
    player->ForwordSpeed = 10.0f;
    player->rigidbody = body->GetComponent<engine::Rigidbody>();
    player->AnimBehavior = engine::Curve({{0.0f, 0.0f}, {0.35f, 1.0f}, {1.0f, 0.0f}});
    engine::GameObject* item = Place(carriedPath, kCarried);
    // Parenting without keeping the world position turns the z of 1.1 given to Place into an
    // offset from her body, so the item moves with her.
    item->transform().SetParent(&body->transform(), false);
    item->SetTag("Player");
    return item;
}

LevelProperty* StackTest::BuildLevel() {
    camera_ = tw.Create("Main Camera");
    follow = camera_->AddComponent<CamFollow>();
    follow->Target = body;
    follow->offset = {0.0f, 5.5f, -7.0f};

    engine::GameObject* levelObject = tw.Create("Level 1");
    // Switched off before its child and component are added, so neither is active in the hierarchy
    // while the level is put together.
    levelObject->SetActive(false);
    engine::GameObject* start = Child(levelObject, "Start");
    auto* level = levelObject->AddComponent<LevelProperty>();
    level->StartingPosition = start;
    level->RewardedCash = kReward;
    return level;
}

// Needs BuildRunner and BuildLevel to have run, because it copies the player, follow and camera_
// pointers they fill in.
void StackTest::BuildManager(LevelType kind, LevelProperty* level) {
    manager = tw.Create("GameManager")->AddComponent<GameManager>();
    manager->levelType = kind;
    manager->Levels = {level};
    manager->Player = player;
    manager->movingCamera = follow;
    manager->MainCamera = camera_;
}

// Closes the construction that the caller began. The cues of the first frame are dropped, so a
// test's first TakeCues reports what happened after the opening.
void StackTest::Finish() {
    world().EndConstruction();
    tw.Step();
    TakeCues();
}

void StackTest::Open() {
    world().BeginConstruction();
    // The carried gem, a real one that no longer acts as a pickable.
    engine::GameObject* gem = BuildRunner("Stack/Gem");
    // Just the pickup component is disabled; the object stays active and its GemProperties still
    // serves as the head of the line.
    gem->GetComponent<Pickable_Gem>()->SetEnabled(false);
    carried = gem->GetComponent<GemProperties>();

    engine::GameObject* lineObject = tw.Create("Gem Line");
    things = Child(lineObject, "Things");
    line = lineObject->AddComponent<GemReference>();
    line->MainObj = carried;
    line->Things = things;
    line->RandomColors = {{1.0f, 0.42f, 0.75f, 1.0f}, {0.36f, 0.62f, 1.0f, 1.0f}};
    player->GemRef = line;

    LevelProperty* level = BuildLevel();
    ending = Place("Stack/Ending", 0.0f)->GetComponent<GemEnding>();
    BuildManager(LevelType::GemStack, level);
    // Set after BuildManager, which creates the manager, and before Finish runs the first frame.
    manager->gemEnding = ending;
    Finish();
}

// A missing template fails the test without stopping it, and an empty object named after the path
// stands in, so the caller still gets an object. Note the argument order: z comes before x.
engine::GameObject* StackTest::Place(const std::string& path, float z, float x) {
    const engine::GameObject* original = world().Module<engine::Resources>().Load(path);
    EXPECT_NE(original, nullptr) << "no template " << path;
    if (!original) return tw.Create(path);
    return engine::Instantiate(*original, glm::vec3(x, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

GemProperties* StackTest::PlaceGem(float z, float x) { return Place("Stack/Gem", z, x)->GetComponent<GemProperties>(); }

std::vector<GemProperties*> StackTest::GemsAt(float z, int count) {
    std::vector<GemProperties*> gems;
    for (int i = 0; i < count; ++i) gems.push_back(PlaceGem(z + 2.5f * static_cast<float>(i)));
    return gems;
}

// The line must be empty beforehand, since its whole content is compared with the new gems. From z
// 0 with a count of 3, the gems lie at 4, 6.5 and 9 and she runs past 11.5, one spacing beyond the
// last.
std::vector<GemProperties*> StackTest::Gather(int count) {
    const float from = body->transform().position().z + 4.0f;
    std::vector<GemProperties*> gems = GemsAt(from, count);
    if (player->TempStop) Run();
    RunPast(from + 2.5f * static_cast<float>(count));
    EXPECT_EQ(Line(), gems) << "the gems ahead of her should have joined in order";
    TakeCues();
    return gems;
}

// Starts the run if it is still waiting, then steps until she is strictly beyond z. Running out of
// the 1000 frames raises no failure here, so callers must check what they expected to happen.
void StackTest::RunPast(float z) {
    if (player->TempStop) Run();
    for (int frame = 0; frame < 1000 && body->transform().position().z <= z; ++frame) tw.Step();
}

std::vector<GemProperties*> StackTest::Line() const {
    std::vector<GemProperties*> out;
    for (const engine::Ref<GemProperties>& entry : line->AllObjsToFollow) out.push_back(entry.get());
    return out;
}

// The result is grouped by kind, sounds first, then effects, then vibrations, so its order does
// not tell which kind of cue came first in the game.
Strings StackTest::TakeCues() {
    Strings taken;
    for (const engine::AudioEvent& e : TakeAudioEvents())
        if (e.kind == engine::AudioEvent::Kind::OneShot) taken.push_back(e.clip + " " + ShortNumber(e.volume));
    for (const ParticleClass* entry : ShownEffects(*effects)) {
        taken.push_back(std::string("particle ") + kEffectNames[static_cast<int>(entry->Type)]);
        // Hiding the holder keeps an effect that is already reported from being listed again by
        // the next call.
        entry->particleHolder->SetActive(false);
    }
    engine::Vibrator& vibrator = engine::Platform::Get().vibrator();
    for (const engine::Vibrator::Pulse& pulse : vibrator.pulses()) taken.push_back("vibrate " + std::to_string(pulse.milliseconds));
    vibrator.ClearPulses();
    return taken;
}

}  // namespace game::testing
