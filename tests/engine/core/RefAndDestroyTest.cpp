// Weak references and the two kinds of destroy.
#include <gtest/gtest.h>

#include <unordered_set>

#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Checks what a weak reference reads while its target lives, once it is destroyed, and after its
// whole world is gone. A Ref holds a handle that is resolved at each use, so the tests keep Refs
// across a destroy and then ask again. Destroy takes effect at the end of a frame and needs a Step
// before the target reads as null, while DestroyImmediate needs none.
struct Marker : Component {};

TEST(Ref, ReadsNullOnceItsTargetIsDestroyed) {
    TestWorld tw;
    GameObject* parent = tw.Create("Parent");
    GameObject* child = tw.Create("Child");
    child->transform().SetParent(&parent->transform());
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Marker> markerRef(child->AddComponent<Marker>());

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "a deferred destroy keeps the object until the end of the frame";
    EXPECT_TRUE(parentRef->isPendingDestroy());
    tw.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(markerRef) << "components go with their object";
    EXPECT_EQ(tw.world().objectCount(), 0u);
}

TEST(Ref, AReusedSlotDoesNotReviveOldHandles) {
    TestWorld tw;
    Ref<GameObject> old(tw.Create("Old"));
    DestroyImmediate(old.get());
    // New objects may take the freed slot; the old handle's generation no longer matches.
    std::vector<Ref<GameObject>> fresh;
    // Several objects are made so that one of them is likely to take the freed slot; without reuse
    // the test would not reach the generation check.
    for (int i = 0; i < 8; ++i) fresh.emplace_back(tw.Create("New"));
    EXPECT_FALSE(old);
    for (auto& r : fresh) EXPECT_TRUE(r);
}

TEST(Ref, RefsToDeletedObjectsStayApartInASet) {
    TestWorld tw;
    Ref<GameObject> a(tw.Create("A"));
    Ref<GameObject> b(tw.Create("B"));
    std::unordered_set<Ref<GameObject>> set{a, b};
    DestroyImmediate(a.get());
    DestroyImmediate(b.get());
    // Equality must agree with the hash, or the set's lookups go wrong once both targets are gone.
    EXPECT_NE(a, b);
    // Both targets are gone and both Refs read as null, yet each must still be found as its own
    // entry. Comparing by target alone would make them equal while their hashes differ.
    EXPECT_EQ(set.count(a), 1u);
    EXPECT_EQ(set.count(b), 1u);
    EXPECT_TRUE(a == nullptr) << "a Ref to a deleted object still reads as null";
}

TEST(Ref, AHandleNamesItsWorldAndNothingCarriesOverToTheNext) {
    Ref<GameObject> fromFirst;
    // The handle and the world's id are copied out of the block because they are needed after the
    // first world is destroyed.
    Handle firstHandle;
    std::uint32_t firstWorld = 0;
    {
        TestWorld first;
        fromFirst = first.Create("First");
        firstHandle = fromFirst.handle();
        firstWorld = first.world().id();
        EXPECT_EQ(firstHandle.world, firstWorld);
        EXPECT_EQ(first.world().registry().LiveCount(), 1u);
    }
    EXPECT_FALSE(fromFirst) << "its world is gone";

    TestWorld second;
    EXPECT_NE(second.world().id(), firstWorld);
    EXPECT_EQ(second.world().registry().LiveCount(), 0u) << "a new world starts empty";
    GameObject* object = second.Create("Second");
    EXPECT_EQ(object->instanceId(), 1u) << "creation order counts from the world's own start";
    EXPECT_EQ(object->handle().index, firstHandle.index) << "the same slot of another world";
    // The index is the same in both worlds, so only the world id in the handle keeps it from
    // finding the second world's object.
    EXPECT_EQ(ObjectRegistry::Resolve(firstHandle), nullptr) << "an old world's handle finds nothing in the new one";
}

TEST(Ref, TwoLiveWorldsKeepTheirObjectsApart) {
    TestWorld one;
    TestWorld two;
    // Each object is made through its own world, since with two alive GameObject::Create has no
    // argument to say which is meant.
    Ref<GameObject> a(one.world().CreateObject("A"));
    Ref<GameObject> b(two.world().CreateObject("B"));
    EXPECT_EQ(a.handle().index, b.handle().index);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(b->name(), "B");
    EXPECT_NE(a, Ref<GameObject>(b));
}

TEST(Ref, ConvertsBetweenBaseAndDerivedTypes) {
    TestWorld tw;
    Marker* m = tw.Create()->AddComponent<Marker>();
    Ref<Component> base = Ref<Marker>(m);
    EXPECT_EQ(base.get(), m);
    EXPECT_EQ(base.As<Marker>().get(), m);
    struct Other : Component {};
    // Converting to a type that the target is not gives a null Ref, not a wrongly typed pointer.
    EXPECT_FALSE(base.As<Other>());
}

TEST(Destroy, DestroyingAComponentLeavesTheObject) {
    TestWorld tw;
    GameObject* o = tw.Create();
    Marker* m = o->AddComponent<Marker>();
    Ref<Marker> ref(m);
    Destroy(m);
    EXPECT_EQ(o->GetComponent<Marker>(), m) << "still there until the end of the frame";
    tw.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(tw.world().objectCount(), 1u);
}

TEST(Destroy, DestroyAndCreateInsideUpdateAreSafe) {
    // Every Update destroys its neighbour and makes a new object; the pass must not trip over it.
    struct Churn : Component {
        // A weak reference, because the neighbour may already be gone; from the second frame on
        // get() returns null and only the creation is left.
        Ref<GameObject> victim;
        void Update() override {
            if (GameObject* v = victim.get()) DestroyImmediate(v);
            GameObject::Create("Spawned");
        }
    };
    TestWorld tw;
    std::vector<Churn*> churns;
    for (int i = 0; i < 6; ++i) churns.push_back(tw.Create("C" + std::to_string(i))->AddComponent<Churn>());
    // The ring closes with C5 pointing at C0. In creation order C0 destroys C1 before its turn, C2
    // destroys C3 and C4 destroys C5, so C0, C2 and C4 remain, along with the objects they spawn
    // during the pass.
    for (int i = 0; i < 6; ++i) churns[i]->victim = &churns[(i + 1) % 6]->gameObject();
    tw.Step(3);
    EXPECT_GT(tw.world().objectCount(), 0u);
}

TEST(Destroy, DelayedDestroyWaitsItsTime) {
    TestWorld tw;
    Ref<GameObject> ref(tw.Create());
    Destroy(ref.get(), 0.5f);
    tw.RunSeconds(0.4f);
    EXPECT_TRUE(ref);
    // 0.6 s in all, past the 0.5 s delay, with enough margin that frame rounding does not matter.
    tw.RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine::testing
