// Rect layout: anchors, pivots and stretching, the scale of parents, the canvas fit on portrait
// and landscape screens, and the draw-order walk with canvas groups.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Checks where rectangles land, first on the canvas and then on the screen, and which graphics the
// canvas walk visits. Canvas units have their origin at the bottom left with y going up, while
// screen pixels start at the top left with y going down, so the tests that cross between the two
// expect a flipped y. Nodes are built under a canvas and their rectangles are then read back and
// compared through this helper, within a thousandth of a unit. Rectangles are read again after a
// scale changes, so they must follow the current transforms. The last test uses the walk itself to
// check draw order and the combined effect of nested groups.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

struct PlacementCase {
    const char* what;
    Placement placement;
    glm::vec2 min, max;  // canvas units on the 1080 × 1920 canvas
};

class LayoutTest : public UiTest {};

// The size is the anchor span of the parent plus the size delta, and the pivot sits at the anchor
// point plus the offset. For the inset, 1080 - 40 = 1040 units centred on 540 give 20 to 1060. For
// the top-right corner, the pivot lands at 1080 - 10 = 1070, so 100 units reach back to 970.
TEST_F(LayoutTest, AnchorsPivotAndStretchPlaceTheRect) {
    const PlacementCase cases[] = {
        {"pinned at the centre", {{0, 0}, {100, 100}}, {490, 910}, {590, 1010}},
        {"offset from the bottom-left corner", {{10, 20}, {100, 50}, {0, 0}, {0, 0}, {0, 0}}, {10, 20}, {110, 70}},
        {"top-right corner by its own top-right", {{-10, -10}, {100, 100}, {1, 1}, {1, 1}, {1, 1}}, {970, 1810}, {1070, 1910}},
        {"stretched over the parent", {{0, 0}, {0, 0}, {0, 0}, {1, 1}}, {0, 0}, {1080, 1920}},
        {"stretched with a 20 unit inset", {{0, 0}, {-40, -40}, {0, 0}, {1, 1}}, {20, 20}, {1060, 1900}},
        {"top bar stretched across", {{0, 0}, {0, 200}, {0, 1}, {1, 1}, {0.5f, 1}}, {0, 1720}, {1080, 1920}},
        {"stretched, shrunk from the side away from its pivot", {{0, 0}, {-100, 0}, {0, 0}, {1, 1}, {0, 0.5f}}, {0, 0},
         {980, 1920}},
    };
    GameObject* canvas = MakeCanvas();
    for (const PlacementCase& c : cases) {
        GameObject* o = Node(canvas, c.what, c.placement);
        ExpectRect(o->GetComponent<RectNode>()->rect(), c.min, c.max, c.what);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentRectAndFollowItsScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Node(canvas, "Panel", {{0, 0}, {400, 400}});
    GameObject* corner = Node(panel, "Corner", {{0, 0}, {100, 100}, {1, 1}, {1, 1}, {1, 1}});
    GameObject* fill = tw.Create("Fill");  // no RectNode: fills its parent
    fill->transform().SetParent(&corner->transform(), false);
    fill->AddComponent<Image>();

    ExpectRect(corner->GetComponent<RectNode>()->rect(), {640, 1060}, {740, 1160}, "corner of the unscaled panel");

    // The panel's 400 units become 800 around 540, 960, giving 140 to 940 across. The corner's own
    // size doubles too, from 100 to 200, which puts its left edge at 940 - 200 = 740.
    panel->transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel->GetComponent<RectNode>()->rect(), {140, 560}, {940, 1360}, "panel doubled about its centre");
    ExpectRect(corner->GetComponent<RectNode>()->rect(), {740, 1160}, {940, 1360}, "corner stays in the scaled corner");

    fill->transform().SetLocalScale({0.5f, 0.5f, 1});
    UiRect fillRect;
    // The object has no rect node to ask, so its rectangle is taken from the draw walk. It holds
    // the one graphic on this canvas, so the callback can't be overwritten by another.
    canvas->GetComponent<Canvas>()->ForEachGraphic([&](const DrawnGraphic& d) { fillRect = d.canvasRect; });
    // The parent's rectangle is 200 units wide around 840, 1260; half of that leaves 100, so 790
    // to 890 across.
    ExpectRect(fillRect, {790, 1210}, {890, 1310}, "object without a rect node scales about its parent's centre");

    // The pivot is the node's bottom-left corner at 540, 960, so tripling grows it up and to the
    // right only, to 840, 1260.
    GameObject* grow = Node(canvas, "Grow", {{0, 0}, {100, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}});
    grow->transform().SetLocalScale({3, 3, 1});
    ExpectRect(grow->GetComponent<RectNode>()->rect(), {540, 960}, {840, 1260}, "own scale acts about the pivot");
    // Mirroring about the pivot at x = 540 swings the rectangle to the left side, 440 to 540.
    // Containment and emptiness checks depend on min staying below max.
    grow->transform().SetLocalScale({-1, 1, 1});
    ExpectRect(grow->GetComponent<RectNode>()->rect(), {440, 960}, {540, 1060}, "a mirrored rect keeps min below max");
}

TEST_F(LayoutTest, RectNodeOutsideACanvasHasNoRect) {
    GameObject* loose = tw.Create("Loose");
    auto* node = loose->AddComponent<RectNode>();
    EXPECT_TRUE(node->rect().IsEmpty());
    EXPECT_EQ(node->canvas(), nullptr);
}

struct FitCase {
    const char* what;
    int width, height;
    CanvasScaleMode mode;
    // Screen pixels per canvas unit. The canvas size is the screen size divided by it.
    float scale;
    glm::vec2 size;  // canvas units
};

class CanvasFitTest : public UiTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CanvasFitTest, ScalesTheReferenceToTheScreen) {
    const FitCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    GameObject* root = MakeCanvas();
    Canvas& canvas = *root->GetComponent<Canvas>();
    // Set after the canvas exists, so the scale read below has to reflect the current mode rather
    // than the one it was created with.
    canvas.scaleMode = c.mode;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas.size().y, c.size.y, 0.01f);

    const glm::vec2 screen(c.width, c.height);
    GameObject* full = Node(root, "Full", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    ExpectRect(full->GetComponent<RectNode>()->screenRect(), {0, 0}, screen, "a stretched node covers the screen");
    GameObject* corner = Node(root, "Corner", {{0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0}});
    // The bottom of the canvas is the largest y on screen. On the half size phone, 100 units are
    // 50 pixels, so the node covers y from 910 to 960.
    ExpectRect(corner->GetComponent<RectNode>()->screenRect(), {0, c.height - 100 * c.scale}, {100 * c.scale, screen.y},
               "a bottom-left node sits in the screen's bottom-left corner");

    EXPECT_NEAR(canvas.ScreenToCanvas({0, 0}).y, c.size.y, 0.01f) << "the top of the screen is the top of the canvas";
    const glm::vec2 p(123, 456);
    const glm::vec2 back = canvas.CanvasToScreen(canvas.ScreenToCanvas(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

// Fit takes the smaller of width / 1080 and height / 1920, so the whole reference area stays
// visible and the other axis grows. For 1920 × 1080 that is min(1.778, 0.5625) = 0.5625, and the
// canvas becomes 1920 / 0.5625 = 3413.333 wide. The match modes follow one axis and may cut the
// other below the reference: matching the height at 2400 gives 1.25 and a width of 1080 / 1.25 =
// 864.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasFitTest,
    ::testing::Values(FitCase{"reference phone", 1080, 1920, CanvasScaleMode::Fit, 1.0f, {1080, 1920}},
                      FitCase{"half size phone", 540, 960, CanvasScaleMode::Fit, 0.5f, {1080, 1920}},
                      FitCase{"taller phone grows the canvas", 1080, 2400, CanvasScaleMode::Fit, 1.0f, {1080, 2400}},
                      FitCase{"landscape window matches the height", 1920, 1080, CanvasScaleMode::Fit, 0.5625f,
                              {3413.333f, 1920}},
                      FitCase{"match width on landscape", 1920, 1080, CanvasScaleMode::MatchWidth, 1920.0f / 1080.0f,
                              {1080, 607.5f}},
                      FitCase{"match height on a tall phone", 1080, 2400, CanvasScaleMode::MatchHeight, 1.25f,
                              {864, 1920}}),
    CaseName());

// The first checks need a screen size that no earlier test has left changed.
TEST_F(LayoutTest, ScreenSizeDefaultsToThePortraitPhoneAndNeverReachesZero) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetSize(0, -5);  // a minimised window
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    GameObject* canvas = MakeCanvas();
    // A screen size of zero would make the scale zero and the division for the canvas size
    // infinite or NaN; the floor of 1 prevents that.
    EXPECT_TRUE(std::isfinite(canvas->GetComponent<Canvas>()->size().x));
}

TEST_F(LayoutTest, GraphicsAreVisitedInDrawOrderWithGroupsMultiplied) {
    GameObject* canvas = MakeCanvas();
    Node(canvas, "Back")->AddComponent<Image>();
    GameObject* panel = Node(canvas, "Panel");
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    // Each group switches off a different flag, so the icon shows both off only if the flags of
    // all groups above it are combined, not taken from the nearest one.
    outer->blocksRaycasts = false;
    GameObject* icon = Node(panel, "Icon");
    auto* inner = icon->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    inner->interactable = false;
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->color.w = 0.8f;
    Node(panel, "Hidden")->AddComponent<Image>();
    // Index 1 is "Hidden", added to the panel after "Icon". Adding a child before it would
    // deactivate the wrong object.
    panel->transform().GetChild(1)->gameObject().SetActive(false);
    Node(panel, "Off")->AddComponent<Image>()->SetEnabled(false);
    GameObject* nested = Node(canvas, "Nested");
    // A disabled nested canvas takes its whole subtree out of the walk, although the image inside
    // is itself enabled.
    nested->AddComponent<Canvas>()->SetEnabled(false);
    Node(nested, "InDisabledCanvas")->AddComponent<Image>();
    Node(canvas, "Label")->AddComponent<Text>();

    std::vector<std::string> order;
    canvas->GetComponent<Canvas>()->ForEachGraphic([&](const DrawnGraphic& d) {
        order.push_back(d.object->name());
        if (d.object == icon) {
            // The colour's 0.8 times the two group alphas: 0.8 × 0.5 × 0.5 = 0.2.
            EXPECT_NEAR(d.alpha, 0.2f, 1e-5f);
            EXPECT_FALSE(d.interactable);
            EXPECT_FALSE(d.blocksRaycasts);
        }
    });
    // Parents come before children and siblings keep their order. "Panel" and "Nested" carry no
    // graphic, so they don't appear either.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Icon", "Label"}));
    EXPECT_NEAR(iconImage->effectiveAlpha(), 0.2f, 1e-5f);

    // With the outer group off, 0.8 × 0.5 = 0.4 is left.
    outer->SetEnabled(false);
    EXPECT_NEAR(iconImage->effectiveAlpha(), 0.4f, 1e-5f) << "a disabled group has no effect";
}

}  // namespace
}  // namespace engine::testing
