// The career test level.
#include "tests/game/levels/snatch/CareerFixture.h"

#include "engine/core/Transform.h"
#include "engine/data/Data.h"
#include "game/levels/snatch/SnatchTypes.h"

namespace game::testing {
namespace {

// Builds the level the career tests run in, fills it with gates and items, and drives the player
// through them. OpenCareer has to come first: it sets `child` and `careers`, and the career table
// it fills is the one the tests choose from and compare against. PlaceGates and PlaceItem then add
// content and step the world once, so that what they return has had its first frame. Pick plays
// one item, from approach to settled meter.
struct Shipped {
    const char* item;
    const char* sprite;
    const char* head;
    const char* hand;
};
// By career, in the enumeration's order.
const Shipped kCareers[] = {
    {"Career/Items/Football", "circle", "Football Cap", "Football Ball"},
    {"Career/Items/Rocket", "star", "Space Helmet", "Space Flag"},
    {"Career/Items/Badge", "shield", "Police Cap", "Police Whistle"},
    {"Career/Items/Book", "check", "Teacher Glasses", "Teacher Book"},
};

}  // namespace

CareerTest::CareerTest() { RegisterSnatchTypes(); }

void CareerTest::OpenCareer(float fill) {
    Open(LevelType::CareerSelection);
    child = Place("Career/GrownUp", {0.62f, 0.0f, 0.1f});
    child->transform().SetParent(&player->transform(), true);
    engine::Transform* head = child->transform().Find("Model/Hips/Torso/Head");
    engine::Transform* hand = child->transform().Find("Model/Hips/Torso/ArmR");
    EXPECT_TRUE(head && hand) << "the figure has a head and a right arm";
    careers = tw.Create("Career Tables")->AddComponent<CareerData>();
    // The index picks the row and also becomes the career type, and Entry() indexes the table by
    // type, so rows and enumeration must stay in step. For i = 2 the badge row becomes Police,
    // with red 0.1 * 3 = 0.3; the differing reds let a test tell the tints apart.
    for (int i = 0; i < 4; ++i) {
        const Shipped& s = kCareers[i];
        Carrer entry;
        entry.type = static_cast<CareerType>(i);
        engine::GameObject* item = engine::Resources::LoadTemplate(s.item);
        EXPECT_TRUE(item && item->GetComponent<CareerPickable>()) << s.item << " is a career item";
        if (item) entry.Pickable = item->GetComponent<CareerPickable>();
        entry.sprite = s.sprite;
        entry.color = glm::vec4(0.1f * static_cast<float>(i + 1), 0.5f, 0.9f, 1.0f);
        if (head) entry.HeadItem = &head->Find(s.head)->gameObject();
        if (hand) entry.HandItem = &hand->Find(s.hand)->gameObject();
        careers->carrer.push_back(entry);
    }
    engine::GameObject* gate = engine::Resources::LoadTemplate("Career/Gate");
    EXPECT_TRUE(gate && gate->GetComponent<CareerGate>()) << "Career/Gate is a career gate";
    if (gate) careers->gate = gate->GetComponent<CareerGate>();
    manager->careerData = careers;
    manager->MainCamera = tw.Create("Main Camera");
    manager->MainCamera->transform().SetPosition({0.0f, 5.5f, -7.0f});
    SetFill(fill);
    tw.Step();
    // Drops the sounds of the set-up, so that a test's first count starts from zero.
    TakeAudioEvents();
}

CarrerGateHandler* CareerTest::PlaceGates(CareerType left, CareerType right, glm::vec3 at) {
    world().BeginConstruction();
    engine::GameObject* pair = Place("Career/GatePair", at);
    auto* handler = pair ? pair->GetComponent<CarrerGateHandler>() : nullptr;
    if (handler) {
        handler->leftGatePickable = left;
        handler->RightGatePickable = right;
    }
    world().EndConstruction();
    tw.Step();
    return handler;
}

CareerPickable* CareerTest::PlaceItem(CareerType type, glm::vec3 at) {
    world().BeginConstruction();
    engine::GameObject* o = tw.Create("Spawner");
    o->transform().SetPosition(at);
    auto* spawner = o->AddComponent<CareerSpawner>();
    spawner->type = type;
    world().EndConstruction();
    tw.Step();
    engine::GameObject* copy = spawner->spawned();
    return copy ? copy->GetComponent<CareerPickable>() : nullptr;
}

void CareerTest::SetFill(float fill) { bar->FillImg->SetFillAmount(fill); }

void CareerTest::Pick(CareerPickable& item) {
    const glm::vec3 at = item.transform().position();
    // For an item at z 10 she starts at 9 and counts as past it at 10.5.
    Teleport({at.x, 0.0f, at.z - 1.0f});
    // Run() is called for the first pick only; later picks just move her while she keeps running.
    if (!running_) Run();
    running_ = true;
    EXPECT_TRUE(RunPast(at.z + 0.5f, 2.0f));
    Wait(0.4f);  // the meter's change settles
}

}  // namespace game::testing
