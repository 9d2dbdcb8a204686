// UI quads for images and text, the glyph layout and the generated sprites, without the UI classes.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiBatch.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// The drawn quad's corners: min is the top-left in screen pixels.
UiRect Drawn(const QuadList& q, std::size_t quad = 0) {
    // The rectangle starts inside out, so the first vertex replaces both corners. Each quad owns
    // four consecutive vertices, so quad 2 covers vertices 8 to 11.
    UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (std::size_t i = quad * 4; i < quad * 4 + 4; ++i) {
        r.min = glm::min(r.min, glm::vec2(q.vertices[i].position));
        r.max = glm::max(r.max, glm::vec2(q.vertices[i].position));
    }
    return r;
}
// The mode travels as a float in shape.x of each vertex. Only the first quad's is read here.
QuadMode Mode(const QuadList& q) { return static_cast<QuadMode>(static_cast<int>(q.vertices[0].shape.x)); }

// One row of the table: set changes a plain image that already has a rectangle and a colour, and
// check inspects the single quad that comes out.
struct ImageCase {
    const char* name;
    std::function<void(UiImageQuad&)> set;
    std::function<void(const QuadList&)> check;
};

// The expected numbers in the table follow from this size, with y growing downwards. A quarter of
// the width is 50, so a fill from the left ends at x = 150; 0.4 of the height is 40, so a fill
// from the bottom starts at y = 260. A square fitted inside has side 100 and is centred, from x =
// 150 to 250. Changing the rectangle means working these out again.
const UiRect kRect{{100, 200}, {300, 300}};  // 200 x 100 pixels

const ImageCase kImages[] = {
    {"plain rectangle", [](UiImageQuad&) {},
     [](const QuadList& q) { EXPECT_EQ(Mode(q), QuadMode::Color); EXPECT_EQ(Drawn(q).min, kRect.min); EXPECT_EQ(Drawn(q).max, kRect.max); }},
    {"rounded panel keeps its corner size", [](UiImageQuad& i) { i.sprite = "rounded"; i.pixelsPerUnit = 0.5f; },
     [](const QuadList& q) { EXPECT_EQ(Mode(q), QuadMode::RoundedRect); EXPECT_FLOAT_EQ(q.vertices[0].shape.w, kPanelCornerRadius * 0.5f); }},
    {"pill rounds the short side fully", [](UiImageQuad& i) { i.sprite = "pill"; },
     [](const QuadList& q) { EXPECT_FLOAT_EQ(q.vertices[0].shape.w, 50.0f); }},
    {"atlas sprite samples its cell", [](UiImageQuad& i) { i.sprite = "coin"; },
     [](const QuadList& q) {
         // The cell holds its origin in x and y and its size in z and w. Vertices 0 and 2 are
         // opposite corners of the quad, so together they pin the whole sampled area.
         glm::vec4 cell;
         ASSERT_TRUE(SpriteAtlas::Instance().Find("coin", cell));
         EXPECT_EQ(Mode(q), QuadMode::Atlas);
         EXPECT_EQ(q.vertices[0].uv, glm::vec2(cell.x, cell.y));
         EXPECT_EQ(q.vertices[2].uv, glm::vec2(cell.x + cell.z, cell.y + cell.w));
     }},
    {"preserved aspect fits a square", [](UiImageQuad& i) { i.sprite = "star"; i.preserveAspect = true; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).min, glm::vec2(150, 200)); EXPECT_EQ(Drawn(q).max, glm::vec2(250, 300)); }},
    {"horizontal fill from the left", [](UiImageQuad& i) { i.fill = UiFill::Horizontal; i.fillAmount = 0.25f; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).min.x, 100.0f); EXPECT_EQ(Drawn(q).max.x, 150.0f); }},
    {"horizontal fill from the right", [](UiImageQuad& i) { i.fill = UiFill::Horizontal; i.fillAmount = 0.25f; i.fillOrigin = UiFillOrigin::Right; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).min.x, 250.0f); EXPECT_EQ(Drawn(q).max.x, 300.0f); }},
    {"vertical fill grows up from the bottom", [](UiImageQuad& i) { i.fill = UiFill::Vertical; i.fillAmount = 0.4f; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).min.y, 260.0f); EXPECT_EQ(Drawn(q).max.y, 300.0f); }},
    {"vertical fill from the top", [](UiImageQuad& i) { i.fill = UiFill::Vertical; i.fillAmount = 0.4f; i.fillOrigin = UiFillOrigin::Top; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).min.y, 200.0f); EXPECT_EQ(Drawn(q).max.y, 240.0f); }},
    {"fill above one is whole", [](UiImageQuad& i) { i.fill = UiFill::Horizontal; i.fillAmount = 3.0f; },
     [](const QuadList& q) { EXPECT_EQ(Drawn(q).max.x, 300.0f); }},
    {"radial fill is cut per pixel", [](UiImageQuad& i) { i.fill = UiFill::Radial360; i.fillAmount = 0.3f; i.fillOrigin = UiFillOrigin::Top; i.clockwise = false; },
     [](const QuadList& q) {
         // A radial fill leaves the rectangle at full size and passes the cut on in the vertex's
         // fill: the amount 0.3 and a start angle of 1.5707963, which is π/2, for the Top origin.
         EXPECT_EQ(Drawn(q).max, kRect.max);
         EXPECT_EQ(q.vertices[0].fill, glm::vec4(1.0f, 0.3f, 1.5707963f, 0.0f));
     }},
};

class UiImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(UiImageTest, MakesTheExpectedQuad) {
    UiImageQuad image;
    image.rect = kRect;
    image.color = {1, 0.5f, 0, 1};
    // The setter runs after the shared defaults, so a row states only what it changes.
    GetParam().set(image);
    QuadList out;
    ASSERT_TRUE(AddUiImage(out, image));
    ASSERT_EQ(out.quadCount(), 1u);
    EXPECT_EQ(out.vertices[0].color, image.color);
    GetParam().check(out);
}

INSTANTIATE_TEST_SUITE_P(Images, UiImageTest, ::testing::ValuesIn(kImages));

// The parameterised suite runs as "Images/UiImageTest", so this plain TEST can use the same suite
// name without sharing its fixture.
TEST(UiImageTest, DrawsNothingForNothingAndWarnsOnceOfUnknownSprites) {
    QuadList out;
    UiImageQuad empty;
    EXPECT_FALSE(AddUiImage(out, empty));
    UiImageQuad clear;
    clear.rect = kRect;
    clear.color.w = 0.0f;
    // Returning false goes together with adding no quad, which the count after the three cases
    // confirms.
    EXPECT_FALSE(AddUiImage(out, clear));
    UiImageQuad unfilled;
    unfilled.rect = kRect;
    unfilled.fill = UiFill::Radial360;
    unfilled.fillAmount = 0.0f;
    EXPECT_FALSE(AddUiImage(out, unfilled));
    EXPECT_EQ(out.quadCount(), 0u);

    // The capture starts only now, so the count below covers just the two draws of the unknown
    // sprite. Both are still drawn, as plain coloured rectangles.
    LogCapture log;
    UiImageQuad unknown;
    unknown.rect = kRect;
    unknown.sprite = "no-such-sprite";
    EXPECT_TRUE(AddUiImage(out, unknown));
    EXPECT_TRUE(AddUiImage(out, unknown));
    EXPECT_EQ(Mode(out), QuadMode::Color);
    EXPECT_EQ(log.messages().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("no-such-sprite"));
    EXPECT_EQ(out.batches.size(), 1u) << "quads of every mode share one batch";
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so without a usable font the text
        // tests are reported as skipped, with the font's error, rather than failed.
        if (!Font::Instance().ok()) GTEST_SKIP() << Font::Instance().error();
    }
};

TEST_F(TextTest, AlignsInsideItsRect) {
    const UiRect rect{{0, 0}, {400, 200}};
    struct Case {
        int alignment;
        bool right, bottom, centred;
    };
    // Alignments number a 3 x 3 grid row by row from the top left: the column is n % 3 and the row
    // n / 3. So 2 is top right, 4 the middle and 8 bottom right.
    for (const Case c : {Case{0, false, false, false}, Case{2, true, false, false}, Case{4, false, false, true}, Case{8, true, true, false}}) {
        QuadList out;
        UiTextQuad t;
        t.rect = rect;
        t.text = "Level 3";
        t.fontSize = 40.0f;
        t.alignment = c.alignment;
        ASSERT_EQ(AddUiText(out, t), 6) << "one quad per visible glyph, none for the space";
        // Joins the quads of all glyphs into one box, since alignment concerns the whole text and
        // not a single letter.
        UiRect all = Drawn(out, 0);
        for (std::size_t i = 1; i < out.quadCount(); ++i) {
            all.min = glm::min(all.min, Drawn(out, i).min);
            all.max = glm::max(all.max, Drawn(out, i).max);
        }
        SCOPED_TRACE(c.alignment);
        const float x = c.right ? all.max.x : c.centred ? (all.min.x + all.max.x) * 0.5f : all.min.x;
        // Glyph quads need not touch the edge of the rectangle exactly, hence the slack of 8
        // pixels.
        EXPECT_NEAR(x, c.right ? 400.0f : c.centred ? 200.0f : 0.0f, 8.0f);
        if (c.bottom) {
            // A line of about 40 pixels at the bottom of a 200 pixel rectangle starts near 160,
            // and one at the top ends near 40. The limits of 140 and 50 leave some margin.
            EXPECT_GT(all.min.y, 140.0f);
        } else if (c.centred) {
            EXPECT_NEAR((all.min.y + all.max.y) * 0.5f, 100.0f, 12.0f);
        } else {
            EXPECT_LT(all.max.y, 50.0f);
        }
    }
}

TEST_F(TextTest, OutlineRidesOnTheGlyphs) {
    QuadList out;
    UiTextQuad t;
    t.rect = {{0, 0}, {400, 100}};
    t.text = "Go";
    t.bold = true;
    t.outline = true;
    t.outlineColor = {0.1f, 0.1f, 0.2f, 1};
    // Two letters give two quads even with an outline: its colour and a width in shape.w travel in
    // the glyphs' own vertices.
    ASSERT_EQ(AddUiText(out, t), 2);
    EXPECT_EQ(Mode(out), QuadMode::TextBold);
    EXPECT_EQ(out.vertices[0].outline, t.outlineColor);
    EXPECT_GT(out.vertices[0].shape.w, 0.0f);
    EXPECT_LT(out.vertices[0].shape.w, 0.5f);
}

TEST_F(TextTest, LayoutWrapsWordsAndBreaksLines) {
    const Font& font = Font::Instance();
    TextLayout layout;
    TextLayoutOptions o;
    o.lineHeight = 20.0f;
    font.Layout("one two three", o, layout);
    EXPECT_EQ(layout.lineCount, 1);
    const float oneLine = layout.size.x;
    // The limit comes from the measured width, so the test doesn't depend on the font's exact
    // metrics. At 0.6 of the full line the three words no longer fit on one line but do fit on
    // two, giving a height of 2 x 20 = 40.
    o.maxWidth = oneLine * 0.6f;
    font.Layout("one two three", o, layout);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_LE(layout.size.x, o.maxWidth + 0.01f);
    EXPECT_FLOAT_EQ(layout.size.y, 40.0f);
    // A maxWidth of 0 turns wrapping off, so only the newlines break lines. The empty line counts
    // but has no glyph, and "b" lies on the third line, below y = 40.
    o.maxWidth = 0.0f;
    font.Layout("a\n\nb", o, layout);
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_EQ(layout.glyphs.size(), 2u);
    EXPECT_GT(layout.glyphs[1].min.y, 40.0f);
    // Merely moving the long word to a line of its own would give two lines, so more than two
    // proves that the word itself was split.
    font.Layout("a very-long-unbroken-word", TextLayoutOptions{20.0f, 60.0f, 0, false}, layout);
    EXPECT_GT(layout.lineCount, 2) << "a word longer than the width breaks where it must";
}

TEST(Utf8Test, DecodesAndReplacesBadBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    // A bad byte gives U+FFFD and uses up only itself: in the last row the "(" after the broken
    // lead byte survives. A hex escape takes in every hex digit that follows, so a plain character
    // placed right after one must not be 0-9 or a-f.
    const Case cases[] = {
        {"A\xC3\xA9", {U'A', U'\u00E9'}},
        {"\xE2\x82\xAC!", {U'\u20AC', U'!'}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\xC3", {U'\uFFFD'}},
        {"\xFFx", {U'\uFFFD', U'x'}},
        {"\xE2\x28\xA1", {U'\uFFFD', U'(', U'\uFFFD'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // NextCodepoint moves i forward itself, so the loop has no increment. It must use at least
        // one byte even for bad input, or the loop would never end.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(SpriteAtlasTest, EverySpriteIsDrawnInsideItsCell) {
    const SpriteAtlas& atlas = SpriteAtlas::Instance();
    ASSERT_GE(atlas.names().size(), 30u);
    for (const std::string& name : atlas.names()) {
        const std::vector<std::uint8_t> px = SpriteAtlas::Draw(name, 64);
        ASSERT_EQ(px.size(), 64u * 64u * 4u);
        int covered = 0;
        bool premultiplied = true;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            // Counts the pixels whose alpha is above 8 of 255. More than 64 of the 4096 must be
            // covered.
            covered += px[i + 3] > 8;
            // With premultiplied alpha no colour channel can exceed the alpha; the extra 1 allows
            // for rounding.
            for (int k = 0; k < 3; ++k) premultiplied &= px[i + k] <= px[i + 3] + 1;
        }
        EXPECT_GT(covered, 64) << name << " draws almost nothing";
        EXPECT_TRUE(premultiplied) << name;
        // These sprites fill their cell up to the corner. A new sprite that does the same has to
        // be added here, or the check of the corner's alpha below fails.
        const bool edgeToEdge = name == "white" || name == "square" || name == "gradient";
        if (!edgeToEdge) {
            EXPECT_EQ(px[3], 0) << name << " should leave its corner clear";
        }
    }
}

TEST(SpriteAtlasTest, IconsCarryTheirColours) {
    struct Case {
        const char* name;
        int dominant;  // channel
    };
    for (const Case c : {Case{"heart", 0}, Case{"coin", 0}, Case{"gem", 2}, Case{"cash", 1}}) {
        const std::vector<std::uint8_t> px = SpriteAtlas::Draw(c.name, 64);
        // Four bytes per pixel, so row 32, column 32 of the 64 x 64 picture starts at byte 8320.
        const std::uint8_t* centre = &px[(32 * 64 + 32) * 4];
        for (int k = 0; k < 3; ++k) {
            if (k != c.dominant) {
                // Equal channels pass as well, so the dominant channel need only be unsurpassed.
                EXPECT_GE(centre[c.dominant], centre[k]) << c.name;
            }
        }
    }
    // An unknown name gives an empty buffer, not a blank picture of the requested size.
    EXPECT_TRUE(SpriteAtlas::Draw("nothing", 8).empty());
}

}  // namespace
}  // namespace engine::testing
