// The snatch-run test level.
#include "tests/game/levels/snatch/SnatchFixture.h"

#include "engine/core/Transform.h"
#include "engine/data/Data.h"
#include "game/levels/snatch/SnatchTypes.h"

namespace game::testing {
namespace {

// Builds the level that the snatch tests share: the base level, then a crowd, a catalogue of props
// and a camera, all handed to the manager before the first step. The helpers place civilians and
// spawners in it and turn a civilian into a chaser without a touch. The order of these names
// matters, because each index is cast to a SnatchType.
const char* const kPropNames[] = {"BabyController", "BabyBasketBall", "BabyStacker", "BabyDoll", "Chicken",
                                  "BeachBall",      "ToyBlocks",      "GiftBox",     "BabyMug",  "BabyCabinet",
                                  "Carrot",         "Rifle",          "Alcohol"};

}  // namespace

SnatchTest::SnatchTest() { RegisterSnatchTypes(); }

// The base level has to be opened first, since the player and manager it sets up are used right
// after.
void SnatchTest::OpenSnatch(int totalCount) {
    Open(LevelType::SnatchRun);
    for (const char* trigger : {"WallFlip"})
        if (!player->BabyAnim->HasParameter(trigger))
            player->BabyAnim->parameters.push_back({trigger, engine::AnimParameterKind::Trigger});
    crowd = tw.Create("Crowd")->AddComponent<CrowdManager>();
    crowd->totalCount = totalCount;
    table = tw.Create("Snatch Tables")->AddComponent<SnatchData>();
    for (int i = 0; i < static_cast<int>(std::size(kPropNames)); ++i) {
        BabyRunData entry;
        entry.item = static_cast<SnatchType>(i);
        entry.Template = engine::Resources::LoadTemplate(std::string("Snatch/Props/") + kPropNames[i]);
        EXPECT_TRUE(entry.Template) << kPropNames[i] << " loads";
        // An entry is added even when its template fails to load, so the later ones keep the index
        // of their kind.
        table->Data.push_back(entry);
    }
    camera = tw.Create("Main Camera");
    camera->transform().SetPosition({0.0f, 5.5f, -7.0f});
    manager->crowd = crowd;
    manager->snatchData = table;
    manager->MainCamera = camera;
    tw.Step();
}

// Returns null if the template could not be placed or holds no civilian. The half turn is applied
// after placing.
Civillian* SnatchTest::PlaceCivilian(const std::string& path, glm::vec3 at, const std::string& name) {
    engine::GameObject* copy = Place(path, at);
    if (!copy) return nullptr;
    copy->SetName(name);
    copy->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    auto* civilian = copy->GetComponent<Civillian>();
    EXPECT_NE(civilian, nullptr) << path << " holds a civilian";
    return civilian;
}

NaughtySpawner* SnatchTest::PlaceSpawner(SnatchType type, glm::vec3 at, float yPos, glm::vec3 rotation) {
    // The fields are filled in before construction ends, and the step after it lets the spawner
    // run before a test asks for its copy.
    world().BeginConstruction();
    engine::GameObject* o = tw.Create("Spawner");
    o->transform().SetPosition(at);
    auto* spawner = o->AddComponent<NaughtySpawner>();
    spawner->type = type;
    spawner->YPos = yPos;
    spawner->rotation = rotation;
    world().EndConstruction();
    tw.Step();
    return spawner;
}

void SnatchTest::MakeChaser(Civillian& c, float speed) {
    // The crowd takes the civilian first; speed and offset are set afterwards so that the test's
    // values are the ones that stand.
    crowd->Remove_Add_Last(&c);
    c.speed = speed;
    c.offset = glm::vec3(0.0f);
}

// Keeps the order of the crowd's list. A civilian that no longer exists appears as "(gone)", so a
// stale entry shows up in a comparison.
std::vector<std::string> SnatchTest::Chasers() const {
    std::vector<std::string> names;
    for (const engine::Ref<Civillian>& c : crowd->civillians) names.push_back(c ? c->gameObject().name() : "(gone)");
    return names;
}

}  // namespace game::testing
