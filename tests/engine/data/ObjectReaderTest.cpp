// Object trees from JSON: every field kind, references, templates, and bad data with its message.
#include <gtest/gtest.h>

#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

class ObjectReaderTest : public DataTest {};

// Each root refers to the other or to its own parts, and Gate names "#back" before Back has been
// read. The test passes only if references are looked up once the whole list is built, so one
// lookup while reading Gate would find nothing.
TEST_F(ObjectReaderTest, ReadsEveryKindOfField) {
    std::string errors;
    auto roots = Build(R"([
      {"name": "Gate", "id": "gate", "tag": "Player", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": 2,
       "components": [{"type": "Door", "speed": 4.5, "count": 3, "open": true, "label": "front",
                       "offset": [0, 1, 0], "turn": [0, 180, 0], "kind": "Bad", "frame": "Gate/Frame",
                       "partner": "#back", "hinges": ["Gate/Frame", "#gate"],
                       "entries": [{"index": 1, "value": 0.5, "kind": 1, "item": "#back"}],
                       "onOpen": [{"target": "#back", "component": "Door", "method": "SetSpeed", "arg": 7}]}],
       "children": [{"name": "Frame"}]},
      {"name": "Back", "id": "back", "active": false, "components": [{"type": "Door", "enabled": false}]}
    ])", &errors);
    ASSERT_EQ(roots.size(), 2u) << errors;
    GameObject& gate = *roots[0];
    GameObject& back = *roots[1];
    EXPECT_EQ(gate.tag(), "Player");
    // The data names the layer, and the object keeps its number, so "Ground" comes back as 8.
    EXPECT_EQ(gate.layer(), 8);
    EXPECT_EQ(gate.transform().localPosition(), glm::vec3(1, 2, 3));
    // A single number for "scale" fills all three axes, so 2 becomes (2, 2, 2). "position" has no
    // such short form in the cases below, where two numbers are refused.
    EXPECT_EQ(gate.transform().localScale(), glm::vec3(2));
    // The angle is compared with a tolerance of a thousandth of a degree, where position and scale
    // must match exactly.
    EXPECT_NEAR(gate.transform().localEulerAngles().y, 90.0f, 1e-3f);
    const Door* door = gate.GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->speed, 4.5f);
    EXPECT_EQ(door->count, 3);
    EXPECT_TRUE(door->open);
    EXPECT_EQ(door->label, "front");
    // An enum can be written by name, as here with "Bad", or by number, as in the entry below,
    // where 1 must give the same value.
    EXPECT_EQ(door->kind, Kind::Bad);
    // A path starts with the name of a root, so "Gate/Frame" reaches the child even though the
    // reference is written on Gate itself.
    EXPECT_EQ(door->frame.get(), &gate.transform().GetChild(0)->gameObject());
    // The field's type decides what "#back" yields. A component reference takes the Door on that
    // object, while the entry's item further down uses the same text and gets the object itself.
    EXPECT_EQ(door->partner.get(), back.GetComponent<Door>());
    ASSERT_EQ(door->hinges.size(), 2u);
    // The list mixes both spellings, a path first and an id second. The id is Gate's own, so an
    // object may refer to itself.
    EXPECT_EQ(door->hinges[1].get(), &gate);
    ASSERT_EQ(door->entries.size(), 1u);
    EXPECT_EQ(door->entries[0].kind, Kind::Bad);
    EXPECT_EQ(door->entries[0].item.get(), &back);
    // Back is inactive and its door disabled, yet both were valid targets for the references
    // above. Neither flag keeps an object from being built or found.
    EXPECT_FALSE(back.activeSelf());
    EXPECT_FALSE(back.GetComponent<Door>()->enabled());

    // The event runs through the resolved target, so this also shows that "component" and "method"
    // were matched by name. The call reaches Back's door although Back is inactive and the door is
    // disabled.
    door->onOpen.Invoke();
    EXPECT_FLOAT_EQ(back.GetComponent<Door>()->lastSpeed, 7.0f) << "an int argument is accepted for a float method";
}

// One piece of bad data with the error it must cause. The text in "what" is printed on failure and
// also becomes the test's name, so it has to stay distinct from the others after punctuation is
// replaced.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // must appear in the error text
};

class BadDataTest : public DataTest, public ::testing::WithParamInterface<BadCase> {};

// The checks are expectations rather than assertions, so one run shows whether the roots, the
// message, the file name or the clean-up went wrong.
TEST_P(BadDataTest, IsReportedWithFileObjectAndFieldAndBuildsNothing) {
    const BadCase& c = GetParam();
    // The count is taken before building and compared with itself afterwards, so the test does not
    // depend on how many objects the fixture has already put in the world.
    const std::size_t before = tw.world().objectCount();
    std::string errors;
    auto roots = Build(c.json, &errors);
    EXPECT_TRUE(roots.empty()) << c.what;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n  got: " << errors;
    EXPECT_NE(errors.find("snippet.json"), std::string::npos) << "the file is named";
    EXPECT_EQ(tw.world().objectCount(), before) << "what was made is taken away again";
}

// Lines and columns count from one and point to where parsing stopped. In the first case the comma
// is character 14 and the bracket after it 15; in the second, the last digit of 1e400 is character
// 43 of its line. Changing the spacing inside those texts therefore changes the expected numbers.
// The messages are fragments, so a case can leave out the object or file part. Input may be a list
// of objects or a single object.
INSTANTIATE_TEST_SUITE_P(
    Snippets, BadDataTest,
    ::testing::Values(
        BadCase{"malformed JSON", R"([{"name": "A",]])", "malformed JSON at line 1, column 15 (object 'A'): syntax error"},
        BadCase{"number beyond a double, found by line, object and field", R"([{"name": "A", "children": [
  {"name": "Main Camera", "components": [{"type": "Door", "speed": 1},
    {"type": "Camera", "fieldOfView": 1e400}]}]}])",
                "malformed JSON at line 3, column 43 (object 'A/Main Camera': field 'Camera.fieldOfView'): "
                "number overflow parsing '1e400'"},
        BadCase{"bad value in a list", "[{\"name\": \"A\",\n \"position\": [1, 2, tru]}]",
                "malformed JSON at line 2, column 24 (object 'A': field 'position[2]')"},
        BadCase{"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})",
                "object 'A': field 'components[0]': unknown component type 'Nope'"},
        BadCase{"unknown field", R"({"name": "A", "components": [{"type": "Door", "sped": 1}]})",
                "object 'A': field 'Door.sped': unknown field of Door"},
        BadCase{"wrong type", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Door", "speed": "fast"}]}]})",
                "object 'A/B': field 'Door.speed': expected a number, got a string"},
        BadCase{"fraction for an integer", R"({"name": "A", "components": [{"type": "Door", "count": 2.5}]})",
                "field 'Door.count': expected an integer"},
        BadCase{"vector of the wrong size", R"({"name": "A", "position": [1, 2]})", "field 'position': expected an array of 3"},
        BadCase{"dangling path", R"({"name": "A", "components": [{"type": "Door", "frame": "A/Missing"}]})",
                "field 'Door.frame': reference 'A/Missing' finds no object"},
        BadCase{"dangling id in an array", R"({"name": "A", "components": [{"type": "Door", "hinges": ["#x"]}]})",
                "field 'Door.hinges[0]': reference '#x' finds no object"},
        BadCase{"component reference to an object without it",
                R"([{"name": "A", "components": [{"type": "Door", "partner": "B"}]}, {"name": "B"}])",
                "object 'B' has no component of the field's type"},
        BadCase{"unknown enum name", R"({"name": "A", "components": [{"type": "Door", "kind": "Evil"}]})",
                "'Evil' is not a value of Kind (Good, Bad)"},
        BadCase{"unknown struct field",
                R"({"name": "A", "components": [{"type": "Door", "entries": [{"idx": 1}]}]})",
                "field 'Door.entries[0].idx': unknown field of Entry"},
        BadCase{"duplicate id", R"([{"name": "A", "id": "x"}, {"name": "B", "id": "x"}])", "id 'x' is used twice"},
        BadCase{"unknown tag", R"({"name": "A", "tag": "Villain"})", "unknown tag 'Villain'"},
        BadCase{"unknown layer", R"({"name": "A", "layer": "Sky"})", "unknown layer \"Sky\""},
        BadCase{"unknown object key", R"({"name": "A", "colour": "red"})", "field 'colour': unknown object key"},
        BadCase{"template that is not a path", R"({"name": "A", "template": 7})", "field 'template': expected a resource path"},
        BadCase{"event method that does not exist",
                R"({"name": "A", "components": [{"type": "Door", "onOpen": [{"target": "A", "component": "Door", "method": "Slam"}]}]})",
                "Door has no method 'Slam'"},
        BadCase{"event argument of the wrong kind",
                R"({"name": "A", "components": [{"type": "Door", "onOpen": [{"target": "A", "component": "Door", "method": "SetSpeed", "arg": "x"}]}]})",
                "the argument does not fit Door.SetSpeed"},
        BadCase{"not an object", R"([3])", "an object must be a JSON object, got an integer"}),
    [](const auto& testInfo) {
        // The test framework accepts only letters, digits and underscores here, so "wrong type"
        // becomes "wrong_type". Two descriptions that differ only in punctuation would give the
        // same name, and the framework refuses duplicates.
        std::string name = testInfo.param.what;
        // The character is converted to unsigned first because std::isalnum is undefined for
        // negative values, which a plain char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Z comes after A in the list, so it does not exist yet when A's component is read. The probe
// stores what it sees during Awake, so a reference filled in later could not hide a wrong order:
// the text would stay "null".
TEST_F(ObjectReaderTest, AwakeSeesResolvedReferences) {
    struct Probe : Component {
        Ref<GameObject> target;
        std::string seen;
        void Awake() override { seen = target ? target->name() : "null"; }
        static void Reflect(TypeBuilder<Probe>& t) { t.Field("target", &Probe::target); }
    };
    // The type must be registered before building, since the reader finds components by the name
    // in "type".
    RegisterComponent<Probe>("Probe");
    auto roots = Build(R"([{"name": "A", "components": [{"type": "Probe", "target": "Z"}]}, {"name": "Z"}])");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->seen, "Z");
}

// Unlike the bad data above, a template that cannot be loaded does not discard the tree. The
// problem goes to the log, so the capture has to exist before Build runs.
TEST_F(ObjectReaderTest, AMissingTemplateIsAWarningAndTheRestOfTheFileLoads) {
    LogCapture log;
    std::string errors;
    auto roots = Build(R"([{"name": "Track", "children": [
                             {"name": "Tree", "template": "Props/Nothing", "position": [2, 0, 5]},
                             {"name": "Gate", "components": [{"type": "Door", "speed": 3}]}]}])", &errors);
    ASSERT_EQ(roots.size(), 1u) << errors;
    // Both children must be there before the first is fetched by index. The placeholder keeps its
    // position in the order, ahead of Gate.
    ASSERT_EQ(roots[0]->transform().childCount(), 2u);
    const GameObject& stand = roots[0]->transform().GetChild(0)->gameObject();
    EXPECT_EQ(stand.name(), "Tree") << "something stands where the template was meant to";
    EXPECT_EQ(stand.transform().localPosition(), glm::vec3(2, 0, 5));
    EXPECT_TRUE(log.Contains("object 'Track/Tree': field 'template': template 'Props/Nothing' could not be loaded"))
        << log.Joined();
}

TEST_F(ObjectReaderTest, TemplateCopiesArePatchedByTheirEntry) {
    WriteFile("resources/Props/Gate.json", R"({"object": {"name": "Gate", "components": [{"type": "Door", "speed": 1, "label": "t"}],
                                               "children": [{"name": "Post"}]}})");
    std::string errors;
    auto roots = Build(R"({"name": "Placed", "template": "Props/Gate", "position": [0, 0, 9],
                           "components": [{"type": "Door", "speed": 5}], "children": [{"name": "Extra"}]})", &errors);
    ASSERT_EQ(roots.size(), 1u) << errors;
    // The template's door has speed 1 and label "t", and the entry gives only speed 5. Matching by
    // type changes the existing door, leaving speed 5 and label "t" on one component.
    const Door* door = roots[0]->GetComponent<Door>();
    EXPECT_EQ(roots[0]->name(), "Placed");
    EXPECT_EQ(roots[0]->GetComponents<Door>().size(), 1u) << "patched, not added";
    EXPECT_FLOAT_EQ(door->speed, 5.0f);
    EXPECT_EQ(door->label, "t") << "fields the entry leaves out keep the template's value";
    // Children are added to the template's own, so Post and Extra make two.
    EXPECT_EQ(roots[0]->transform().childCount(), 2u);
    EXPECT_TRUE(roots[0]->activeInHierarchy());
}

// Two entries of one type on one object: the second used to re-read the first component's lists
// while references into them were still waiting to be resolved (found by fuzzing).
TEST_F(ObjectReaderTest, TwoEntriesOfOneTypeMakeTwoComponents) {
    std::string errors;
    // The lists differ in length, two entries against three, so reading both into one component
    // would show up in the counts. Ids and paths are mixed to send both kinds of reference through
    // the delayed lookup.
    auto roots = Build(R"([{"name": "Gate", "components": [
                              {"type": "Door", "entries": [{"item": "#back"}, {"item": "Back"}], "hinges": ["#back"]},
                              {"type": "Door", "entries": [{"item": "#back"}, {"item": "#back"}, {"item": "Back"}]}]},
                           {"name": "Back", "id": "back"}])",
                       &errors);
    ASSERT_EQ(roots.size(), 2u) << errors;
    const auto doors = roots[0]->GetComponents<Door>();
    ASSERT_EQ(doors.size(), 2u);
    // The sizes are checked before the loop, which would otherwise pass without comparing anything
    // if the lists were empty.
    ASSERT_EQ(doors[0]->entries.size(), 2u);
    ASSERT_EQ(doors[1]->entries.size(), 3u);
    for (const Door* door : doors)
        for (const Entry& e : door->entries) EXPECT_EQ(e.item.get(), roots[1]);
    ASSERT_EQ(doors[0]->hinges.size(), 1u);
    EXPECT_EQ(doors[0]->hinges[0].get(), roots[1]);
}

}  // namespace
}  // namespace engine::testing
