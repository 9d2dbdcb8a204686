// The particle manager: one pooled holder per entry, placement with its zero-vector rule, the
// delayed hide, stopping, parents, and no effects on low-memory devices.
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/ServiceTypes.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

using glm::vec3;

// Compares positions, angles and scales by distance, within a thousandth, for tests of a manager
// that lends out one effect object per kind. The fixture builds two templates, hands them to the
// manager as entries and then works through spawnParticles and StopParticle. A holder is made on
// the first spawn and remembered in its entry, so later spawns in the same test act on the same
// object and inherit its placement. Several expectations depend on that order of calls.
void ExpectNear(const vec3& actual, const vec3& expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-3f) << what << ": (" << actual.x << ", " << actual.y << ", "
                                                              << actual.z << ")";
}

// Poof lasts 1 s and Rain 5 s, so their hide times are easy to tell apart.
class ParticleManagerTest : public ::testing::Test {
protected:
    ParticleManagerTest() {
        RegisterServiceTypes();  // copying a template copies its particle system through the type table
        poof = Template("Poof", 1.0f);
        rain = Template("Rain", 5.0f);
        manager = &AddWoken<ParticleManager>(tw, "Particles", [this](ParticleManager& m) {
            // The last field is the holder. It starts empty and is filled by the first spawn of
            // that kind.
            m.particleData = {{ParticleType::Poof, poof, nullptr}, {ParticleType::Rain, rain, nullptr}};
        });
    }

    // An effect template with its system one level down, as authored effects often nest it.
    engine::GameObject* Template(const char* name, float duration) {
        // Templates live in the template scene, apart from the active one, so they are neither
        // shown nor lost when a scene is replaced.
        engine::Scene& templates = tw.world().scenes().templateScene();
        engine::GameObject* root = tw.world().CreateObject(name, &templates);
        engine::GameObject* system = tw.world().CreateObject("System", &templates);
        system->transform().SetParent(&root->transform(), false);
        auto* ps = system->AddComponent<engine::ParticleSystem>();
        ps->duration = duration;
        // Off, so that emission seen in a test was started by the manager and not by the object
        // waking.
        ps->playOnAwake = false;
        // A scale other than 1 makes it visible whether a new holder keeps the template's scale.
        root->transform().SetLocalScale(vec3(0.5f));
        return root;
    }
    engine::ParticleSystem& SystemOf(engine::GameObject& holder) {
        // The true includes inactive objects, which is needed to inspect a holder after it was
        // hidden.
        auto* system = holder.GetComponentInChildren<engine::ParticleSystem>(true);
        if (!system) throw std::runtime_error("the holder has no particle system");
        return *system;
    }
    // Counts the manager's direct children only. A holder spawned under another parent is not
    // included.
    std::size_t Holders() { return manager->transform().childCount(); }

    engine::testing::TestWorld tw;
    engine::GameObject* poof = nullptr;
    engine::GameObject* rain = nullptr;
    ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, AKindIsServedByOneHolderThatEachSpawnMovesAndRestarts) {
    engine::GameObject* first = manager->spawnParticles(ParticleType::Poof, vec3(1, 2, 3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &manager->gameObject()) << "made under the manager";
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(SystemOf(*first).isEmitting());
    EXPECT_FALSE(SystemOf(*first).loop);
    // Lets some particles appear, so the count after the second spawn can show whether they were
    // kept.
    tw.Step(10);
    const std::size_t particles = SystemOf(*first).particleCount();

    engine::GameObject* again = manager->spawnParticles(ParticleType::Poof, vec3(4, 5, 6));
    EXPECT_EQ(again, first) << "the same holder, not a second one";
    EXPECT_EQ(Holders(), 1u);
    ExpectNear(again->transform().position(), vec3(4, 5, 6), "moved");
    EXPECT_GE(SystemOf(*again).particleCount(), particles) << "played again without clearing what was in the air";
    // The entry's reference is what makes the second spawn find the first holder.
    EXPECT_EQ(manager->particleData[0].particleHolder.get(), first);

    ASSERT_NE(manager->spawnParticles(ParticleType::Rain, vec3(0, 4, 0), vec3(0.0f), nullptr, true), nullptr);
    EXPECT_EQ(Holders(), 2u) << "each entry has a holder of its own";
}

// The arguments of a second spawn, and the placement the holder must have afterwards.
struct PlacementCase {
    const char* name;
    vec3 pos, rot, scale;
    vec3 expectedPos, expectedRot, expectedScale;
};

TEST_F(ParticleManagerTest, AZeroVectorKeepsThatPartOfThePlacement) {
    const vec3 pos(1, 2, 3), rot(0, 90, 0), scale(2, 2, 2);
    // The rule looks at the whole vector and not at its parts: (5, 0, 1) is applied with its zero
    // y, while (0, 0, 0) leaves the earlier value in place.
    const PlacementCase cases[] = {
        {"all zero", vec3(0), vec3(0), vec3(0), pos, rot, scale},
        {"position only", vec3(5, 0, 1), vec3(0), vec3(0), vec3(5, 0, 1), rot, scale},
        {"rotation and scale", vec3(0), vec3(30, 0, 0), vec3(3, 3, 3), pos, vec3(30, 0, 0), vec3(3, 3, 3)},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one holder, so each begins by putting it back at the known placement. The
        // second spawn is the one under test.
        engine::GameObject* holder = manager->spawnParticles(ParticleType::Poof, pos, rot, nullptr, false, scale);
        ASSERT_NE(holder, nullptr);
        manager->spawnParticles(ParticleType::Poof, c.pos, c.rot, nullptr, false, c.scale);
        ExpectNear(holder->transform().position(), c.expectedPos, "position");
        ExpectNear(holder->transform().eulerAngles(), c.expectedRot, "rotation");
        ExpectNear(holder->transform().localScale(), c.expectedScale, "scale");
    }
    engine::GameObject* fresh = manager->spawnParticles(ParticleType::Rain, vec3(0, 1, 0));
    ExpectNear(fresh->transform().localScale(), vec3(0.5f), "a new holder keeps the template's own scale");
}

TEST_F(ParticleManagerTest, ABurstIsHiddenItsDurationAndTwoSecondsAfterTheFirstSpawnEvenIfSpawnedAgain) {
    // Poof lasts 1 s, so its hide is due at 1 + 2 = 3 s. The later checks fall at 2.9 s and 3.1 s,
    // while the second spawn's own hide would come only at 4.5 s.
    engine::GameObject* holder = manager->spawnParticles(ParticleType::Poof, vec3(1, 0, 0));
    tw.RunSeconds(1.5f);
    manager->spawnParticles(ParticleType::Poof, vec3(2, 0, 0));  // its own hide is due at 4.5 s
    tw.RunSeconds(1.4f);
    EXPECT_TRUE(holder->activeSelf()) << "2.9 s: not yet";
    tw.RunSeconds(0.2f);
    EXPECT_FALSE(holder->activeSelf()) << "3.1 s: the first spawn's hide took it down";

    engine::GameObject* looping = manager->spawnParticles(ParticleType::Rain, vec3(0, 4, 0), vec3(0.0f), nullptr, true);
    EXPECT_TRUE(SystemOf(*looping).loop);
    // Rain's 5 s and the extra two make 7, so ten seconds would reveal a hide that had been
    // scheduled for a looping effect.
    tw.RunSeconds(10.0f);
    EXPECT_TRUE(looping->activeSelf()) << "a looping effect stays until stopped";
}

TEST_F(ParticleManagerTest, StopHidesOnlyThatKind) {
    engine::GameObject* rainHolder = manager->spawnParticles(ParticleType::Rain, vec3(0, 4, 0), vec3(0.0f), nullptr, true);
    engine::GameObject* poofHolder = manager->spawnParticles(ParticleType::Poof, vec3(1, 0, 0));
    manager->StopParticle(ParticleType::Rain);
    EXPECT_FALSE(rainHolder->activeSelf());
    // Stopping also removes the particles in the air, unlike a repeated spawn, which keeps them.
    EXPECT_EQ(SystemOf(*rainHolder).particleCount(), 0u);
    EXPECT_TRUE(poofHolder->activeSelf());
    manager->StopParticle(ParticleType::Wind);  // no entry, no holder: nothing to do

    EXPECT_EQ(manager->spawnParticles(ParticleType::Rain, vec3(0)), rainHolder) << "shown again on the next spawn";
    EXPECT_TRUE(rainHolder->activeSelf());
}

TEST_F(ParticleManagerTest, AParentCarriesTheHolderAndAHolderLostWithItsSceneIsMadeAgain) {
    engine::GameObject* player = tw.Create("Player");
    player->transform().SetPosition(vec3(0, 0, 10));
    engine::GameObject* holder = manager->spawnParticles(ParticleType::Rain, vec3(0, 4.53f, 11.66f), vec3(270, 0, 0),
                                                         &player->transform(), true);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().parent(), &player->transform());
    // The given position is in world space even with a parent. With the player at z = 10 the
    // holder sits 1.66 ahead at 11.66, and moving the player to 20 carries it to 21.66.
    ExpectNear(holder->transform().position(), vec3(0, 4.53f, 11.66f), "world position as given");
    player->transform().SetPosition(vec3(0, 0, 20));
    ExpectNear(holder->transform().position(), vec3(0, 4.53f, 21.66f), "follows the player");

    LoadEmptyScene(tw);  // the player, and the holder with it, go
    ASSERT_TRUE(ParticleManager::Instance) << "the manager itself stays";
    // The entry's reference reads as empty once its object is destroyed, and that is how the next
    // spawn knows to make a new holder.
    EXPECT_FALSE(manager->particleData[1].particleHolder);
    engine::GameObject* remade = manager->spawnParticles(ParticleType::Rain, vec3(0, 4, 0), vec3(0.0f), nullptr, true);
    ASSERT_NE(remade, nullptr);
    // No parent is given this time, so the new holder goes under the manager and is not lost with
    // the next scene.
    EXPECT_EQ(remade->transform().parent(), &manager->transform());
}

TEST_F(ParticleManagerTest, NothingIsShownForAKindWithoutAnEntryOrTemplate) {
    EXPECT_EQ(manager->spawnParticles(ParticleType::ConfettiBlast, vec3(1)), nullptr);
    // An entry without a template must behave like no entry at all: a null result and no holder.
    manager->particleData.push_back({ParticleType::Wind, nullptr, nullptr});
    EXPECT_EQ(manager->spawnParticles(ParticleType::Wind, vec3(1)), nullptr);
    EXPECT_EQ(Holders(), 0u);
}

struct MemoryCase {
    int megabytes;
    bool shown;
};

TEST_F(ParticleManagerTest, DevicesOfTwoGigabytesOrLessGetNoEffects) {
    // The limit itself counts as small: 2048 MB gets no effect and 2049 MB does. The order matters
    // too, since a holder made by a larger device would stay and break the count of 0 for a
    // smaller one.
    for (const MemoryCase& c : {MemoryCase{1024, false}, MemoryCase{2048, false}, MemoryCase{2049, true}}) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB");
        tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        // The memory size is cached after the first reading. Setting it back to -1 forces a new
        // one, or every row would see the first device.
        tw.world().Module<RamCache>().RamSize = -1.0f;  // another device
        EXPECT_EQ(manager->spawnParticles(ParticleType::Poof, vec3(1)) != nullptr, c.shown);
        EXPECT_EQ(Holders(), c.shown ? 1u : 0u) << "nothing is made for a small device";
    }
}

TEST_F(ParticleManagerTest, ASecondManagerInALaterSceneGivesWay) {
    // The first manager has to outlive a scene change before the second one appears.
    LoadEmptyScene(tw);
    AddWoken<ParticleManager>(tw, "Copy");
    // Checked before any frame runs: waking the copy must not replace the instance, even for a
    // moment.
    EXPECT_EQ(ParticleManager::Instance.get(), manager);
    // The copy is looked for only after a frame, which gives its removal time to take effect.
    tw.Step();
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Particles"), nullptr);
}

}  // namespace
}  // namespace game::testing
