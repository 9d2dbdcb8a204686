// Canvases drawn over the scene: what is counted, where it lands, fills and fitting, and labels at
// the depth of a world point.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Ui.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

GameObject* MakeCanvas(TestWorld& tw) {
    GameObject* root = tw.Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectNode>()->StretchToParent();
    return root;
}

// Both anchors are the same point, so sizeDelta is the full size and position is the offset from
// that point, in canvas units with y upwards. The rect is centred there: anchor (0, 1), position
// (270, -480) and size (540, 960) on a 1080 x 1920 canvas cover x 0 to 540 and y 960 to 1920.
Image* MakeImage(TestWorld& tw, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                 const char* sprite = "") {
    GameObject* o = tw.Create("Image");
    o->transform().SetParent(&parent->transform(), false);
    auto* r = o->AddComponent<RectNode>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

TEST(UiDrawCountTest, CountsWhatIsShown) {
    TestWorld tw;
    auto null = std::make_unique<NullRenderer>(ScreenSize{540, 960});
    // The raw pointer is taken before the move hands ownership to the render system; it is good
    // for as long as that system keeps this renderer.
    NullRenderer* renderer = null.get();
    tw.world().Module<RenderSystem>().SetRenderer(std::move(null));
    GameObject* canvas = MakeCanvas(tw);
    MakeImage(tw, canvas, {0.5f, 0.5f}, {0, 0}, {100, 100}, glm::vec4(1));
    MakeImage(tw, canvas, {0.5f, 0.5f}, {0, 0}, {100, 100}, glm::vec4(1), "heart")->gameObject().SetActive(false);
    MakeImage(tw, canvas, {0.5f, 0.5f}, {0, 0}, {100, 100}, glm::vec4(1, 1, 1, 0));  // invisible
    GameObject* label = tw.Create("Label");
    label->transform().SetParent(&canvas->transform(), false);
    label->AddComponent<RectNode>()->sizeDelta = {400, 100};
    label->AddComponent<Text>()->text = "Hi";
    tw.Step();
    // The opaque image and the label. The inactive image and the one with zero alpha do not count.
    EXPECT_EQ(renderer->stats().uiGraphics, 2);
    EXPECT_EQ(tw.world().Module<UiInput>().screenSize().width, 540) << "the UI fits the renderer's screen";
    // Zero alpha on the canvas reaches down to the children, so both remaining graphics drop out
    // of the count.
    canvas->AddComponent<CanvasGroup>()->alpha = 0.0f;
    tw.Step();
    EXPECT_EQ(renderer->stats().uiGraphics, 0);
}

class UiPictureTest : public GlTest {
protected:
    // The base set-up may skip or fail, and a return from it does not stop this one, hence the
    // check before anything is built. The background is opaque black, so a black pixel in these
    // tests means that no graphic covered it.
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cam = tw.Create("Camera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam->GetComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        canvas = MakeCanvas(tw);
    }
    GameObject* cam = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiPictureTest, ImagesLandWhereTheirRectsAreAndFillsCut) {
    // The top-left quarter of the 1080 x 1920 canvas, in red.
    MakeImage(tw, canvas, {0, 1}, {270, -480}, {540, 960}, {1, 0, 0, 1});
    // A bar across the bottom quarter, half filled from the left.
    Image* bar = MakeImage(tw, canvas, {0.5f, 0}, {0, 240}, {1080, 480}, {0, 1, 0, 1});
    bar->fillMethod = FillMethod::Horizontal;
    // The bar is 1080 units wide, so half of it fills x 0 to 540 and leaves 540 to 1080 empty.
    bar->SetFillAmount(0.5f);
    // Half see-through blue over the top-right quarter.
    auto* group = MakeImage(tw, canvas, {1, 1}, {-270, -480}, {540, 960}, {0, 0, 1, 1})->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    const Picture p = Draw(180, 320);
    // Fractions run from the top left of the picture, while canvas y runs upwards: (0.25, 0.25) is
    // canvas point (270, 1440), inside the red quarter.
    EXPECT_EQ(p.AtFraction(0.25f, 0.25f), glm::vec3(1, 0, 0));
    // Canvas y is 0.4 × 1920 = 768 here, above the bar, which ends at 480, and below the red
    // image, which starts at 960.
    EXPECT_EQ(p.AtFraction(0.25f, 0.6f), glm::vec3(0, 0, 0));
    EXPECT_EQ(p.AtFraction(0.25f, 0.875f), glm::vec3(0, 1, 0));
    EXPECT_EQ(p.AtFraction(0.75f, 0.875f), glm::vec3(0, 0, 0)) << "the unfilled half";
    // Blue 1 at group alpha 0.5 over black gives 0.5; the tolerance takes up the rounding to
    // colour steps.
    EXPECT_NEAR(p.AtFraction(0.75f, 0.25f).z, 0.5f, 0.02f);
}

TEST_F(UiPictureTest, ThePortraitCanvasFitsAWidePicture) {
    MakeImage(tw, canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    const Picture wide = Draw(320, 180);
    // Fitted by height: 1080 units are 1080 × 180 / 1920 ≈ 101 pixels wide, centred.
    EXPECT_EQ(wide.At(160, 90), glm::vec3(1));
    // The canvas covers about 160 ± 50.6, that is 109.4 to 210.6: pixel 115 lies just inside its
    // left edge and pixel 104 just outside.
    EXPECT_EQ(wide.At(160 - 45, 10), glm::vec3(1));
    EXPECT_EQ(wide.At(160 - 56, 90), glm::vec3(0));
    EXPECT_EQ(wide.At(20, 90), glm::vec3(0));
    EXPECT_EQ(tw.world().Module<UiInput>().screenSize().width, window->size().width) << "the window's size is back";
}

TEST_F(UiPictureTest, TextIsDrawnWithItsOutline) {
    GameObject* label = tw.Create("Label");
    label->transform().SetParent(&canvas->transform(), false);
    label->AddComponent<RectNode>()->sizeDelta = {1000, 400};
    auto* text = label->AddComponent<Text>();
    text->text = "WWWW";
    // The picture is 180 pixels for 1080 units, so 300 units come to about 50 pixels, big enough
    // to have solid areas of both fill and outline.
    text->fontSize = 300;
    text->bold = true;
    text->color = {1, 1, 0, 1};
    text->outline = true;
    text->outlineColor = {1, 0, 1, 1};
    const Picture p = Draw(180, 320);
    int fill = 0, rim = 0;
    // The label is 400 units high, about 67 pixels around the middle row 160, so rows 120 to 199
    // hold all of its rect.
    for (int y = 120; y < 200; ++y)
        for (int x = 0; x < 180; ++x) {
            const glm::vec3 c = p.At(x, y);
            // Each comparison adds 0 or 1. Blended edge pixels are near neither colour and are
            // left out of both counts.
            fill += glm::length(c - glm::vec3(1, 1, 0)) < 0.1f;
            rim += glm::length(c - glm::vec3(1, 0, 1)) < 0.1f;
        }
    EXPECT_GT(fill, 300);
    EXPECT_GT(rim, 100);
}

struct DepthCase {
    const char* name;
    bool atWorldPoint;
    float pointZ;         // the box stands at z 0, the camera at z -6 looking along +z
    // Not read for a point behind the camera, where the loop checks other colours and moves on.
    bool coveredByTheBox;
};

TEST_F(UiPictureTest, ALabelAtAWorldPointIsCoveredOnlyByWhatStandsNearerTheCamera) {
    cam->transform().SetPosition({0, 0, -6});
    GameObject* box = tw.Create("Box");
    auto* mesh = box->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>();
    red->shader = ShaderKind::Unlit;
    red->color = {1, 0, 0, 1};
    mesh->material = red;
    // The label fills the whole canvas and takes its depth from the world point, so the centre
    // pixel shows which of label and box is nearer, and the corner, where there is no box, shows
    // whether the label was drawn at all.
    MakeImage(tw, canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {0, 1, 0, 1});
    auto* labels = canvas->GetComponent<Canvas>();
    const DepthCase cases[] = {
        {"a label behind the box", true, 3.0f, true},
        {"a label in front of the box", true, -3.0f, false},
        {"a label behind the camera shows nothing", true, -9.0f, false},
        {"a plain canvas is over everything", false, 3.0f, false},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one canvas, so both fields are set every round. The plain canvas keeps a
        // point at z 3, behind the box: it would be covered if the point still counted.
        labels->atWorldPoint = c.atWorldPoint;
        labels->worldPoint = {0, 0, c.pointZ};
        const Picture p = Draw(180, 320);
        const glm::vec3 centre = p.AtFraction(0.5f, 0.5f);
        const glm::vec3 edge = p.AtFraction(0.05f, 0.05f);
        // The camera is at z -6, so a point at -9 lies behind it. The label vanishes altogether:
        // red box in the centre, bare background in the corner.
        if (c.pointZ < -6.0f) {
            EXPECT_EQ(centre, glm::vec3(1, 0, 0));
            EXPECT_EQ(edge, glm::vec3(0, 0, 0));
            continue;
        }
        EXPECT_EQ(centre, c.coveredByTheBox ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
        EXPECT_EQ(edge, glm::vec3(0, 1, 0)) << "beside the box the label shows";
    }
}

}  // namespace
}  // namespace engine::testing
