// Pictures from the GL backend on the offscreen driver: sky, object colours, overrides, fog,
// distortion, screenshots; and the window's input translation.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <SDL2/SDL.h>
#include <stb_image.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

// Builds small worlds, draws them into pixels with the real GL backend and compares chosen points
// with expected colours. A fixture puts a camera and a one-colour sky in place; each picture test
// adds boxes, calls Draw and samples by fractions of width and height, so the sampled points
// depend on the camera's distance and its 60 degree view. Render statistics back up the pictures
// where batching or sampling can't be seen in them. Two table tests need no window, and the last
// test pushes SDL events and reads them back from the window's poll.
const glm::vec4 kSkyColor = HexColor("#7FB2F0");

class GlRenderTest : public GlTest {
protected:
    // The base class has to run first, because it supplies the window and the renderer that the
    // rest relies on.
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        auto sky = std::make_shared<Material>("Sky");
        sky->shader = ShaderKind::Sky;
        ColorGradient plain;
        // With a single key the gradient has the same colour everywhere, so a sky pixel can be
        // compared with kSkyColor wherever it is sampled.
        plain.keys = {{0.0f, kSkyColor}};
        sky->rampTexture = Texture::FromGradient(plain);
        render().settings.skybox = sky;
        // Quality 1 shows outlines but takes no multisampling, whatever the antialiasing setting;
        // tests that need another level set it themselves before drawing.
        render().settings.qualityLevel = 1;
        camera = tw.Create("Camera");
        camera->SetTag("MainCamera");
        // The camera looks along +z, so a unit box at the origin has its front face 5.5 units
        // away. There the 180 by 320 picture is about 3.57 units wide and 6.35 high; moving the
        // camera shifts the sample points of nearly every test below.
        camera->transform().SetPosition({0, 0, -6});
        camera->AddComponent<Camera>();
    }
    MeshRenderer* Box(glm::vec3 at, MaterialRef material) {
        GameObject* o = tw.Create("Box");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material = std::move(material);
        return r;
    }
    // Unlit surfaces come out in exactly the given colour, which is what lets tests compare pixels
    // with tight tolerances.
    static MaterialRef Flat(glm::vec4 color) {
        auto m = std::make_shared<Material>();
        m->shader = ShaderKind::Unlit;
        m->color = color;
        return m;
    }
    // Measures the straight-line distance between the RGB values and ignores alpha. Being off by
    // 0.02 in all three channels gives about 0.035, which already fails a tolerance of 0.03.
    static void ExpectColor(const glm::vec3& got, const glm::vec4& want, float tolerance, const char* where) {
        EXPECT_LT(glm::length(got - glm::vec3(want)), tolerance)
            << where << ": got " << got.x << " " << got.y << " " << got.z << ", want " << want.x << " " << want.y << " " << want.z;
    }

    // Stays null when SetUp stops early; the object itself belongs to the world.
    GameObject* camera = nullptr;
};

TEST_F(GlRenderTest, SkyAtTheTopAndTheObjectWhereItStands) {
    Box({0, 0, 0}, Flat({0.9f, 0.2f, 0.1f, 1.0f}));
    auto lit = std::make_shared<Material>();
    lit->color = {0.1f, 0.7f, 0.2f, 1.0f};
    // The slab's front face runs from y = -1.85 to -1.35, about 0.71 to 0.79 of the picture's
    // height, so the sample at 0.73 lands on it.
    Box({0, -1.6f, 0}, lit)->transform().SetLocalScale({3, 0.5f, 1});
    const Picture p = Draw();
    ExpectColor(p.AtFraction(0.5f, 0.02f), kSkyColor, 0.03f, "top");
    ExpectColor(p.AtFraction(0.5f, 0.5f), {0.9f, 0.2f, 0.1f, 1}, 0.02f, "centre");
    // Lit surfaces keep their hue under the light.
    const glm::vec3 green = p.AtFraction(0.5f, 0.73f);
    EXPECT_GT(green.y, green.x + 0.25f);
    EXPECT_GT(green.y, green.z + 0.25f);
}

TEST_F(GlRenderTest, AnOverrideRecoloursOnlyItsRenderer) {
    const MaterialRef shared = Flat({1, 1, 1, 1});
    Box({-1.2f, 0, 0}, shared);
    Box({1.2f, 0, 0}, shared)->SetColor("_Color", {0.1f, 0.8f, 0.2f, 1});
    const Picture p = Draw();
    // This point looks past the front face, whose inner edge is at x = -0.7, and hits the box's
    // inner side: the ray reaches that x about 6.3 units away, and the side spans 5.5 to 6.5. An
    // unlit box has the same colour there.
    ExpectColor(p.AtFraction(0.5f - 0.17f, 0.5f), {1, 1, 1, 1}, 0.02f, "left box");
    ExpectColor(p.AtFraction(0.5f + 0.17f, 0.5f), {0.1f, 0.8f, 0.2f, 1}, 0.02f, "right box");
    EXPECT_EQ(shared->color, glm::vec4(1.0f));
}

TEST_F(GlRenderTest, RenderersOfOneMaterialDrawInOneCallEachInItsOwnColourAndSize) {
    const MaterialRef shared = Flat({1, 1, 1, 1});
    const glm::vec4 colours[3] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1}};
    for (int i = 0; i < 3; ++i) {
        MeshRenderer* box = Box({-1.2f + 1.2f * static_cast<float>(i), 0, 0}, shared);
        box->SetColor("_Color", colours[i]);
        // Size differs per renderer just as colour does, and neither may split the batch.
        box->size = glm::vec3(i == 1 ? 1.2f : 0.5f);
    }
    const Picture p = Draw();
    const RenderStats& stats = render().renderer()->stats();
    EXPECT_EQ(stats.meshBatches, 1);
    EXPECT_EQ(stats.drawCalls, 2) << "the sky and one instanced call";
    // The sky counts as one triangle and each box as twelve, 37 in all.
    EXPECT_EQ(stats.triangles, 1 + 3 * 12);
    // 1.2 units from the middle are 0.32 of the picture's width; half a unit up is 0.075 of its height.
    ExpectColor(p.AtFraction(0.5f - 0.32f, 0.5f), colours[0], 0.02f, "left box");
    ExpectColor(p.AtFraction(0.5f, 0.5f), colours[1], 0.02f, "middle box");
    ExpectColor(p.AtFraction(0.5f + 0.32f, 0.5f), colours[2], 0.02f, "right box");
    ExpectColor(p.AtFraction(0.5f, 0.425f), colours[1], 0.02f, "inside the big box");
    ExpectColor(p.AtFraction(0.5f + 0.32f, 0.425f), kSkyColor, 0.03f, "above a small box");
    EXPECT_EQ(shared->color, glm::vec4(1.0f));
}

// The reflection colour is an override, so it has to travel with the instance: were it taken from
// the shared material, both boxes would look alike, and were it a reason to split, there would be
// two batches.
TEST_F(GlRenderTest, OneBatchMirrorsTheSkyOnlyInItsReflectiveInstances) {
    auto grey = std::make_shared<Material>();
    grey->color = {0.4f, 0.4f, 0.4f, 1};
    Box({-1.2f, 0, 0}, grey);
    Box({1.2f, 0, 0}, grey)->SetColor("_ReflectColor", {1, 1, 1, 1});
    const Picture p = Draw();
    EXPECT_EQ(render().renderer()->stats().meshBatches, 1);
    const glm::vec3 plain = p.AtFraction(0.5f - 0.32f, 0.5f), mirror = p.AtFraction(0.5f + 0.32f, 0.5f);
    EXPECT_GT(mirror.z, plain.z + 0.2f) << "the reflective box takes the sky's blue";
    EXPECT_NEAR(plain.x, plain.z, 0.05f) << "the plain one stays grey";
}

TEST_F(GlRenderTest, ASoftwareGlGetsNoMultisamplingUnlessAskedFor) {
    Box({0, 0, 0}, Flat({1, 1, 1, 1}));
    // The cast holds only because the fixture's render system draws with the GL backend; samples
    // and the renderer's name are then read from the same object after each Draw.
    auto* gl = static_cast<GlRenderer*>(render().renderer());
    render().settings.qualityLevel = 2;
    Draw();
    EXPECT_EQ(gl->stats().samples, gl->softwareGl() ? 0 : 4) << gl->rendererName();
    // An explicit On wins over the software check, so four samples are expected on any GL here.
    render().settings.antialiasing = Antialiasing::On;
    const Picture smoothed = Draw();
    EXPECT_EQ(gl->stats().samples, 4) << gl->rendererName();
    ExpectColor(smoothed.AtFraction(0.5f, 0.5f), {1, 1, 1, 1}, 0.02f, "the box, multisampled");
    render().settings.antialiasing = Antialiasing::Off;
    Draw();
    EXPECT_EQ(gl->stats().samples, 0);
}

TEST(GlRendererChoices, SoftwareGlsAreKnownByTheirRendererString) {
    // In the third string the software driver's name stands deep inside the text, so matching the
    // whole string or just its start would miss it.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(GlRenderer::IsSoftwareGl(name), software) << name;
}

// Whether the GL is software matters only under Auto. Quality is the stronger condition: at level
// 1 even On gives 0 samples.
TEST(GlRendererChoices, MultisamplingFollowsQualityAntialiasingAndTheGl) {
    struct Case {
        int quality;
        Antialiasing antialiasing;
        bool software;
        int samples;
    } cases[] = {
        {2, Antialiasing::Auto, false, 4}, {2, Antialiasing::Auto, true, 0}, {2, Antialiasing::On, true, 4},
        {2, Antialiasing::Off, false, 0},  {1, Antialiasing::On, false, 0},  {0, Antialiasing::Auto, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlRenderer::SceneSamples(c.quality, c.antialiasing, c.software), c.samples)
            << "quality " << c.quality << ", antialiasing " << static_cast<int>(c.antialiasing) << ", software " << c.software;
}

TEST_F(GlRenderTest, FogFadesFarObjectsIntoItsColour) {
    // The fog values are set up front while fog itself is still off, so the two pictures differ
    // only by the switch between them. The near box's face is 5.5 units away, just past the start
    // at 5; the far one's is 34 away, beyond the end at 30.
    const glm::vec4 fog(0.95f, 0.8f, 0.9f, 1.0f);
    render().settings.fogColor = fog;
    render().settings.fogStart = 5.0f;
    render().settings.fogEnd = 30.0f;
    const MaterialRef red = Flat({0.8f, 0.1f, 0.1f, 1});
    Box({-1.0f, 0, 0}, red);                                           // 6 units away
    Box({6.0f, 0, 30.0f}, red)->transform().SetLocalScale(glm::vec3(4.0f));  // 36 units away
    const Picture clear = Draw();
    render().settings.fog = true;
    const Picture foggy = Draw();

    const glm::vec3 nearClear = clear.AtFraction(0.5f - 0.14f, 0.5f), nearFoggy = foggy.AtFraction(0.5f - 0.14f, 0.5f);
    const glm::vec3 farClear = clear.AtFraction(0.5f + 0.26f, 0.5f), farFoggy = foggy.AtFraction(0.5f + 0.26f, 0.5f);
    // Proves that the sample point really lies on the far box, so the fog check that follows is
    // not reading the background.
    ExpectColor(farClear, {0.8f, 0.1f, 0.1f, 1}, 0.03f, "far box without fog");
    EXPECT_LT(glm::length(farFoggy - glm::vec3(fog)), 0.03f) << "past the fog's end only fog is seen";
    EXPECT_LT(glm::length(nearFoggy - nearClear), 0.1f) << "the near box barely changes";
}

TEST_F(GlRenderTest, OutlinesShowAboveQualityZero) {
    MeshRenderer* box = Box({0, 0, 0}, Flat({1, 1, 1, 1}));
    box->SetColor("_OutlineColor", {0.9f, 0.1f, 0.6f, 1});
    box->SetFloat("_OutlineWidth", 0.15f);
    // 0.58 units right of the centre on the front face, 5.5 units away: past the box's 0.5, inside the outline.
    const float edge = 0.5f + 0.5f * 0.58f / (std::tan(glm::radians(30.0f)) * 5.5f * 180.0f / 320.0f);
    const Picture outlined = Draw();
    // The edge works out at about 0.66 of the width. The outline reaches 0.5 + 0.15 = 0.65 units
    // from the centre, so the point at 0.58 is inside it.
    ExpectColor(outlined.AtFraction(edge, 0.5f), {0.9f, 0.1f, 0.6f, 1}, 0.05f, "outline");
    render().settings.qualityLevel = 0;
    ExpectColor(Draw().AtFraction(edge, 0.5f), kSkyColor, 0.05f, "no outline at quality 0");
}

TEST_F(GlRenderTest, TransparentSurfacesBlendAndStripesScroll) {
    Box({0, 0, 2}, Flat({0, 0, 1, 1}))->transform().SetLocalScale({4, 4, 0.1f});
    auto glass = Flat({1, 0, 0, 0.5f});
    glass->transparent = true;
    Box({-0.6f, 0, 0}, glass);
    const Picture blended = Draw();
    // Alpha 0.5 gives half red plus half blue, (0.5, 0, 0.5). If the glass box's back face were
    // blended as well, the result would be (0.75, 0, 0.25) and fail.
    ExpectColor(blended.AtFraction(0.5f - 0.1f, 0.5f), {0.5f, 0, 0.5f, 1}, 0.05f, "half red over blue");

    auto stripes = Flat({0.2f, 0.2f, 0.2f, 1});
    stripes->mainTexture = "stripes";
    stripes->textureScale = {3, 3};
    MeshRenderer* panel = Box({0.9f, 0, 0}, stripes);
    panel->transform().SetLocalScale({1.5f, 1.5f, 0.1f});
    const Picture before = Draw();
    panel->SetTextureOffset("_MainTex", {0.17f, 0});
    const Picture after = Draw();
    int changed = 0;
    // The panel covers roughly x 97 to 167 and y 125 to 195 in pixels, so this window of 50 by 60
    // lies almost wholly on it. The limit of 300 asks for a tenth of its 3000 pixels to change.
    for (int y = 130; y < 190; ++y)
        for (int x = 120; x < 170; ++x) changed += glm::length(before.At(x, y) - after.At(x, y)) > 0.2f;
    EXPECT_GT(changed, 300) << "moving the offset moves the stripes";
    EXPECT_EQ(stripes->textureOffset, glm::vec2(0.0f)) << "the override leaves the material alone";
}

TEST_F(GlRenderTest, DistortionWobblesTheWholeScreen) {
    // Five touching boxes, alternately 0.4 below and above the middle and each in its own colour,
    // give plenty of edges for a small shift to show up.
    for (int i = 0; i < 5; ++i) Box({-2.0f + i, (i % 2) * 0.8f - 0.4f, 0}, Flat({0.2f * i, 0.3f, 1.0f - 0.2f * i, 1}));
    const Picture still = Draw(90, 160);
    camera->AddComponent<DistortionEffect>()->strength = 1.0f;
    tw.Step(30);  // the wobble moves with time
    const Picture wobbly = Draw(90, 160);
    int changed = 0;
    // Steps over whole pixels and compares red only. The bytes are promoted to int before the
    // subtraction, so a darker second value can't wrap round.
    for (std::size_t i = 0; i < still.rgb.size(); i += 3) changed += std::abs(still.rgb[i] - wobbly.rgb[i]) > 10;
    EXPECT_GT(changed, 200);
}

TEST_F(GlRenderTest, ScreenshotsAreWrittenAtTheAskedSize) {
    Box({0, 0, 0}, Flat({1, 0.5f, 0, 1}));
    // Half resolution and quality 2 affect how the scene is drawn, but the file must still have
    // the size asked for.
    render().settings.resolutionFactor = 0.5f;
    render().settings.qualityLevel = 2;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("render-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The odd width matters: 33 pixels make rows of 99 bytes, which GL's default 4-byte row
    // alignment would pad to 100 and so skew the picture.
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{33, 77}}) {
        const std::string path = (dir / ("shot-" + std::to_string(w) + ".png")).string();
        std::string error;
        ASSERT_TRUE(render().Screenshot(path, w, h, &error)) << error;
        int gotW = 0, gotH = 0, channels = 0;
        unsigned char* px = stbi_load(path.c_str(), &gotW, &gotH, &channels, 3);
        ASSERT_NE(px, nullptr) << path;
        EXPECT_EQ(gotW, w);
        EXPECT_EQ(gotH, h);
        // For 33 by 77 this is row 38, column 16, byte 3810. Red tells box from sky here, since
        // the sky's red is only 127.
        const unsigned char* centre = px + ((h / 2) * w + w / 2) * 3;
        EXPECT_GT(centre[0], 200) << "the box is in the middle of the picture";
        stbi_image_free(px);
    }
    std::string error;
    EXPECT_FALSE(render().Screenshot((dir / "no-such-folder" / "x.png").string(), 16, 16, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST_F(GlRenderTest, WindowTranslatesMouseAndTouchIntoPointerEvents) {
    std::vector<PointerEvent> events;
    window->PollEvents(events);  // drop anything queued before
    events.clear();
    const ScreenSize size = window->size();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 90;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared before each reuse to keep one event's fields from
    // showing up in the next; the queue holds its own copy.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;  // not a pointer
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 50;
    e.motion.y = 95;
    SDL_PushEvent(&e);
    // SDL gives touch positions as fractions of the window, so the expected pixels are these
    // values times the window's size. Finger 7 takes pointer 0 and 9 takes 1; lifting 7 frees 0
    // for finger 11.
    for (auto [type, finger, x] : {std::tuple{SDL_FINGERDOWN, 7, 0.25f}, std::tuple{SDL_FINGERDOWN, 9, 0.75f},
                                   std::tuple{SDL_FINGERUP, 7, 0.25f}, std::tuple{SDL_FINGERDOWN, 11, 0.5f}}) {
        e = {};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = 0.5f;
        SDL_PushEvent(&e);
    }
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    const WindowEvents result = window->PollEvents(events);
    EXPECT_TRUE(result.quit);
    // Eight events were pushed; the right button and the quit produce no pointer event, which
    // leaves six in the order they were pushed.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, PointerEventKind::Down);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, glm::vec2(40, 90));
    EXPECT_EQ(events[1].kind, PointerEventKind::Move);
    EXPECT_EQ(events[1].position, glm::vec2(50, 95));
    // Fingers: the first down is pointer 0, the second 1; a freed id goes to the next finger.
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_EQ(events[2].position, glm::vec2(0.25f * size.width, 0.5f * size.height));
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[4].kind, PointerEventKind::Up);
    EXPECT_EQ(events[4].pointerId, 0);
    EXPECT_EQ(events[5].pointerId, 0);
}

}  // namespace
}  // namespace engine::testing
