// An animation controller defined in data: the fields load, the controller plays, a copy plays
// the same table, and bad values are reported with their place.
#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectReader.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Turns JSON text into objects in a fresh test world and checks the Animator that results. The
// fixture registers the animation types once, and its Build helper parses the text, lets an
// ObjectReader create the objects in the active scene and hands back the first root. The tests
// then read the loaded fields, step the world to see the controller move through its states, copy
// the object, or look into the reader's error text.
const char* kMother = R"({
  "name": "Mother",
  "components": [{
    "type": "Animator",
    "speed": 2,
    "applyRootMotion": true,
    "defaultState": "Run",
    "parameters": [{"name": "Fall", "kind": "Trigger"}, {"name": "Speed", "kind": "Float", "defaultValue": 1.5}],
    "states": [{"name": "Run", "length": 0.8}, {"name": "Fall", "length": 1.0, "loop": false}, {"name": "Crawl"}],
    "transitions": [
      {"from": "Run", "to": "Fall", "conditions": [{"parameter": "Fall", "mode": "If"}]},
      {"from": "Fall", "to": "Crawl", "exitTime": 1}
    ]
  }]
})";

class AnimatorData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAnimTypes(); }

    // Gives null when no root was built, and fills `errors` on success too, so a failed assertion
    // can print it. The text comes from memory: "mother.json" is just the name that error messages
    // carry.
    GameObject* Build(const std::string& text, std::string* errors = nullptr) {
        ObjectReader reader(tw.world(), "mother.json");
        auto roots = reader.Build(Json::parse(text), tw.world().scenes().activeScene());
        if (errors) *errors = reader.ErrorText();
        return roots.empty() ? nullptr : roots.front();
    }

    TestWorld tw;
};

TEST_F(AnimatorData, AControllerFromDataLoadsAndPlays) {
    std::string errors;
    GameObject* mother = Build(kMother, &errors);
    ASSERT_NE(mother, nullptr) << errors;
    Animator* a = mother->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_TRUE(a->applyRootMotion);
    ASSERT_EQ(a->states.size(), 3u);
    EXPECT_FALSE(a->states[1].loop);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);

    tw.Step();
    EXPECT_EQ(a->currentState(), "Run");
    a->SetTrigger("Fall");
    tw.Step();
    EXPECT_EQ(a->currentState(), "Fall");
    // At 60 frames a second 30 frames are 0.5 s, doubled by the speed to the full 1.0 s of Fall,
    // which meets its exit time of 1.
    tw.Step(30);  // 1 s at speed 2
    EXPECT_EQ(a->currentState(), "Crawl");
}

TEST_F(AnimatorData, ACopyPlaysTheSameTableFromItsDefaultState) {
    GameObject* mother = Build(kMother);
    ASSERT_NE(mother, nullptr);
    tw.Step();
    // Moves the original away from its default state, so a copy that took over the playing state
    // would show Fall rather than Run.
    mother->GetComponent<Animator>()->Play("Fall");
    GameObject* copy = Instantiate(*mother);
    Animator* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transitions.size(), 2u);
    tw.Step();
    EXPECT_EQ(a->currentState(), "Run") << "a copy starts afresh, not in the original's state";
}

TEST_F(AnimatorData, AnUnknownConditionModeIsReportedWithItsField) {
    std::string errors;
    GameObject* o = Build(R"({"name": "Baby", "components": [{"type": "Animator",
        "transitions": [{"to": "Cry", "conditions": [{"parameter": "Hungry", "mode": "IfMaybe"}]}]}]})",
                          &errors);
    // One bad value costs the whole object: nothing is returned, and the error text must name the
    // source, the object, the field's path and the value.
    EXPECT_EQ(o, nullptr);
    EXPECT_NE(errors.find("mother.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Baby"), std::string::npos) << errors;
    EXPECT_NE(errors.find("conditions[0].mode"), std::string::npos) << errors;
    EXPECT_NE(errors.find("IfMaybe"), std::string::npos) << errors;
}

}  // namespace
}  // namespace engine::testing
