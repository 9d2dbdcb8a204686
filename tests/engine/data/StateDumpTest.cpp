// State dumps and their hash: equal for equal runs, different once anything differs.
#include <gtest/gtest.h>

#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

// Moves by random steps so that the seed shows in the state.
struct Wanderer : Component {
    float speed = 1.0f;
    void Update() override {
        // The random draw shifts x by up to one unit per second either way, and z advances at
        // `speed`. Only the x part depends on the seed.
        transform().Translate(glm::vec3(Random::Range(-1.0f, 1.0f), 0, speed) * Time::deltaTime());
    }
    static void Reflect(TypeBuilder<Wanderer>& t) { t.Field("speed", &Wanderer::speed); }
};

// Runs a separate world from the given seed and returns the state hash after each frame. The
// component is registered on every call, so repeated registration in one process has to be
// harmless.
std::vector<std::uint64_t> HashesOfRun(std::uint64_t seed, int frames) {
    RegisterComponent<Wanderer>("Wanderer");
    TestWorld tw(seed);
    for (int i = 0; i < 3; ++i) tw.Create("W" + std::to_string(i))->AddComponent<Wanderer>();
    std::vector<std::uint64_t> hashes;
    for (int f = 0; f < frames; ++f) {
        tw.Step();
        hashes.push_back(WorldStateHash(tw.world()));
    }
    return hashes;
}

TEST(StateDump, SameSeedSameHashesFrameByFrame) {
    // Comparing whole vectors checks all 30 frames, so a run that drifts apart and later meets
    // again still fails. For different seeds only the last frame is compared.
    EXPECT_EQ(HashesOfRun(11, 30), HashesOfRun(11, 30));
    EXPECT_NE(HashesOfRun(11, 30).back(), HashesOfRun(12, 30).back());
}

class StateDumpTest : public DataTest {};

TEST_F(StateDumpTest, DumpsFieldsAndReferencesAsPaths) {
    auto roots = Build(R"({"name": "Root", "components": [{"type": "Door", "speed": 3, "kind": "Bad", "frame": "Root/Kid"}],
                           "children": [{"name": "Kid"}]})");
    ASSERT_EQ(roots.size(), 1u);
    const Json dump = DumpObject(*roots[0]);
    const Json& door = dump["components"][0];
    EXPECT_EQ(door["type"], "Door");
    EXPECT_EQ(door["speed"], 3.0);
    EXPECT_EQ(door["kind"], "Bad");
    // A reference is dumped as a path and not as an address, which would differ between runs and
    // make equal states hash differently.
    EXPECT_EQ(door["frame"], "Root/Kid");
    EXPECT_EQ(dump["children"][0]["name"], "Kid");

    const std::uint64_t before = HashState(dump);
    // Changes a single field from 3 to 3.5 and nothing else, so the new hash must come from that
    // value.
    roots[0]->GetComponent<Door>()->speed = 3.5f;
    EXPECT_NE(HashState(DumpObject(*roots[0])), before);
}

// A component with a field called "type", which data names under "component".
struct Spawner : Component {
    Kind type = Kind::Good;
    static void Reflect(TypeBuilder<Spawner>& t) { t.Field("type", &Spawner::type); }
};

// With the component's name under "component", the key "type" is free to be an ordinary field. The
// dump has to make the same choice, or reading it back would take "Bad" for a component name.
TEST_F(StateDumpTest, AFieldCalledTypeReadsAndDumpsBesideTheComponentsName) {
    RegisterComponent<Spawner>("Spawner");
    std::string errors;
    auto roots = Build(R"({"name": "Root", "components": [{"component": "Spawner", "type": "Bad"}]})", &errors);
    ASSERT_EQ(roots.size(), 1u) << errors;
    EXPECT_EQ(roots[0]->GetComponent<Spawner>()->type, Kind::Bad);

    Json dump = DumpObject(*roots[0]);
    EXPECT_EQ(dump["components"][0]["component"], "Spawner");
    EXPECT_EQ(dump["components"][0]["type"], "Bad");
    // The first Root is still in the world, so the dump is renamed before it is built a second
    // time.
    dump["name"] = "Again";
    auto again = Build(dump.dump(), &errors);
    ASSERT_EQ(again.size(), 1u) << errors;
    EXPECT_EQ(again[0]->GetComponent<Spawner>()->type, Kind::Bad) << "a dump reads back";
}

}  // namespace
}  // namespace engine::testing
