// Physics components in data files: every field reads, loaded objects simulate, bad values are
// reported, and copies keep their settings.
#include <gtest/gtest.h>

#include "engine/data/Data.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Loads physics components from JSON text into the fixture's world and checks their fields, their
// behaviour once stepped and the errors for bad values. Tests go through Build, which parses the
// text and then has an ObjectReader create the objects in the active scene, handing back the roots
// and any error text. The type registration in the constructor comes before that, so the component
// names in the data can be resolved. The last test skips JSON and copies a live object instead.
class PhysicsDataTest : public PhysicsTest {
protected:
    PhysicsDataTest() { RegisterPhysicsTypes(); }

    std::vector<GameObject*> Build(const std::string& json, std::string& errors) {
        auto parsed = ParseJson(json, "level.json", errors);
        // On a parse failure the caller gets no roots and the parser's message. Otherwise the
        // reader's text replaces whatever was in errors.
        if (!parsed) return {};
        ObjectReader reader(tw.world(), "level.json");
        auto roots = reader.Build(*parsed, tw.world().scenes().activeScene());
        errors = reader.ErrorText();
        return roots;
    }
};

TEST_F(PhysicsDataTest, ReadsEveryFieldAndTheLoadedObjectsSimulate) {
    std::string errors;
    auto roots = Build(R"([
      {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]}]},
      {"name": "Player", "components": [{"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
                                         "isKinematic": true, "constraints": "FreezeRotation"}],
       "children": [{"name": "Feet", "components": [{"type": "SphereCollider", "radius": 0.25}]},
                    {"name": "Torso", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.5,
                                                      "direction": 2, "enabled": false}]}]},
      {"name": "Crate", "position": [0, 10, 0], "components": [{"type": "Rigidbody", "constraints": 116}]}
    ])", errors);
    // An assertion, because the code below indexes roots 0 to 2; the error text is printed if the
    // load failed.
    ASSERT_EQ(roots.size(), 3u) << errors;

    const auto* box = roots[0]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size(), glm::vec3(2, 3, 4));

    Rigidbody* rb = roots[1]->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 3);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.2f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);

    const auto* sphere = roots[1]->transform().Find("Feet")->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.25f);
    // The collider sits on a child object, so it has to find its body by looking up the hierarchy.
    EXPECT_EQ(sphere->attachedRigidbody(), rb) << "the body on the parent was set up after the child";
    const auto* capsule = roots[1]->transform().Find("Torso")->gameObject().GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_FALSE(capsule->enabled());

    Rigidbody* crate = roots[2]->GetComponent<Rigidbody>();
    // The data gives this value as the number 116, while the player's is given by name, so both
    // ways of writing the flags are covered.
    EXPECT_EQ(crate->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);

    tw.Step();
    // The gate's box spans y -0.5 to 2.5 around the origin, where the feet have their 0.25 sphere.
    // The torso is in the gate as well but is disabled, so it must not add a second pair.
    EXPECT_EQ(physics().triggerPairCount(), 1u) << "the player's feet stand in the gate";
    tw.Step(10);
    // The crate keeps the default gravity and has nothing under it, so only the frozen axis holds
    // it up.
    EXPECT_EQ(roots[2]->transform().position().y, 10.0f) << "a crate frozen vertically does not fall";
}

TEST_F(PhysicsDataTest, BadValuesAreReportedWithTheirField) {
    struct Bad {
        const char* json;
        const char* message;
    };
    // The four cases cover an unknown enum name, an array that is too short, text where a number
    // belongs and a number where a boolean belongs.
    const Bad cases[] = {
        {R"({"name": "A", "components": [{"type": "Rigidbody", "constraints": "Sideways"}]})",
         "'Sideways' is not a value of RigidbodyConstraints"},
        {R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, 2]}]})", "field 'BoxCollider.size'"},
        {R"({"name": "A", "components": [{"type": "CapsuleCollider", "direction": "x"}]})",
         "field 'CapsuleCollider.direction'"},
        {R"({"name": "A", "components": [{"type": "SphereCollider", "isTrigger": 1}]})", "field 'SphereCollider.isTrigger'"},
    };
    for (const Bad& c : cases) {
        std::string errors;
        // One bad field rejects the load: no root object comes back, not even one with the field
        // left at its default.
        EXPECT_TRUE(Build(c.json, errors).empty()) << c.json;
        // Searches for a part of the text, so the message may carry more around it, such as the
        // file name.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.json << "\n  got: " << errors;
    }
}

TEST_F(PhysicsDataTest, CopiesKeepTheirSettingsAndJoinThePhysics) {
    // The size of 2 along z differs from the other axes, so a copy that fell back to a default
    // size would be noticed.
    GameObject* gate = Box("Gate", {0, 0, 5}, {1, 1, 2}, true);
    GameObject* copy = Instantiate(*gate, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
    const auto* box = copy->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), glm::vec3(1, 1, 2));

    // The original is nearer to the ray's start, with its front face at z 4, and would be hit
    // first if it stayed active.
    gate->SetActive(false);
    RaycastHit hit;
    // The final argument lets the ray hit triggers, which the copy must still be. No step has run
    // since it was made, so it has to be visible to queries straight away.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kEverything, hit, true));
    EXPECT_EQ(&hit.collider->gameObject(), copy);
    // The copy is centred at z 10 with a half depth of 1, so its front face is at 9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
