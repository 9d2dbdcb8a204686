// What the render system gathers each frame, checked through the null backend's counts, and
// which camera the screen shows.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto null = std::make_unique<NullRenderer>(ScreenSize{540, 960});
        nullRenderer = null.get();
        render().SetRenderer(std::move(null));
    }
    RenderSystem& render() { return tw.world().Module<RenderSystem>(); }
    Camera* AddCamera(const char* name, glm::vec3 at = {0, 0, -10}, const char* tag = nullptr) {
        GameObject* o = tw.Create(name);
        if (tag) o->SetTag(tag);
        o->transform().SetPosition(at);
        return o->AddComponent<Camera>();
    }
    MeshRenderer* AddMesh(const char* name, glm::vec3 at, MaterialRef material = nullptr) {
        GameObject* o = tw.Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material = std::move(material);
        return r;
    }

    TestWorld tw;
    NullRenderer* nullRenderer = nullptr;
};

TEST_F(RenderSystemTest, NullRendererCountsWhatIsVisible) {
    AddCamera("Cam", {0, 0, -10}, "MainCamera");
    AddMesh("Ahead", {0, 0, 0});
    AddMesh("Aside", {2, 1, 5});
    AddMesh("Behind", {0, 0, -20});
    AddMesh("Disabled", {0, 0, 0})->SetEnabled(false);
    AddMesh("Hidden", {0, 0, 0})->gameObject().SetActive(false);
    auto* burst = tw.Create("Burst")->AddComponent<ParticleSystem>();
    burst->settings.burst = 7;
    burst->settings.rate = 0.0f;
    burst->settings.lifetime = {5, 5};
    tw.Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = "heart";
    tw.Create("Nameless sprite")->AddComponent<SpriteRenderer>();
    auto* line = tw.Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    tw.Create("Label")->AddComponent<TextMesh>()->text = "Hello";

    tw.Step(2);
    const RenderStats& s = nullRenderer->stats();
    EXPECT_EQ(s.frames, 2u);
    EXPECT_EQ(s.meshDraws, 2);
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.particles, 7);
    EXPECT_EQ(s.sprites, 1);
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.textMeshes, 1);
    EXPECT_EQ(s.sceneQuads, 7 + 1 + 2 + 5);  // particles, sprite, line segments, glyphs
    EXPECT_FALSE(s.skyDrawn);

    // A destroyed renderer is gone from the next frame.
    tw.world().DestroyImmediate(line->gameObject());
    tw.Step();
    EXPECT_EQ(nullRenderer->stats().lines, 0);
}

TEST_F(RenderSystemTest, NoCameraDrawsNoScene) {
    AddMesh("Box", {0, 0, 0});
    tw.Step();
    EXPECT_EQ(nullRenderer->stats().frames, 1u);
    EXPECT_EQ(nullRenderer->stats().meshDraws, 0);
}

TEST_F(RenderSystemTest, OpaqueDrawsGroupByMaterialAndTransparentOnesGoFarToNear) {
    AddCamera("Cam");
    auto a = std::make_shared<Material>("A"), b = std::make_shared<Material>("B"), glass = std::make_shared<Material>("Glass");
    glass->transparent = true;
    glass->color.w = 0.5f;
    for (int i = 0; i < 6; ++i) AddMesh("Solid", {static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i)}, i % 2 ? a : b);
    for (float z : {2.0f, 8.0f, 5.0f}) AddMesh("Glass", {0, 0, z}, glass);
    const FrameData& f = render().BuildFrame(100, 100);
    ASSERT_EQ(f.opaque.size(), 6u);
    int changes = 0;
    for (std::size_t i = 1; i < f.opaque.size(); ++i) changes += f.opaque[i].batchKey != f.opaque[i - 1].batchKey;
    EXPECT_EQ(changes, 1) << "all draws of one material together";
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_GT(f.transparent[0].distance, f.transparent[1].distance);
    EXPECT_GT(f.transparent[1].distance, f.transparent[2].distance);
}

TEST_F(RenderSystemTest, TheScreenShowsTheLatestCameraOfTheHighestDepth) {
    Camera* main = AddCamera("Main", {0, 0, -10}, "MainCamera");
    EXPECT_EQ(render().screenCamera(), main);
    EXPECT_EQ(Camera::main(), main);

    Camera* menu = AddCamera("Menu");
    EXPECT_EQ(render().screenCamera(), menu) << "a camera shown later takes the screen";
    EXPECT_EQ(Camera::main(), main) << "the main camera is the tagged one";
    menu->gameObject().SetActive(false);
    EXPECT_EQ(render().screenCamera(), main) << "hiding it gives the screen back";

    main->depth = 1.0f;
    menu->gameObject().SetActive(true);
    EXPECT_EQ(render().screenCamera(), main) << "depth first";

    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderSystemTest, CameraMapsBetweenWorldAndScreen) {
    Camera* cam = AddCamera("Cam", {0, 0, -10});
    const ScreenSize screen{540, 960};
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x is to the right and +y up on screen (whose y grows downwards).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, screen).x, 270.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}, screen).y, 480.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}, screen).z, 0.0f);

    glm::vec3 origin, dir;
    cam->ScreenPointToRay({270.0f, 480.0f}, origin, dir);
    EXPECT_NEAR(dir.z, 1.0f, 1e-4f);
    cam->ScreenPointToRay({540.0f, 480.0f}, origin, dir);
    EXPECT_GT(dir.x, 0.0f);
}

TEST_F(RenderSystemTest, SettingsReachTheFrameWithinTheirRanges) {
    Camera* cam = AddCamera("Cam");
    render().settings.qualityLevel = 7;
    render().settings.resolutionFactor = 0.05f;
    auto* wobble = cam->gameObject().AddComponent<DistortionEffect>();
    wobble->strength = 0.7f;
    const FrameData& f = render().BuildFrame(10, 10);
    EXPECT_EQ(f.quality, 2);
    EXPECT_FLOAT_EQ(f.resolutionFactor, 0.25f);
    EXPECT_FLOAT_EQ(f.distortion, 0.7f);
    wobble->SetEnabled(false);
    EXPECT_FLOAT_EQ(render().BuildFrame(10, 10).distortion, 0.0f);
}

TEST(RenderSystemWithoutBackend, DrawsNothingAndRefusesScreenshots) {
    TestWorld tw;
    RenderSystem& rs = tw.world().Module<RenderSystem>();
    tw.Create("Cam")->AddComponent<Camera>();
    tw.Step();
    TempFolder folder;
    const std::string never = (folder / "never.png").string();
    std::string error;
    EXPECT_FALSE(rs.Screenshot(never, 64, 64, &error));
    EXPECT_NE(error.find("no renderer"), std::string::npos) << error;

    rs.SetRenderer(std::make_unique<NullRenderer>());
    EXPECT_FALSE(rs.Screenshot(never, 64, 64, &error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
    EXPECT_FALSE(rs.Screenshot(never, 0, 64, &error));
    EXPECT_NE(error.find("0 x 64"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
}  // namespace engine::testing
