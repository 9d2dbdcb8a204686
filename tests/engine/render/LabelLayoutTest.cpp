// World labels on screen: the layout pass keeps each one inside the screen, off the interface
// and off the labels before it, moving it no more than it must; and a frame draws them there.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

constexpr glm::vec2 kScreen{540, 960};

UiRect Rect(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(LabelLayout, ALabelMovesOnlyAsFarAsItMustToBeSeenInFull) {
    LabelLayoutSettings s;
    s.margin = 8;
    s.gap = 4;
    const UiRect counter = Rect(385, 35, 135, 55);  // the coin counter, top right
    const struct {
        const char* what;
        UiRect label;
        std::vector<UiRect> keepOut;
        glm::vec2 move;
    } cases[] = {
        {"clear of everything", Rect(200, 400, 100, 30), {counter}, {0, 0}},
        {"cut at the right edge", Rect(500, 400, 100, 30), {}, {-68, 0}},
        {"cut at the left edge and the top", Rect(-40, -10, 100, 30), {}, {48, 18}},
        {"on the coin counter: out under it, the shortest way", Rect(400, 60, 100, 30), {counter}, {0, 34}},
        {"in from the edge, then up between the counter and the top", Rect(480, 40, 100, 20), {counter}, {-48, -29}},
        {"a backdrop the size of the screen is no obstacle", Rect(200, 400, 100, 30), {Rect(0, 0, 540, 960)}, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<glm::vec2> moves = LayOutLabels(std::span(&c.label, 1), c.keepOut, kScreen, s);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_NEAR(moves[0].x, c.move.x, 0.01f) << c.what;
        EXPECT_NEAR(moves[0].y, c.move.y, 0.01f) << c.what;
    }
}

TEST(LabelLayout, LabelsKeepOffEachOtherAndEarlierOnesKeepTheirSpot) {
    const std::vector<UiRect> labels = {Rect(100, 300, 160, 40), Rect(150, 310, 160, 40), Rect(120, 320, 160, 40)};
    const std::vector<glm::vec2> moves = LayOutLabels(labels, {}, kScreen);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], glm::vec2(0.0f)) << "the first label stays where its object is";
    std::vector<UiRect> placed;
    for (std::size_t i = 0; i < labels.size(); ++i) placed.push_back({labels[i].min + moves[i], labels[i].max + moves[i]});
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t k = i + 1; k < placed.size(); ++k) EXPECT_FALSE(Overlap(placed[i], placed[k])) << i << " and " << k;
}

TEST(LabelLayout, ALabelWiderThanTheScreenShowsItsStart) {
    const UiRect wide = Rect(-100, 100, 700, 30);
    const std::vector<glm::vec2> moves = LayOutLabels(std::span(&wide, 1), {}, kScreen);
    EXPECT_FLOAT_EQ(wide.min.x + moves[0].x, 8.0f);
}

TEST(LabelLayout, ALabelTooNearToReadFadesOutInsteadOfFillingTheView) {
    const struct {
        float height;
        float alpha;
    } cases[] = {{0.03f, 1.0f}, {0.1f, 1.0f}, {0.125f, 0.5f}, {0.15f, 0.0f}, {0.6f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(NearLabelAlpha(c.height), c.alpha, 1e-5f) << c.height;
}

// The pass in a frame: a label standing at the screen's edge, under a panel of the interface,
// is drawn inside the screen and clear of the panel; a text printed on an object stays put.
TEST(LabelLayoutFrame, BillboardLabelsAreDrawnInsideTheScreenAndClearOfTheInterface) {
    TestWorld tw;
    tw.world().Module<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(ScreenSize{540, 960}));
    GameObject* cam = tw.Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;

    GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = tw.Create("Coins");
    panel->transform().SetParent(&canvas->transform(), false);
    auto* rect = panel->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->pivot = {1, 1};
    rect->sizeDelta = {300, 150};
    panel->AddComponent<Image>()->color = {0.3f, 0.3f, 0.4f, 1};

    auto label = [&](const char* text, glm::vec3 at, bool billboard) {
        GameObject* o = tw.Create(text);
        o->transform().SetPosition(at);
        auto* t = o->AddComponent<TextMesh>();
        t->text = text;
        t->characterSize = 0.5f;
        t->billboard = billboard;
        return t;
    };
    // At 10 units the half-height of the view is 5.77 and the half-width 3.25.
    label("Rich life  x3", {2.8f, 0, 10}, true);           // half over the right edge
    label("Cosy home", {2.4f, 5.2f, 10}, true);             // under the coin panel, top right
    label("Rum", {3.4f, -2, 10}, false);                    // printed on a door: not moved

    const FrameData& f = tw.world().Module<RenderSystem>().BuildFrame(540, 960);
    const UiRect panelRect = rect->screenRect();
    std::vector<UiRect> drawn;
    for (std::size_t i = 0; i + 3 < f.sceneQuads.vertices.size(); i += 4) {
        UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (std::size_t k = 0; k < 4; ++k) {
            const glm::vec3 p = camera->WorldToScreenPoint(f.sceneQuads.vertices[i + k].position, ScreenSize{540, 960});
            r.min = glm::min(r.min, glm::vec2(p));
            r.max = glm::max(r.max, glm::vec2(p));
        }
        drawn.push_back(r);
    }
    ASSERT_EQ(drawn.size(), std::string("Rich life  x3Cosy homeRum").size() - 4);  // spaces draw no glyph
    const std::size_t labelGlyphs = std::string("Richlifex3Cosyhome").size();
    for (std::size_t i = 0; i < labelGlyphs; ++i) {
        EXPECT_GE(drawn[i].min.x, 0.0f) << "glyph " << i;
        EXPECT_LE(drawn[i].max.x, 540.0f) << "glyph " << i;
        EXPECT_FALSE(Overlap(drawn[i], panelRect)) << "glyph " << i << " under the coin panel";
    }
    bool doorLabelCut = false;
    for (std::size_t i = labelGlyphs; i < drawn.size(); ++i) doorLabelCut = doorLabelCut || drawn[i].max.x > 540.0f;
    EXPECT_TRUE(doorLabelCut) << "a text printed on an object goes where its object goes";
}

TEST(LabelLayoutFrame, ALabelOffScreenStaysOffAndOneAtTheCameraIsNotDrawn) {
    TestWorld tw;
    tw.world().Module<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(ScreenSize{540, 960}));
    tw.Create("Camera")->AddComponent<Camera>()->fieldOfView = 60;
    auto label = [&](const char* text, glm::vec3 at) {
        GameObject* o = tw.Create(text);
        o->transform().SetPosition(at);
        auto* t = o->AddComponent<TextMesh>();
        t->text = text;
        t->characterSize = 0.5f;
        t->billboard = true;
    };
    label("Young", {0, 0, 1.5f});  // half a unit tall, a unit and a half away: a third of the screen
    label("Baby", {0, -9, 10});    // below the bottom edge
    const FrameData& f = tw.world().Module<RenderSystem>().BuildFrame(540, 960);
    EXPECT_EQ(f.textMeshCount, 1) << "only the label below the screen is drawn, and there it stays";
    for (const QuadVertex& v : f.sceneQuads.vertices) EXPECT_LT(v.position.y, -8.0f);
}

}  // namespace
}  // namespace engine::testing
