// The meter test world.
#include "tests/game/meter/MeterFixture.h"

#include <sstream>

#include "engine/app/Application.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"
#include "game/meter/MeterTypes.h"
#include "game/services/ServiceTypes.h"
#include "tests/support/GameCues.h"
#include "tests/support/LevelParts.h"

namespace game::testing {
namespace {

// With the walks the mother's reactions give the baby.
engine::Animator* MakeAnimator(engine::GameObject* on) { return MakeRunnerAnimator(on, {"SadWalk", "CatWalk"}); }

// Component and method are plain strings, so a misspelt or renamed one still compiles and only
// shows when the event fires.
engine::SceneEventCall Call(engine::GameObject* target, const char* component, const char* method) {
    engine::SceneEventCall call;
    call.target = target;
    call.component = component;
    call.method = method;
    return call;
}

}  // namespace

// An opaque grey whose three channels equal the value, so a test can state an expected colour as
// one number: 0.25 gives {0.25, 0.25, 0.25, 1}.
glm::vec4 GradeColour(float value) { return {value, value, value, 1.0f}; }

// Registers the types before any object is built, then makes the services once for the whole test.
// Open does not make them again, so TakeCues relies on `sound` and `effects` outliving each level.
MeterTest::MeterTest() : tw(1, kStep) {
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    RegisterServiceTypes();
    RegisterMeterTypes();
    NameRunnerLayers(world());

    // The fanfare and the cry under the clip bank's own names.
    const RunServices services = MakeRunServices(
        tw,
        {{SoundType::Pick4, "Pick4"}, {SoundType::Curse1, "Curse1"}, {SoundType::MomUpgrade, "Upgrade"},
         {SoundType::BabyCrying, "BabyCry"}},
        {{ParticleType::ConfettiBlast, "ConfettiBlast"}, {ParticleType::Poof, "Poof"}});
    sound = services.sound;
    effects = services.effects;
}

MeterTest::~MeterTest() = default;

// Replaces the level, wires every reference, then steps one frame so that the tests begin after
// the start. All level pointers of the fixture are set anew, so a pointer a test kept from an
// earlier Open must not be used again.
void MeterTest::Open(const LevelSetup& setup) {
    // A second level in one test replaces the first, controller and all.
    // Roots first: destroying one frees its children, which the list also holds.
    std::vector<engine::GameObject*> roots;
    // Gathers the roots before destroying them, so the world's list does not change while it is
    // walked. Objects from MakeTemplate are in the template scene and are passed over.
    for (engine::GameObject* o : world().objects())
        if (o->scene() == &world().scenes().activeScene() && !o->transform().parent()) roots.push_back(o);
    for (engine::GameObject* o : roots) engine::DestroyImmediate(o);
    costumeEvents.clear();
    // Components are added below before the fields they depend on are filled in, so the whole
    // level is put together inside one construction span.
    world().BeginConstruction();

    ground = MakeRunnerGround(tw);
    camera = tw.Create("Main Camera");
    camera->transform().SetPosition({0.0f, 5.5f, -7.0f});
    camera->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});

    // The mother: body, model with her controller, reactions and costumes, the baby and its rides.
    engine::GameObject* body = MakeRunnerBody(tw);
    engine::GameObject* model = Child(body, "Mother");
    motherAnim = MakeAnimator(model);
    engine::GameObject* baby = Child(body, "Baby");
    babyAnim = MakeAnimator(baby);
    car = Child(body, "Car", false);
    wings = Child(body, "Wings", false);
    babyLeftBehind = Child(body, "Left Behind", false);
    crying = Child(body, "Crying", false);

    costumes = model->AddComponent<CoustumeController>();
    // These pointers belong to the level just destroyed.
    cloth.clear();
    // The position in the list is the grade, so the names and reactions below must run from Evil
    // at 0 to Angel at 4.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* root = Child(model, "Costume " + std::to_string(i));
        auto* costume = root->AddComponent<Coustume>();
        for (int k = 0; k < setup.combinations; ++k) {
            Coustume_Types combination;
            // ShownCombination judges by the first part alone, while ShownCostumes accepts any
            // part, so keep at least one part in each combination.
            combination.Parts = {Child(root, "Dress " + std::to_string(k)), Child(root, "Hair " + std::to_string(k))};
            costume->Combinations.push_back(combination);
        }
        // cloth[i] and Data[i].cloth are the same costume, which lets results of ShownCostumes be
        // compared with the controller's index.
        cloth.push_back(costume);
        CoustumeData entry;
        entry.cloth = costume;
        static const char* const kNames[] = {"Evil", "Bad", "Neutral", "Good", "Angel"};
        static const char* const kReactions[] = {"OnEvil", "OnBad", "OnNeutral", "OnGood", "OnAngel"};
        entry.Name = std::string(kNames[i]) + " Mom";
        // The Mother component joins this model only after the loop, so the call has to name it
        // and can't point at it.
        entry.OnUpdate.calls.push_back(Call(model, "Mother", kReactions[i]));
        costumes->Data.push_back(std::move(entry));
    }
    costumes->getfromPrevious = setup.carryOver;
    mother = model->AddComponent<Mother>();
    mother->Baby = babyAnim;
    mother->babyPos = babyLeftBehind;
    mother->MainBabyCryParticle = crying;

    player = body->AddComponent<PlayerMovement>();
    player->rigidbody = body->GetComponent<engine::Rigidbody>();
    player->PrincessAnim = motherAnim;
    player->BabyAnim = babyAnim;
    player->car = car;
    player->Wings = wings;
    player->motherCoustume = costumes;

    // The bar on the canvas.
    engine::GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* meter = Child(canvas, "Meter");
    engine::GameObject* fill = Child(meter, "Fill");
    fill->AddComponent<engine::RectNode>();
    auto* image = fill->AddComponent<engine::Image>();
    image->SetFillAmount(setup.fill);
    engine::GameObject* name = Child(meter, "Name");
    nameLabel = name->AddComponent<engine::Text>();
    failScreen = Child(canvas, "Fail", false);
    bar = meter->AddComponent<BarHandler>();
    bar->FillImg = image;
    bar->Name = nameLabel;
    bar->gradient.keys = {{0.0f, GradeColour(0.0f)}, {1.0f, GradeColour(1.0f)}};
    bar->Index = setup.index;
    // The index counts grades from the neutral middle: -2 gives 0, 0 gives 0.5 and 2 gives 1, the
    // two ends matching the gradient's keys.
    bar->value = 0.5f + 0.25f * static_cast<float>(setup.index);

    // The level controller and its tables.
    engine::GameObject* levelObject = tw.Create("Level 1");
    engine::GameObject* start = Child(levelObject, "Start");
    // She begins 2 units along the track, so an effect at the start reads z 2, as in
    // "ConfettiBlast 0,1,2".
    start->transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    level = levelObject->AddComponent<LevelProperty>();
    level->StartingPosition = start;
    level->startingMother = setup.start;
    engine::GameObject* tables = tw.Create("Tables");
    table = tables->AddComponent<PickableData>();
    gates = tables->AddComponent<GatesData>();
    engine::GameObject* control = tw.Create("GameManager");
    manager = control->AddComponent<GameManager>();
    manager->levelType = setup.type;
    manager->Levels = {level};
    manager->Player = player;
    manager->playerBar = bar;
    manager->MainCamera = camera;
    manager->LvlFailscreen = failScreen;
    manager->pickableData = table;
    manager->gatesData = gates;

    world().EndConstruction();
    tw.Step();
    // The start is done; the tests look at what follows.
    for (std::size_t i = 0; i < costumes->Data.size(); ++i)
        costumes->Data[i].OnUpdate.AddListener([this, i] { costumeEvents.push_back("costume " + std::to_string(i)); });
    // Empties the recorded cues into their own list, so the first TakeCues of a test reports
    // nothing from the start.
    openingCues = TakeCues();
}

void MeterTest::Run() { manager->startGame(); }

// Starts the run if she is still held by TempStop. The loop ends after 500 frames whether or not
// she got there and reports nothing; when she does, she stands up to one frame's travel beyond
// `z`.
void MeterTest::RunPast(float z) {
    if (player->TempStop) Run();
    for (int frame = 0; frame < 500 && player->transform().position().z <= z; ++frame) tw.Step();
}

void MeterTest::PlaceAt(float x) {
    glm::vec3 at = player->transform().position();
    at.x = x;
    player->transform().SetPosition(at);
}

// Reads the parts themselves and not the controller's index, so it can disagree with the
// controller when the wrong objects are switched. A costume counts as shown if any part of any
// combination is on. Null parts are skipped, and activeSelf looks at the part's own switch, not at
// its parents'.
std::vector<int> MeterTest::ShownCostumes() const {
    std::vector<int> shown;
    for (std::size_t i = 0; i < cloth.size(); ++i) {
        bool any = false;
        for (const Coustume_Types& combination : cloth[i]->Combinations)
            for (const auto& part : combination.Parts) any = any || (part && part->activeSelf());
        if (any) shown.push_back(static_cast<int>(i));
    }
    return shown;
}

// Takes the lowest combination whose first part is on; the other parts are not looked at, and a
// combination that is empty or starts with a null part counts as hidden.
int MeterTest::ShownCombination(const Coustume& costume) {
    for (std::size_t k = 0; k < costume.Combinations.size(); ++k) {
        const auto& parts = costume.Combinations[k].Parts;
        if (!parts.empty() && parts.front() && parts.front()->activeSelf()) return static_cast<int>(k);
    }
    return -1;
}

// Reading also resets: effects are hidden again and pulses cleared, so a cue is reported once and
// the next call starts from nothing.
Strings MeterTest::TakeCues() {
    Strings taken;
    for (const engine::AudioEvent& e : TakeAudioEvents()) {
        using Kind = engine::AudioEvent::Kind;
        // Only loops on the Effects channel count as the cry; starts and stops of loops on other
        // channels add no line.
        const bool cry = e.loop && e.channel == engine::LoopChannel::Effects;
        if (e.kind == Kind::OneShot) taken.push_back("sound " + e.clip + " " + ShortNumber(e.volume));
        if (cry && e.kind == Kind::LoopStart) taken.push_back("cry " + e.clip + " " + ShortNumber(e.volume));
        if (cry && e.kind == Kind::LoopStop) taken.push_back("stop cry");
    }
    for (const ParticleClass* entry : ShownEffects(*effects)) {
        engine::GameObject* holder = entry->particleHolder.get();
        const glm::vec3 at = holder->transform().position();
        // The name table is indexed by the type's number, so kEffectNames must keep the order of
        // ParticleType.
        taken.push_back("particle " + std::string(kEffectNames[static_cast<int>(entry->Type)]) + " " + ShortNumber(at.x) + "," +
                        ShortNumber(at.y) + "," + ShortNumber(at.z));
        // Without this the effect would still be on at the next call and be reported a second
        // time. Its position has to be read first.
        holder->SetActive(false);
    }
    engine::Vibrator& vibrator = engine::Platform::Get().vibrator();
    for (const engine::Vibrator::Pulse& pulse : vibrator.pulses()) taken.push_back("vibrate " + std::to_string(pulse.milliseconds));
    vibrator.ClearPulses();
    return taken;
}

// Open clears only the active scene, so a template stays in place when a test opens a second
// level.
engine::GameObject* MeterTest::MakeTemplate(const std::string& name) {
    return world().CreateObject(name, &world().scenes().templateScene());
}

// Needs an open level. The caller steps a frame afterwards, so that the pickable can set up its
// visuals from the table before they are checked.
Pickable* MeterTest::MakePickable(PickableItems item, float z) {
    world().BeginConstruction();
    engine::GameObject* o = tw.Create("Pickable " + std::to_string(static_cast<int>(item)));
    o->transform().SetPosition({0.0f, 0.5f, z});
    o->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* pickable = o->AddComponent<Pickable>();
    pickable->item = item;
    pickable->GoodVisual = Child(o, "Good");
    pickable->BadVisual = Child(o, "Bad");
    world().EndConstruction();
    return pickable;
}

Pickable* MeterTest::MakeCollidePickable(ItemType type, float z) {
    // The item is only a filler here, though a test may add a Carrot row to show that the row is
    // ignored. The fields below are set after construction has ended, so they must be in place
    // before the next step.
    Pickable* pickable = MakePickable(PickableItems::Carrot, z);
    pickable->onlyCollide = true;
    pickable->itemType = type;
    return pickable;
}

Gate* MeterTest::MakeDoorTemplate() {
    engine::GameObject* door = MakeTemplate("Door");
    auto* gate = door->AddComponent<Gate>();
    gate->text = Child(door, "Label")->AddComponent<engine::TextMesh>();
    gate->_img = Child(door, "Flat Icon")->AddComponent<engine::SpriteRenderer>();
    gate->Icon = Child(door, "Arrow")->AddComponent<engine::SpriteRenderer>();
    gate->gradient = Child(door, "Tint")->AddComponent<engine::SpriteRenderer>();
    gate->GoodParticle = Child(door, "Good Particle", false);
    gate->BadParticle = Child(door, "Bad Particle", false);
    // Puts the template into the current level's gate table. Open builds a new table, so call this
    // after Open and again for each further level.
    gates->gate = gate;
    return gate;
}

GatesHandler* MeterTest::MakePair(float z, GatePickable left, GatePickable right) {
    world().BeginConstruction();
    engine::GameObject* o = tw.Create("Pair");
    o->transform().SetPosition({0.0f, 0.0f, z});
    auto* across = o->AddComponent<engine::BoxCollider>();
    across->SetTrigger(true);
    // With the centre 1.5 up, the box spans x from -3 to 3 and y from 0 to 3, so a single trigger
    // covers both the left and the right door.
    across->SetSize({6.0f, 3.0f, 0.5f});
    across->SetCenter({0.0f, 1.5f, 0.0f});
    auto* pair = o->AddComponent<GatesHandler>();
    pair->leftGatePickable = left;
    pair->RightGatePickable = right;
    pair->trigger = across;
    world().EndConstruction();
    return pair;
}

}  // namespace game::testing
