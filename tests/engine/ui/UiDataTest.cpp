// UI in data: scenes that hold canvases, images, labels and buttons, a button's click bound to a
// method by name, and fill amounts that stay in 0..1 however they are set.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/data/Data.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Builds UI objects from JSON and checks that fields, references and method bindings work as they
// do when set from code. This component is the receiver for a button's click: its method is
// reflected under a name, the button's data gives that name, and a tap ends up in the points. The
// fill amount is then driven through data, the setter, a call by name and a raw field write, each
// of which has to keep it between 0 and 1. The last test copies a tree and checks that values
// survive and that inner references point into the copy.
struct Score : Component {
    int points = 0;
    void AddPoints(int n) { points += n; }
    static void Reflect(TypeBuilder<Score>& t) { t.Method("AddPoints", &Score::AddPoints); }
};

class UiDataTest : public UiTest {
protected:
    // The types must be registered before any JSON is read, because data names components by their
    // registered names.
    UiDataTest() {
        RegisterUiTypes();
        RegisterComponent<Score>("Score");
    }
    // Returns the root objects, or none if the text doesn't parse. After a parse failure the
    // errors are the parser's; otherwise they are replaced by what the reader reports, so a test
    // can print them either way.
    std::vector<GameObject*> Build(const std::string& json, std::string& errors) {
        auto parsed = ParseJson(json, "ui.json", errors);
        if (!parsed) return {};
        ObjectReader reader(tw.world(), "ui.json");
        // The objects go into the active scene of the fixture's world, so they are stepped and hit
        // by taps like those made in code.
        auto roots = reader.Build(*parsed, tw.world().scenes().activeScene());
        errors = reader.ErrorText();
        return roots;
    }
};

// The click names "Game", which comes after the canvas in the data, so the reference must not
// depend on the target having been read first.
TEST_F(UiDataTest, SceneWithAButtonWhoseClickCallsAMethodByName) {
    std::string errors;
    auto roots = Build(R"([
      {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2, "scaleMode": "MatchWidth"}],
       "children": [
         {"name": "Play", "components": [
            {"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 100], "sizeDelta": [-200, 160]},
            {"type": "Image", "color": [0.2, 0.6, 1, 1], "sprite": "rounded", "fillMethod": "Radial360",
             "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 0.5},
            {"type": "Button", "transition": "ColorTint",
             "onClick": [{"target": "Game", "component": "Score", "method": "AddPoints", "arg": 5}]}],
          "children": [{"name": "Label", "components": [
            {"type": "RectNode"}, {"type": "Text", "text": "PLAY", "alignment": "LowerRight", "fontSize": 64}]}]},
         {"name": "Dim", "components": [{"type": "CanvasGroup", "alpha": 0.25, "interactable": false}]}]},
      {"name": "Game", "components": [{"type": "Score"}]}
    ])", errors);
    // An assert, since the checks below index both roots.
    ASSERT_EQ(roots.size(), 2u) << errors;

    EXPECT_EQ(roots[0]->GetComponent<Canvas>()->scaleMode, CanvasScaleMode::MatchWidth);
    GameObject* play = &roots[0]->transform().GetChild(0)->gameObject();
    // The anchors span the bottom edge: 1080 - 200 = 880 units around 540 give 100 to 980 across.
    // The pivot is on the lower edge at y = 100, so 160 units of height reach 260.
    const UiRect rect = play->GetComponent<RectNode>()->rect();
    EXPECT_EQ(rect.min, glm::vec2(100, 100));
    EXPECT_EQ(rect.max, glm::vec2(980, 260));
    const Image& image = *play->GetComponent<Image>();
    EXPECT_EQ(image.sprite, "rounded");
    EXPECT_EQ(image.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image.fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(image.fillClockwise);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
    const Text& label = *play->transform().GetChild(0)->gameObject().GetComponent<Text>();
    EXPECT_EQ(label.alignment, TextAlignment::LowerRight);
    EXPECT_FALSE(label.raycastTarget) << "a label from data keeps the default of labels";
    const CanvasGroup& dim = *roots[0]->transform().GetChild(1)->gameObject().GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(dim.alpha, 0.25f);
    EXPECT_FALSE(dim.interactable);

    // The label lies over the button but is no raycast target, so the tap reaches "Play". The
    // locked group on "Dim" is a sibling and has no effect on it.
    Tap(CenterOf(play));
    EXPECT_EQ(roots[1]->GetComponent<Score>()->points, 5);
    std::string error;
    // Calls the button's Click by name, without a pointer; the bound method adds another 5, which
    // makes 10.
    EXPECT_TRUE(InvokeMethod(*play->GetComponent<Button>(), "Click", {}, &error)) << error;
    EXPECT_EQ(roots[1]->GetComponent<Score>()->points, 10) << "automation clicks through the same event";
}

TEST_F(UiDataTest, FillAmountAndGroupAlphaFromDataAreClamped) {
    // The number 1e39 is beyond the largest float, about 3.4e38, so it can't be stored as it is
    // and must still end up as 1.
    const std::pair<const char*, float> cases[] = {{"-1", 0.0f}, {"2", 1.0f}, {"1e39", 1.0f}, {"0.25", 0.25f}, {"0", 0.0f}};
    for (const auto& [text, expected] : cases) {
        std::string errors;
        auto roots = Build(std::string(R"({"name": "Bar", "components": [{"type": "Image", "fillAmount": )") + text +
                               R"(}, {"type": "CanvasGroup", "alpha": )" + text + "}]}",
                           errors);
        ASSERT_EQ(roots.size(), 1u) << errors;
        EXPECT_FLOAT_EQ(roots[0]->GetComponent<Image>()->fillAmount(), expected) << text;
        EXPECT_FLOAT_EQ(roots[0]->GetComponent<CanvasGroup>()->alpha, expected) << text;
    }
    std::string errors;
    // A value of the wrong type is an error, not something to clamp: no roots come back, and the
    // message names the component and the field.
    EXPECT_TRUE(Build(R"({"name": "Bar", "components": [{"type": "Image", "fillAmount": "full"}]})", errors).empty());
    EXPECT_NE(errors.find("field 'Image.fillAmount': expected a number"), std::string::npos) << errors;
}

TEST_F(UiDataTest, FillAmountIsClampedByEveryWayOfSettingIt) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own rule, since every ordered comparison with it is false and a plain clamp
    // would let it through. Here it becomes 0.
    const std::pair<float, float> cases[] = {{std::nanf(""), 0.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f},
                                             {-inf, 0.0f},          {inf, 1.0f},   {0.75f, 0.75f}};
    GameObject* o = tw.Create("Bar");
    Image& image = *o->AddComponent<Image>();
    const FieldInfo* field = TypeRegistry::Instance().Find("Image")->FindField("fillAmount");
    ASSERT_NE(field, nullptr);
    for (const auto& [value, expected] : cases) {
        // Reset before each way of setting. No case expects 0.5, so a write that is silently
        // ignored fails instead of passing on the value left by the previous one.
        image.SetFillAmount(0.5f);
        image.SetFillAmount(value);
        EXPECT_FLOAT_EQ(image.fillAmount(), expected) << "setter, " << value;

        image.SetFillAmount(0.5f);
        ASSERT_TRUE(InvokeMethod(image, "SetFillAmount", value));
        EXPECT_FLOAT_EQ(image.fillAmount(), expected) << "method call, " << value;

        image.SetFillAmount(0.5f);
        ReadContext ctx("script");
        // Writes through the registered field rather than the setter, so the clamp has to be part
        // of the field's own read function.
        ASSERT_TRUE(field->read(field->access(&image), Json(value), ctx));  // how scripts write fields
        EXPECT_FLOAT_EQ(image.fillAmount(), expected) << "field write, " << value;
    }
}

TEST_F(UiDataTest, CopiesKeepTheUiFields) {
    GameObject* canvas = MakeCanvas();
    GameObject* bar = Node(canvas, "Bar", {{10, 20}, {300, 40}});
    bar->AddComponent<Image>()->SetFillAmount(0.3f);
    auto* button = bar->AddComponent<Button>();
    button->pressedScale = 0.8f;
    // Points at an image inside the tree being copied. That is the case where the copy must be
    // redirected, or the copied button would tint the original's image.
    button->targetGraphic = bar->GetComponent<Image>();
    GameObject* copy = Instantiate(*canvas);
    ASSERT_NE(copy, nullptr);
    GameObject* barCopy = &copy->transform().GetChild(0)->gameObject();
    EXPECT_FLOAT_EQ(barCopy->GetComponent<Image>()->fillAmount(), 0.3f);
    EXPECT_EQ(barCopy->GetComponent<RectNode>()->anchoredPosition, glm::vec2(10, 20));
    EXPECT_FLOAT_EQ(barCopy->GetComponent<Button>()->pressedScale, 0.8f);
    EXPECT_EQ(barCopy->GetComponent<Button>()->targetGraphic.get(), barCopy->GetComponent<Image>())
        << "a reference inside the copied tree points into the copy";
}

}  // namespace
}  // namespace engine::testing
