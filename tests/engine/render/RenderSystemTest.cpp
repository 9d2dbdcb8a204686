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

// Builds small worlds and checks what the render system collects from them. Tests add cameras and
// renderers to a TestWorld, then go one of two ways: stepping the world draws a frame, whose
// totals are read from the null backend, while BuildFrame returns the gathered lists and batches
// for direct inspection without drawing. The camera tests ask the render system or the camera
// itself instead. The last test leaves the fixture aside because it needs a render system that
// starts without a backend.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto null = std::make_unique<NullRenderer>(ScreenSize{540, 960});
        // Taken before the move, since the render system owns the renderer afterwards. The pointer
        // holds as long as no test in this fixture sets another renderer.
        nullRenderer = null.get();
        render().SetRenderer(std::move(null));
    }
    RenderSystem& render() { return tw.world().Module<RenderSystem>(); }
    // The default position puts the origin ten units ahead, as the camera looks along +z. Tag and
    // position are set before the camera component is added.
    Camera* AddCamera(const char* name, glm::vec3 at = {0, 0, -10}, const char* tag = nullptr) {
        GameObject* o = tw.Create(name);
        if (tag) o->SetTag(tag);
        o->transform().SetPosition(at);
        return o->AddComponent<Camera>();
    }
    // The material may stay null; such a mesh is still drawn and counted. The mesh keeps its
    // default shape unless the caller changes it through the returned pointer.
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
    // The only mesh that counts as culled. The disabled and the hidden one are left out of both
    // totals, so two draws remain.
    AddMesh("Behind", {0, 0, -20});
    AddMesh("Disabled", {0, 0, 0})->SetEnabled(false);
    AddMesh("Hidden", {0, 0, 0})->gameObject().SetActive(false);
    auto* burst = tw.Create("Burst")->AddComponent<ParticleSystem>();
    burst->settings.burst = 7;
    // With no steady emission and a lifetime longer than the test, the count stays at exactly the
    // seven of the burst.
    burst->settings.rate = 0.0f;
    burst->settings.lifetime = {5, 5};
    tw.Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = "heart";
    // Has no sprite name, so it must add nothing: the expected sprite count is one.
    tw.Create("Nameless sprite")->AddComponent<SpriteRenderer>();
    auto* line = tw.Create("Line")->AddComponent<LineRenderer>();
    // Three points make two segments, hence two quads.
    line->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    tw.Create("Label")->AddComponent<TextMesh>()->text = "Hello";

    tw.Step(2);
    const RenderStats& s = nullRenderer->stats();
    // Frames add up over the steps, while the other numbers describe the latest frame alone;
    // summed over both, the mesh draws would be 4.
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
    // The counts change only when a frame is drawn, so another step is needed to see the line
    // gone.
    tw.Step();
    EXPECT_EQ(nullRenderer->stats().lines, 0);
}

TEST_F(RenderSystemTest, NoCameraDrawsNoScene) {
    AddMesh("Box", {0, 0, 0});
    tw.Step();
    // The frame itself still reaches the backend; just its scene is empty.
    EXPECT_EQ(nullRenderer->stats().frames, 1u);
    EXPECT_EQ(nullRenderer->stats().meshDraws, 0);
}

TEST_F(RenderSystemTest, RenderersOfOneMeshShareABatchWhateverTheirColourOrSize) {
    AddCamera("Cam");
    auto red = std::make_shared<Material>("Red"), blue = std::make_shared<Material>("Blue");
    red->color = {1, 0, 0, 1};
    blue->color = {0, 0, 1, 1};
    blue->shininess = 0.5f;
    for (int i = 0; i < 6; ++i) {
        // Spreads the boxes over x = -1, 0, 1 and z = 0 to 5 and alternates the materials, so
        // neighbours in depth differ in colour and shine.
        MeshRenderer* box = AddMesh("Box", {static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i)}, i % 2 ? red : blue);
        box->size = glm::vec3(0.5f + 0.25f * static_cast<float>(i));
        box->SetColor("_Color", {0.1f * static_cast<float>(i), 1, 0, 1});
    }
    const FrameData& f = render().BuildFrame(100, 100);
    ASSERT_EQ(f.opaque.size(), 6u);
    ASSERT_EQ(f.opaqueBatches.size(), 1u) << "boxes of any size, colour and shine are one instanced call";
    for (std::size_t i = 1; i < f.opaque.size(); ++i) {
        EXPECT_EQ(f.opaque[i].mesh, f.opaque[0].mesh);
        EXPECT_LE(f.opaque[i - 1].distance, f.opaque[i].distance) << "near to far within a batch";
    }
    // The shared unit box is stretched to each renderer's size by its model matrix.
    std::vector<float> sizes;
    // Column 1 of the model matrix is the stretched y axis, so its length is the box's height. The
    // draws are ordered by distance, so the heights are sorted before comparing with 0.5, 0.75 and
    // so on up to 1.75.
    for (const MeshDraw& d : f.opaque) sizes.push_back(glm::length(glm::vec3(d.model[1])));
    std::sort(sizes.begin(), sizes.end());
    for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], 0.5f + 0.25f * static_cast<float>(i), 1e-5f);
}

TEST_F(RenderSystemTest, BatchesSplitWhereOneCallCannotVary) {
    AddCamera("Cam");
    // Each of the other two materials differs from the plain one in a single property that has to
    // split a batch.
    auto plain = std::make_shared<Material>("Plain"), striped = std::make_shared<Material>("Striped"),
         flat = std::make_shared<Material>("Flat");
    striped->mainTexture = "stripes";
    flat->shader = ShaderKind::Unlit;
    struct Case {
        const char* name;
        PrimitiveType mesh;
        MaterialRef material;
        float z;
    } cases[] = {
        {"near plain box", PrimitiveType::Box, plain, 3},   {"far plain box", PrimitiveType::Box, plain, 9},
        {"striped box", PrimitiveType::Box, striped, 5},    {"flat box", PrimitiveType::Box, flat, 6},
        {"plain sphere", PrimitiveType::Sphere, plain, 1},  {"plain capsule", PrimitiveType::Capsule, plain, 7},
    };
    // The plain boxes at z = 3 and 9 have other draws between them in depth and must still end up
    // together, which makes five batches out of six meshes.
    for (const Case& c : cases) AddMesh(c.name, {0, 0, c.z}, c.material)->mesh = c.mesh;
    const FrameData& f = render().BuildFrame(100, 100);
    ASSERT_EQ(f.opaque.size(), 6u);
    ASSERT_EQ(f.opaqueBatches.size(), 5u) << "a texture, a shader or a mesh of its own each split";
    // The first draw of a batch is its nearest, so comparing first draws gives the order of the
    // batches: sphere, plain boxes, striped, flat, capsule.
    for (std::size_t i = 1; i < f.opaqueBatches.size(); ++i)
        EXPECT_LT(f.opaque[f.opaqueBatches[i - 1].first].distance, f.opaque[f.opaqueBatches[i].first].distance)
            << "the batch nearest the camera is drawn first";
    // A batch is a range, first and count, into the opaque list.
    for (const MeshBatch& b : f.opaqueBatches)
        for (std::uint32_t i = b.first + 1; i < b.first + b.count; ++i) EXPECT_TRUE(SameBatch(f.opaque[b.first], f.opaque[i]));
    EXPECT_EQ(nullRenderer->stats().meshBatches, 0) << "counted when a frame is drawn";
    tw.Step();
    EXPECT_EQ(nullRenderer->stats().meshBatches, 5);
}

TEST_F(RenderSystemTest, TransparentDrawsGoFarToNearAndBatchOnlyWhereTheyFollowEachOther) {
    AddCamera("Cam");
    auto glass = std::make_shared<Material>("Glass"), tinted = std::make_shared<Material>("Tinted");
    glass->transparent = tinted->transparent = true;
    glass->color.w = 0.5f;
    tinted->color = {1, 0, 0, 0.5f};
    tinted->mainTexture = "dots";
    // far to near: glass, glass, tinted, glass
    for (auto [z, material] : {std::pair{2.0f, glass}, {8.0f, glass}, {5.0f, tinted}, {9.0f, glass}}) AddMesh("Pane", {0, 0, z}, material);
    // The renderer's own colour replaces the material's alpha of 0.5 with 0.
    AddMesh("Invisible", {0, 0, 4}, glass)->SetColor("_Color", {1, 1, 1, 0});
    const FrameData& f = render().BuildFrame(100, 100);
    ASSERT_EQ(f.transparent.size(), 4u) << "a surface with no alpha is not drawn";
    for (std::size_t i = 1; i < f.transparent.size(); ++i) EXPECT_GT(f.transparent[i - 1].distance, f.transparent[i].distance);
    // Blending depends on order, so the glass at 2 cannot join the glass at 9 and 8 across the
    // tinted pane at 5.
    ASSERT_EQ(f.transparentBatches.size(), 3u);
    EXPECT_EQ(f.transparentBatches[0].count, 2u);
    EXPECT_EQ(f.transparentBatches[1].count, 1u);
    EXPECT_EQ(f.transparentBatches[2].count, 1u);
}

TEST_F(RenderSystemTest, OutlinesBatchByMeshAndThoseTooThinToSeeAreLeftOut) {
    AddCamera("Cam", {0, 0, -10});
    auto outlined = std::make_shared<Material>("Outlined"), striped = std::make_shared<Material>("Striped");
    outlined->outlineWidth = 0.05f;
    striped->outlineWidth = 0.05f;
    striped->mainTexture = "stripes";
    AddMesh("Box", {0, 0, 0}, outlined);
    AddMesh("Striped box", {1, 0, 0}, striped);
    AddMesh("Sphere", {-1, 0, 0}, outlined)->mesh = PrimitiveType::Sphere;
    AddMesh("Far box", {0, 0, 990}, outlined);  // 0.05 m a kilometre away: far under a pixel
    const FrameData& f = render().BuildFrame(540, 960);
    // The far box loses its outline only; its surface is still drawn, so there are four opaque
    // draws and three outlines.
    ASSERT_EQ(f.opaque.size(), 4u);
    EXPECT_EQ(f.outlined.size(), 3u);
    ASSERT_EQ(f.outlineBatches.size(), 2u) << "outlines are flat colour: textures do not split them";
    // Two lookups are needed here: a batch is a range in outlined, whose entries are indices into
    // opaque.
    for (const MeshBatch& b : f.outlineBatches)
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i)
            EXPECT_EQ(f.opaque[f.outlined[i]].mesh, f.opaque[f.outlined[b.first]].mesh);

    render().settings.qualityLevel = 0;
    EXPECT_TRUE(render().BuildFrame(540, 960).outlined.empty()) << "quality 0 draws no outlines";
}

TEST_F(RenderSystemTest, RoundShapesFarAwayAreDrawnWithFewerSegments) {
    AddCamera("Cam", {0, 0, -10});
    MeshRenderer* near = AddMesh("Near ball", {0, 0, 0});
    MeshRenderer* far = AddMesh("Far ball", {0, 0, 400});
    // Moved to x = 4 so that the lookup by position below can tell it from the other far ball.
    MeshRenderer* counted = AddMesh("Far ball of eight sides", {4, 0, 400});
    for (MeshRenderer* r : {near, far, counted}) r->mesh = PrimitiveType::Sphere;
    counted->segments = 8;
    const FrameData& f = render().BuildFrame(540, 960);
    ASSERT_EQ(f.opaque.size(), 3u);
    // Finds a draw by the translation in column 3 of its model matrix, because the draws come
    // sorted and not in the order they were added.
    auto trianglesAt = [&f](glm::vec2 xz) {
        for (const MeshDraw& d : f.opaque)
            if (glm::length(glm::vec2(d.model[3].x, d.model[3].z) - xz) < 1e-3f) return d.mesh->indices.size() / 3;
        // Marks the test as failed without stopping it. The zero returned afterwards would
        // otherwise satisfy the "fewer triangles" check.
        ADD_FAILURE() << "nothing drawn at " << xz.x << " " << xz.y;
        return std::size_t{0};
    };
    // meshData(2) gives the mesh at quality 2 without regard to its size on screen.
    EXPECT_EQ(trianglesAt({0, 0}), near->meshData(2).indices.size() / 3) << "full detail up close";
    EXPECT_LT(trianglesAt({0, 400}) * 8, trianglesAt({0, 0})) << "a ball a few pixels wide needs few triangles";
    EXPECT_EQ(trianglesAt({4, 400}), counted->meshData(2).indices.size() / 3) << "a segment count set in the data is kept";
}

TEST_F(RenderSystemTest, TheScreenShowsTheLatestCameraOfTheHighestDepth) {
    Camera* main = AddCamera("Main", {0, 0, -10}, "MainCamera");
    EXPECT_EQ(render().screenCamera(), main);
    EXPECT_EQ(Camera::main(), main);

    // Untagged and at the same depth as the first camera, so only the order of appearance decides.
    Camera* menu = AddCamera("Menu");
    EXPECT_EQ(render().screenCamera(), menu) << "a camera shown later takes the screen";
    EXPECT_EQ(Camera::main(), main) << "the main camera is the tagged one";
    menu->gameObject().SetActive(false);
    EXPECT_EQ(render().screenCamera(), main) << "hiding it gives the screen back";

    main->depth = 1.0f;
    // Showing the menu again makes it the latest camera, yet the greater depth of the main camera
    // outweighs that.
    menu->gameObject().SetActive(true);
    EXPECT_EQ(render().screenCamera(), main) << "depth first";

    main->gameObject().SetActive(false);
    // The menu is still active but lacks the tag, so it does not step in as the main camera.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderSystemTest, CameraMapsBetweenWorldAndScreen) {
    Camera* cam = AddCamera("Cam", {0, 0, -10});
    const ScreenSize screen{540, 960};
    // A point straight ahead lands in the middle, at half of 540 and half of 960. The z that comes
    // back is the distance in front of the camera, here 10.
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x is to the right and +y up on screen (whose y grows downwards).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, screen).x, 270.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}, screen).y, 480.0f);
    // A point behind the camera gives a negative z, which is how callers can tell it apart.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}, screen).z, 0.0f);

    glm::vec3 origin, dir;
    // Takes no screen size, so these pixels have to fit the 540 x 960 given to the renderer in
    // SetUp.
    cam->ScreenPointToRay({270.0f, 480.0f}, origin, dir);
    EXPECT_NEAR(dir.z, 1.0f, 1e-4f);
    cam->ScreenPointToRay({540.0f, 480.0f}, origin, dir);
    EXPECT_GT(dir.x, 0.0f);
}

TEST_F(RenderSystemTest, SettingsReachTheFrameWithinTheirRanges) {
    Camera* cam = AddCamera("Cam");
    // Both settings lie outside their ranges on purpose: 7 comes down to 2, and 0.05 goes up to
    // 0.25.
    render().settings.qualityLevel = 7;
    render().settings.resolutionFactor = 0.05f;
    auto* wobble = cam->gameObject().AddComponent<DistortionEffect>();
    wobble->strength = 0.7f;
    const FrameData& f = render().BuildFrame(10, 10);
    EXPECT_EQ(f.quality, 2);
    EXPECT_FLOAT_EQ(f.resolutionFactor, 0.25f);
    EXPECT_FLOAT_EQ(f.distortion, 0.7f);
    wobble->SetEnabled(false);
    // The effect is read anew for each frame, so disabling it brings the distortion back to zero.
    EXPECT_FLOAT_EQ(render().BuildFrame(10, 10).distortion, 0.0f);
}

TEST(RenderSystemWithoutBackend, DrawsNothingAndRefusesScreenshots) {
    TestWorld tw;
    RenderSystem& rs = tw.world().Module<RenderSystem>();
    tw.Create("Cam")->AddComponent<Camera>();
    // Stepping with a camera but no backend has to get through without a failure.
    tw.Step();
    TempFolder folder;
    const std::string never = (folder / "never.png").string();
    std::string error;
    EXPECT_FALSE(rs.Screenshot(never, 64, 64, &error));
    EXPECT_NE(error.find("no renderer"), std::string::npos) << error;

    // With a backend set, the refusal has to give a different reason, as this one produces no
    // image.
    rs.SetRenderer(std::make_unique<NullRenderer>());
    EXPECT_FALSE(rs.Screenshot(never, 64, 64, &error));
    EXPECT_NE(error.find("null renderer"), std::string::npos) << error;
    // The same renderer is still in place, so the message shows that an empty size is reported
    // ahead of the missing image support.
    EXPECT_FALSE(rs.Screenshot(never, 0, 64, &error));
    EXPECT_NE(error.find("0 x 64"), std::string::npos) << error;
    // Checked last so that it covers all three refused attempts, which share one path.
    EXPECT_FALSE(std::filesystem::exists(never));
}

}  // namespace
}  // namespace engine::testing
