// The crown level's test world.
#include "tests/game/levels/stack/CrownFixture.h"

#include "engine/core/Transform.h"
#include "tests/support/LevelParts.h"

namespace game::testing {

// Builds the crown level around the mother and a carried crown, and gives the tests ways to fill
// the line and read it. OpenCrowns must come first, since the other fixture methods use the body
// and the line it sets up. Parts turns a crown's visible pieces into one string, so a test can
// compare its whole look at once.
std::string Parts(const CrownProperties& crown) {
    const CrownType& o = crown.Objs;
    std::string out;
    const auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    if (o.Ore.isActive()) add("ore");
    if (engine::ActiveInHierarchy(o.CrownBase.Good)) add("base");
    // The table fixes the word order: a good base with a bad design and a good ball reads "base
    // bad design ball".
    const std::pair<const Items*, const char*> parts[] = {
        {&o.CrownDesign, "design"}, {&o.Cloth, "cloth"}, {&o.Cage, "cage"}, {&o.Ball, "ball"}, {&o.Sign, "sign"}};
    for (const auto& [part, name] : parts) {
        if (engine::ActiveInHierarchy(part->Good)) add(name);
        if (engine::ActiveInHierarchy(part->Bad)) add(std::string("bad ") + name);
    }
    return out;
}

void CrownTest::OpenCrowns(float zoneAhead) {
    world().BeginConstruction();
    engine::GameObject* crown = BuildRunner("Stack/Crown/Crown");
    // The carried crown comes from the same template as the loose ones, so its own pickup is
    // switched off; it leads the line and must not join it.
    crown->GetComponent<PickableCrown>()->SetEnabled(false);
    carriedCrown = crown->GetComponent<CrownProperties>();

    engine::GameObject* lineObject = tw.Create("Crown Line");
    things = Child(lineObject, "Things");
    crowns = lineObject->AddComponent<CrownRefrence>();
    crowns->MainObj = carriedCrown;
    crowns->Things = things;
    // With a single colour, a random choice has only one outcome.
    crowns->RandomColors = {{1.0f, 0.42f, 0.75f, 1.0f}};
    player->CrownRef = crowns;

    LevelProperty* level = BuildLevel();
    // The set is shifted so that its zone lands where asked: for 60 it stands at 60 - 211 = -151.
    engine::GameObject* set = Place("Stack/Crown/Coronation", zoneAhead - kZoneInSet);
    coronation = set->GetComponent<Coronation_Ending>();
    engine::Transform* zoneNode = set->transform().Find("Kill Zone");
    zone = zoneNode ? &zoneNode->gameObject() : nullptr;
    BuildManager(LevelType::CrownStack, level);
    manager->coronation_Ending = coronation;
    Finish();
}

CrownProperties* CrownTest::PlaceCrown(float z, float x) {
    return Place("Stack/Crown/Crown", z, x)->GetComponent<CrownProperties>();
}

// Expects an empty line, because the result is compared with just the crowns placed here. With her
// at z 0 and a count of 3 they stand at 4, 6.5 and 9, and she runs past 11.5. The pickup cues are
// dropped at the end, so the caller sees only later ones.
std::vector<CrownProperties*> CrownTest::GatherCrowns(int count) {
    const float from = body->transform().position().z + 4.0f;
    std::vector<CrownProperties*> placed;
    for (int i = 0; i < count; ++i) placed.push_back(PlaceCrown(from + 2.5f * static_cast<float>(i)));
    RunPast(from + 2.5f * static_cast<float>(count));
    EXPECT_EQ(Crowns(), placed) << "the crowns ahead of her should have joined in order";
    TakeCues();
    return placed;
}

std::vector<CrownProperties*> CrownTest::Crowns() const {
    std::vector<CrownProperties*> out;
    for (const engine::Ref<CrownProperties>& entry : crowns->AllObjsToFollow) out.push_back(entry.get());
    return out;
}

}  // namespace game::testing
