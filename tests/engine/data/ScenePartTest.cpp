// Scene parts: how an including object is laid over its part, references that resolve in the
// including file, and parts that cannot be used.
#include <gtest/gtest.h>

#include "engine/data/ScenePart.h"
#include "tests/engine/data/DataFixture.h"

namespace engine::testing {
namespace {

// "base" is the object from the part, "over" the object that includes it, and "merged" the
// expected result.
struct MergeCase {
    const char* what;
    const char* base;
    const char* over;
    const char* merged;
};

// The test framework finds this by the argument's type and prints the description. Without it, a
// failing case would be shown as the raw bytes of its pointers.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.what; }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

// Both sides are compared as parsed JSON, so spacing does not matter, but the order of components
// and children does.
TEST_P(MergeTest, LaysTheIncludingObjectOverThePart) {
    const MergeCase& c = GetParam();
    const Json merged = MergeObjectSpec(Json::parse(c.base), Json::parse(c.over));
    EXPECT_EQ(merged, Json::parse(c.merged)) << c.what << "\n  got: " << merged.dump();
}

// Entries pair up by type and by count: with n 1 and 2 under 10, 20 and 30, the first two are
// patched and the third is appended. Children pair up by name, again one for one. For the order, A
// B takes Z at the end, then M before B, then F before A, giving F A M B Z. A "before" or "remove"
// that works disappears from the result; one that finds no match stays in it, so that the reader
// can report it with the object's path.
INSTANTIATE_TEST_SUITE_P(
    Rules, MergeTest,
    ::testing::Values(
        MergeCase{"plain keys replace, others stay", R"({"name": "A", "position": [1, 2, 3], "active": true})",
                  R"({"name": "B", "active": false})", R"({"name": "B", "position": [1, 2, 3], "active": false})"},
        MergeCase{"a component entry patches the one of its type field by field",
                  R"({"components": [{"type": "Text", "text": "a", "size": 3}, {"type": "Image", "color": 1}]})",
                  R"({"components": [{"type": "Image", "color": 2}]})",
                  R"({"components": [{"type": "Text", "text": "a", "size": 3}, {"type": "Image", "color": 2}]})"},
        MergeCase{"the second entry of a type patches the second", R"({"components": [{"type": "D", "n": 1}, {"type": "D", "n": 2}]})",
                  R"({"components": [{"type": "D", "n": 10}, {"type": "D", "n": 20}, {"type": "D", "n": 30}]})",
                  R"({"components": [{"type": "D", "n": 10}, {"type": "D", "n": 20}, {"type": "D", "n": 30}]})"},
        MergeCase{"types named under \"component\" match by that name",
                  R"({"components": [{"component": "Spawn", "type": "Prop", "n": 1}]})",
                  R"({"components": [{"component": "Spawn", "n": 2}]})",
                  R"({"components": [{"component": "Spawn", "type": "Prop", "n": 2}]})"},
        MergeCase{"a child patches the child of its name, deep down",
                  R"({"children": [{"name": "Menu", "children": [{"name": "Title", "components": [{"type": "Text", "text": "x", "bold": true}]}]}]})",
                  R"({"children": [{"name": "Menu", "children": [{"name": "Title", "components": [{"type": "Text", "text": "y"}]}]}]})",
                  R"({"children": [{"name": "Menu", "children": [{"name": "Title", "components": [{"type": "Text", "text": "y", "bold": true}]}]}]})"},
        MergeCase{"a new child goes last, or before the sibling it names",
                  R"({"children": [{"name": "A"}, {"name": "B"}]})",
                  R"({"children": [{"name": "Z"}, {"name": "M", "before": "B"}, {"name": "F", "before": "A"}]})",
                  R"({"children": [{"name": "F"}, {"name": "A"}, {"name": "M"}, {"name": "B"}, {"name": "Z"}]})"},
        MergeCase{"a patched child can move", R"({"children": [{"name": "A"}, {"name": "B", "n": 1}]})",
                  R"({"children": [{"name": "B", "before": "A", "n": 2}]})", R"({"children": [{"name": "B", "n": 2}, {"name": "A"}]})"},
        MergeCase{"remove drops the child", R"({"children": [{"name": "A"}, {"name": "B"}]})",
                  R"({"children": [{"name": "A", "remove": true}]})", R"({"children": [{"name": "B"}]})"},
        MergeCase{"a second child of a name is a new one", R"({"children": [{"name": "A", "n": 1}]})",
                  R"({"children": [{"name": "A", "n": 2}, {"name": "A", "n": 3}]})",
                  R"({"children": [{"name": "A", "n": 2}, {"name": "A", "n": 3}]})"},
        MergeCase{"what finds nothing stays for the reader to report", R"({"children": [{"name": "A"}]})",
                  R"({"children": [{"name": "Q", "remove": true}, {"name": "R", "before": "Nope"}]})",
                  R"({"children": [{"name": "A"}, {"name": "Q", "remove": true}, {"name": "R", "before": "Nope"}]})"},
        MergeCase{"lists the part lacks are taken whole", R"({"name": "A"})", R"({"children": [{"name": "B"}], "components": []})",
                  R"({"name": "A", "children": [{"name": "B"}], "components": []})"}));

class ScenePartTest : public DataTest {};

// The scene includes "Big Hud", which itself includes "Hud", so two layers are merged before
// anything is built. References are resolved only afterwards, against the finished tree, which is
// how a part can name an object it does not contain.
TEST_F(ScenePartTest, APartsReferencesResolveInTheIncludingFile) {
    // The button calls a controller that only the scene has; the part names it by path.
    WriteFile("parts/Hud.json", R"({"object": {"name": "Hud", "components": [{"type": "Door", "frame": "Hud/Title",
        "onOpen": [{"target": "Controller", "component": "Door", "method": "Open"}]}],
        "children": [{"name": "Title", "components": [{"type": "Door", "label": "part"}]}, {"name": "Spare"}]}})");
    // This layer turns Title, Spare into Title, Extra, Spare. The scene then removes Spare, which
    // leaves the two children checked below. The space in the file name shows that part names need
    // not be single words.
    WriteFile("parts/Big Hud.json", R"({"object": {"include": "Hud", "children": [{"name": "Extra", "before": "Spare"}]}})");
    std::string errors;
    // The including object keeps the name "Hud", and the part's path "Hud/Title" depends on it,
    // since paths start at the name the root has after merging.
    auto roots = Build(R"([
      {"name": "Hud", "include": "Big Hud", "position": [0, 5, 0],
       "children": [{"name": "Title", "components": [{"type": "Door", "label": "scene"}]}, {"name": "Spare", "remove": true}]},
      {"name": "Controller", "components": [{"type": "Door"}]}
    ])", &errors);
    ASSERT_EQ(roots.size(), 2u) << errors;
    GameObject& hud = *roots[0];
    EXPECT_EQ(hud.transform().localPosition(), glm::vec3(0, 5, 0));
    // The count is asserted first because the following lines fetch both children by index.
    ASSERT_EQ(hud.transform().childCount(), 2u) << "Title and Extra; Spare removed";
    EXPECT_EQ(hud.transform().GetChild(0)->gameObject().name(), "Title");
    EXPECT_EQ(hud.transform().GetChild(1)->gameObject().name(), "Extra");
    // Both the part and the scene set this label. The outermost layer is applied last, so the
    // scene's value wins.
    EXPECT_EQ(hud.transform().GetChild(0)->gameObject().GetComponent<Door>()->label, "scene");

    Door& door = *hud.GetComponent<Door>();
    // The path was written in the innermost part, yet it must lead to the merged Title and not to
    // some separate copy of it.
    EXPECT_EQ(door.frame.get(), &hud.transform().GetChild(0)->gameObject());
    door.onOpen.Invoke();
    EXPECT_EQ(roots[1]->GetComponent<Door>()->opened, 1) << "the part's call reached the scene's controller";
}

// Up to two part files, an including object, and the error it must cause. Slots a case leaves out
// are null and write no file, so "{}" stands for no parts at all.
struct BadPartCase {
    const char* what;
    const char* parts[2][2];  // file under parts/ and its text
    const char* json;
    const char* message;
};

void PrintTo(const BadPartCase& c, std::ostream* os) { *os << c.what; }

class BadPartTest : public DataTest, public ::testing::WithParamInterface<BadPartCase> {};

// Even when the fault lies inside a part, the error must name the file that includes it, because
// that is where the object being built is declared.
TEST_P(BadPartTest, IsReportedAtTheIncludingObjectAndBuildsNothing) {
    const BadPartCase& c = GetParam();
    // Every part is written before building starts, as a part may include another one and both are
    // read during Build.
    for (const auto& [file, text] : c.parts)
        if (file) WriteFile(std::string("parts/") + file, text);
    std::string errors;
    EXPECT_TRUE(Build(c.json, &errors).empty()) << c.what;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n  got: " << errors;
    EXPECT_NE(errors.find("snippet.json"), std::string::npos) << "the including file is named";
}

// In the circular case A includes P, P includes Q and Q includes P again, so the second visit to P
// is reported instead of recursing forever. For "remove" and "before", merging leaves the
// unmatched key in place and the reader then reports it at "A/C", the path in the merged tree. The
// last case has its bad value in a part whose object has no name, so the error uses the including
// object's name, A.
INSTANTIATE_TEST_SUITE_P(
    Parts, BadPartTest,
    ::testing::Values(
        BadPartCase{"a missing part", {}, R"({"name": "A", "include": "Nope"})", "object 'A': field 'include': "},
        BadPartCase{"a part that is not an object", {{"P.json", R"({"object": [1]})"}}, R"({"name": "A", "include": "P"})",
                    "a part file holds one \"object\""},
        BadPartCase{"malformed part", {{"P.json", R"({"object": )"}}, R"({"name": "A", "include": "P"})", "malformed JSON"},
        BadPartCase{"a path out of the folder", {}, R"({"name": "A", "include": "../scenes/Main"})", "may not contain '.' or '..'"},
        BadPartCase{"an include that is not a name", {}, R"({"name": "A", "include": 3})", "expected the name of a part, got an integer"},
        BadPartCase{"parts that include each other",
                    {{"P.json", R"({"object": {"include": "Q"}})"}, {"Q.json", R"({"object": {"include": "P"}})"}},
                    R"({"name": "A", "include": "P"})", "part 'P' includes itself"},
        BadPartCase{"a remove that finds nothing", {{"P.json", R"({"object": {"children": [{"name": "B"}]}})"}},
                    R"({"name": "A", "include": "P", "children": [{"name": "C", "remove": true}]})",
                    "object 'A/C': field 'remove': nothing of this name to remove"},
        BadPartCase{"a before that finds nothing", {{"P.json", R"({"object": {"children": [{"name": "B"}]}})"}},
                    R"({"name": "A", "include": "P", "children": [{"name": "C", "before": "D"}]})",
                    "object 'A/C': field 'before': no sibling named \"D\""},
        BadPartCase{"bad data inside a part", {{"P.json", R"({"object": {"components": [{"type": "Door", "speed": "x"}]}})"}},
                    R"({"name": "A", "include": "P"})", "object 'A': field 'Door.speed'"}));

}  // namespace
}  // namespace engine::testing
