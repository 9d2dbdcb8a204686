// Fields added to a registered type by a later module: read from data, copied on instantiation,
// and added only once however often the module registers.
#include <gtest/gtest.h>

#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

// A controller whose second reference names a type only a later module completes.
struct Hub : Component {
    Ref<GameObject> first;
    Ref<Door> later;
    int pings = 0;
    void Ping() { ++pings; }
    static void Reflect(TypeBuilder<Hub>& t) { t.Field("first", &Hub::first); }
};

// Repeats the field "first", which Hub::Reflect already added, next to the new "later" and Ping,
// so one call covers both a taken name and new ones.
void ExtendHub() {
    ExtendType<Hub>([](TypeBuilder<Hub>& t) { t.Field("later", &Hub::later).Field("first", &Hub::first).Method("Ping", &Hub::Ping); });
}

class ExtendTypeTest : public DataTest {
protected:
    // Hub has to be registered before it is extended, because ExtendType refuses a type the
    // registry does not know. The second ExtendHub call repeats the first so that the test can
    // check nothing is added again.
    ExtendTypeTest() {
        RegisterComponent<Hub>("Hub");
        ExtendHub();
        ExtendHub();
    }
};

TEST_F(ExtendTypeTest, AddedFieldsLoadCopyAndAreAddedOnce) {
    const TypeInfo* hub = TypeRegistry::Instance().Find("Hub");
    ASSERT_NE(hub, nullptr);
    // Field is called five times in all, once by Hub::Reflect and twice by each ExtendHub, yet
    // only the names "first" and "later" remain, in the order they were first added.
    ASSERT_EQ(hub->fields.size(), 2u) << "a name already there, or added twice, is kept once";
    EXPECT_EQ(hub->fields[1].name, "later");
    EXPECT_EQ(hub->methods.size(), 1u);

    std::string errors;
    auto roots = Build(R"([{"name": "Hub", "components": [{"type": "Hub", "first": "Hub/Door", "later": "Hub/Door"}],
                            "children": [{"name": "Door", "components": [{"type": "Door"}]}]}])",
                       &errors);
    ASSERT_EQ(roots.size(), 1u) << errors;
    const Hub* loaded = roots[0]->GetComponent<Hub>();
    const Door* door = roots[0]->transform().GetChild(0)->gameObject().GetComponent<Door>();
    EXPECT_EQ(loaded->later.get(), door);

    GameObject* copy = Instantiate(*roots[0]);
    const Door* copiedDoor = copy->transform().GetChild(0)->gameObject().GetComponent<Door>();
    // The path "Hub/Door" was resolved on the original, so the copy gets the right Door only if
    // the added field takes part in the remapping done by Instantiate.
    EXPECT_EQ(copy->GetComponent<Hub>()->later.get(), copiedDoor) << "the added reference points into the copy";

    std::string error;
    EXPECT_TRUE(InvokeMethod(*copy->GetComponent<Hub>(), "Ping", {}, &error)) << error;
    EXPECT_EQ(copy->GetComponent<Hub>()->pings, 1);
}

// Stray is never passed to RegisterComponent, so there is no type entry to add to and the call
// returns false.
TEST_F(ExtendTypeTest, AnUnregisteredTypeIsNotExtended) {
    struct Stray : Component {
        int n = 0;
    };
    EXPECT_FALSE(ExtendType<Stray>([](TypeBuilder<Stray>& t) { t.Field("n", &Stray::n); }));
}

// A derived type whose base was never registered would read none of the base's fields.
struct NeverRegisteredBase : Component {
    int a = 0;
};
struct DerivedOfUnregistered : NeverRegisteredBase {
    static void Reflect(TypeBuilder<DerivedOfUnregistered>& t) { t.Inherit<NeverRegisteredBase>(); }
};

TEST(Inherit, AnUnregisteredBaseStopsTheRegistration) {
    EXPECT_THROW(RegisterComponent<DerivedOfUnregistered>("DerivedOfUnregistered"), std::logic_error);
    EXPECT_EQ(TypeRegistry::Instance().Find("DerivedOfUnregistered"), nullptr);
}

}  // namespace
}  // namespace engine::testing
