// Materials: overrides by property name, material files, and materials named in scene data.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/Data.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldRenderers.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// Checks how a surface's final values come about: a material's own fields, then a renderer's
// property block laid over them. One table pairs each block with a check that runs on the resolved
// parameters, and further tests do the same through renderers that share a material. The later
// tests write JSON files into a temporary folder that serves as the resource root, load them
// through the material library or build objects from scene data, and look at the results, error
// texts and log.
struct OverrideCase {
    const char* name;
    PropertyBlock block;
    std::function<void(const SurfaceParams&)> check;
};

// The checks rely on these values to tell an overridden property from one left alone, so changing
// a number here also means changing those, such as the shininess of 0.1. Each call returns a new
// material.
Material Base() {
    Material m("Base");
    m.color = {0.2f, 0.4f, 0.6f, 1.0f};
    m.shininess = 0.1f;
    m.mainTexture = "stripes";
    m.textureOffset = {0.5f, 0.0f};
    return m;
}

// The setters return the block, which lets a case chain several. The lambdas run only inside the
// test, after the material has been resolved.
const OverrideCase kOverrides[] = {
    {"colour", PropertyBlock().SetColor("_Color", {1, 0, 0, 1}),
     [](const SurfaceParams& s) { EXPECT_EQ(s.color, glm::vec4(1, 0, 0, 1)); EXPECT_FLOAT_EQ(s.shininess, 0.1f); }},
    {"shine keeps the colour", PropertyBlock().SetFloat("_Shininess", 0.05f).SetColor("_ReflectColor", glm::vec4(0.5f)),
     [](const SurfaceParams& s) {
         EXPECT_FLOAT_EQ(s.shininess, 0.05f);
         EXPECT_EQ(s.reflectColor, glm::vec4(0.5f));
         // Overriding two other properties must leave the material's own colour showing through.
         EXPECT_EQ(s.color, Base().color);
     }},
    {"texture offset scrolls without changing the texture", PropertyBlock().SetTextureOffset("_MainTex", {0.25f, 2.0f}),
     [](const SurfaceParams& s) {
         // The offset comes through as given: 2.0 is not wrapped into the range 0 to 1.
         EXPECT_EQ(s.textureOffset, glm::vec2(0.25f, 2.0f));
         // Compares addresses, so this holds only while repeated lookups of a built-in texture
         // return the same object.
         EXPECT_EQ(s.mainTexture, Texture::Builtin("stripes").get());
     }},
    {"outline under either name", PropertyBlock().SetColor("_OutlineColor", {0, 1, 0, 1}).SetFloat("_FirstOutlineWidth", 0.027f),
     [](const SurfaceParams& s) { EXPECT_EQ(s.outlineColor, glm::vec4(0, 1, 0, 1)); EXPECT_FLOAT_EQ(s.outlineWidth, 0.027f); }},
    {"a sprite as the main texture", PropertyBlock().SetTexture("_MainTex", "heart"),
     [](const SurfaceParams& s) { EXPECT_GT(s.atlasRect.z, 0.0f); }},
    {"unknown names change nothing", PropertyBlock().SetFloat("_Glossiness", 3.0f),
     [](const SurfaceParams& s) { EXPECT_EQ(s.color, Base().color); EXPECT_FLOAT_EQ(s.shininess, 0.1f); }},
};

class OverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(OverrideTest, ApplyOverTheMaterial) {
    const Material m = Base();
    // Resolve lays the block's entries over the material and returns the result. The material is
    // const here, so an override can't be written back into it.
    GetParam().check(m.Resolve(&GetParam().block.entries));
}

// Runs the test once per table row, so a new row is covered without further code; the rows show up
// in test names by index, from 0 to 5.
INSTANTIATE_TEST_SUITE_P(Properties, OverrideTest, ::testing::ValuesIn(kOverrides));

TEST(MaterialTest, RenderersSharingAMaterialKeepTheirOwnOverrides) {
    TestWorld tw;
    auto shared = std::make_shared<Material>(Base());
    auto* a = tw.Create("A")->AddComponent<MeshRenderer>();
    auto* b = tw.Create("B")->AddComponent<MeshRenderer>();
    // Both renderers point to the same material object; a write through one into it would show in
    // the other and in the checks on `shared`.
    a->material = b->material = shared;

    a->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(a->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->color(), Base().color);
    EXPECT_EQ(shared->color, Base().color);

    // A new block replaces the old one whole: colour after shine loses the shine.
    a->SetPropertyBlock(PropertyBlock().SetColor("_Color", {1, 1, 0, 1}).SetFloat("_Shininess", 0.05f));
    a->SetPropertyBlock(PropertyBlock().SetColor("_Color", {0, 0, 1, 1}));
    // The value falls back to the material's 0.1, not to the 0.05 of the block that was replaced.
    EXPECT_FLOAT_EQ(a->surface().shininess, 0.1f);
    EXPECT_EQ(a->color(), glm::vec4(0, 0, 1, 1));
}

// Values are written and read by name, and two names can lead to one field: the width set as
// _FirstOutlineWidth is read as _OutlineWidth. A name without a field of its own, like _Custom, is
// kept as well, with its components unclamped.
TEST(MaterialTest, NamedPropertiesReadBackWhatWasSet) {
    Material m;
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1.0f});
    m.SetFloat("_FirstOutlineWidth", 0.03f);
    m.SetColor("_Custom", {1, 2, 3, 4});
    m.SetTextureOffset("_MainTex", {1, 2});
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.03f);
    EXPECT_EQ(m.GetColor("_Custom"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(1, 2));
    EXPECT_TRUE(m.HasProperty("_Custom"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
}

class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ObjectReader finds components by their type names, so the render types have to be
        // registered before any scene data is built.
        RegisterRenderTypes();
        // Opening an output file does not create its folder, so without this the writes below
        // Materials would fail silently.
        std::filesystem::create_directories(folder / "Materials");
        tw.world().Module<Resources>().SetRoot(folder.path());
    }
    // Takes the path without its extension, the same form that Load is given. The temporary stream
    // closes at the end of the statement, so the text is on disk before the test goes on to load
    // it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / (path + ".json")) << text; }

    // Declared before the world, so it is destroyed after it: the files stay in place as long as
    // the world exists.
    testing::TempFolder folder;
    TestWorld tw;
    LogCapture log;
};

TEST_F(MaterialFileTest, LoadsOnceAndReportsBrokenFiles) {
    Write("Materials/Water", R"({"material": {"color": "#63C3EE", "shininess": 0.4, "mainTexture": "stripes",
                                 "textureScale": [2, 8], "transparent": true, "outlineWidth": 0.02,
                                 "ramp": [{"time": 0, "color": [1, 1, 1]}, {"time": 1, "color": "#000000"}]}})");
    Write("Materials/Typo", R"({"material": {"colour": "#FFFFFF"}})");
    Write("Materials/BadColor", R"({"material": {"color": "blue"}})");
    Write("Materials/NoTexture", R"({"material": {"mainTexture": "nonsense"}})");
    Write("Materials/NotOne", R"({"object": {"name": "x"}})");

    MaterialLibrary& lib = tw.world().Module<MaterialLibrary>();
    const MaterialRef water = lib.Load("Materials/Water");
    ASSERT_TRUE(water);
    // Pointer equality shows that the second Load hands out the first object instead of reading
    // the file into another one, which is what lets renderers share it.
    EXPECT_EQ(water, lib.Load("Materials/Water"));
    // 0x63 is 99, so the red channel becomes 99 / 255, about 0.388.
    EXPECT_NEAR(water->color.x, 0x63 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(water->shininess, 0.4f);
    EXPECT_EQ(water->textureScale, glm::vec2(2, 8));
    EXPECT_TRUE(water->transparent);
    ASSERT_TRUE(water->rampTexture);
    // The ramp is baked into a texture of fixed size, 128 by 2, however few keys the file gives;
    // here there are two.
    EXPECT_EQ(water->rampTexture->width(), 128);
    EXPECT_EQ(water->rampTexture->height(), 2);

    // Pairs each path with a piece of the message it must produce. The last one tries to leave the
    // resource root and must be turned down because of the path itself.
    const std::pair<const char*, const char*> broken[] = {
        {"Materials/Missing", "Missing.json"}, {"Materials/Typo", "unknown material key \"colour\""},
        {"Materials/BadColor", "\"color\""},   {"Materials/NoTexture", "nonsense"},
        {"Materials/NotOne", "one \"material\""}, {"../Outside", "may not contain"},
    };
    for (const auto& [path, why] : broken) {
        // A fresh string for each path, so a message left from an earlier failure can't satisfy
        // the search.
        std::string error;
        EXPECT_EQ(lib.Load(path, &error), nullptr) << path;
        EXPECT_NE(error.find(why), std::string::npos) << path << ": " << error;
    }
}

TEST_F(MaterialFileTest, SceneDataNamesMaterialsByPathOrInline) {
    Write("Materials/Red", R"({"material": {"color": [1, 0, 0, 1]}})");
    const Json spec = Json::parse(R"([
        {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "radius": 0.3,
            "material": "Materials/Red", "overrides": [{"name": "_Color", "value": [0, 1, 0, 1]}]}]},
        {"name": "Sign", "components": [{"type": "MeshRenderer", "material": {"color": "#3CCB5A", "shader": "Unlit"}}]}
    ])");
    ObjectReader reader(tw.world(), "test.json");
    const auto roots = reader.Build(spec, tw.world().scenes().activeScene());
    ASSERT_EQ(roots.size(), 2u) << reader.ErrorText();
    auto* ball = roots[0]->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh, PrimitiveType::Sphere);
    EXPECT_FLOAT_EQ(ball->radius, 0.3f);
    // A material named by path comes from the library, so the ball shares it with whoever loads
    // the same path. Its red stays untouched while the override makes this one ball green.
    EXPECT_EQ(ball->material, tw.world().Module<MaterialLibrary>().Load("Materials/Red"));
    EXPECT_EQ(ball->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(roots[1]->GetComponent<MeshRenderer>()->sharedMaterial().shader, ShaderKind::Unlit);

    // A reader of its own keeps the error text free of anything from the first build.
    ObjectReader bad(tw.world(), "bad.json");
    // One bad component makes Build return no roots at all. The data here is a single object, not
    // an array, which Build accepts too.
    EXPECT_TRUE(bad.Build(Json::parse(R"({"name": "X", "components": [{"type": "MeshRenderer", "material": "Materials/Nope"}]})"),
                          tw.world().scenes().activeScene())
                    .empty());
    EXPECT_NE(bad.ErrorText().find("Materials/Nope"), std::string::npos) << bad.ErrorText();
    // The search is case-sensitive, so the path "Materials/Nope" alone doesn't satisfy it: the
    // message must also contain the word in lower case, as the key is written.
    EXPECT_NE(bad.ErrorText().find("material"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(MaterialFileTest, AMissingTemplateShowsAMagentaBox) {
    ObjectReader reader(tw.world(), "track.json");
    const auto roots = reader.Build(Json::parse(R"({"name": "Tree", "template": "Decor/Nothing"})"),
                                    tw.world().scenes().activeScene());
    ASSERT_EQ(roots.size(), 1u) << reader.ErrorText();
    const auto* box = roots[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(box, nullptr) << "a placeholder the eye catches";
    EXPECT_EQ(box->mesh, PrimitiveType::Box);
    EXPECT_EQ(box->color(), glm::vec4(1, 0, 1, 1));
    EXPECT_TRUE(log.Contains("Decor/Nothing")) << log.Joined();
}

TEST_F(MaterialFileTest, EveryRenderComponentLoadsFromSceneData) {
    const Json spec = Json::parse(R"([
        {"name": "Cam", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.2, 0.3, 1]},
            {"type": "DistortionEffect", "strength": 0.4}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8}]},
        {"name": "Rain", "components": [{"type": "ParticleSystem", "preset": "Rain", "loop": true,
                                         "settings": {"burst": 3, "colors": [[1, 0, 0, 1]]}}]},
        {"name": "Guide", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 4]], "startWidth": 0.3}]},
        {"name": "Icon", "components": [{"type": "SpriteRenderer", "sprite": "coin", "billboard": false}]},
        {"name": "Sign", "components": [{"type": "TextMesh", "text": "Level 2", "anchor": "LowerCenter"}]}
    ])");
    // The tag has to be known to the world before the build, because the camera carries it and the
    // last check finds the main camera through it.
    tw.world().layers().SetTags({"MainCamera"});
    ObjectReader reader(tw.world(), "all.json");
    const auto roots = reader.Build(spec, tw.world().scenes().activeScene());
    // Fatal on purpose, since the lines below index all six roots. They come back in the order of
    // the array.
    ASSERT_EQ(roots.size(), 6u) << reader.ErrorText();
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<Camera>()->fieldOfView, 50.0f);
    EXPECT_EQ(roots[0]->GetComponent<Camera>()->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<DistortionEffect>()->strength, 0.4f);
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<Light>()->intensity, 0.8f);
    auto* rain = roots[2]->GetComponent<ParticleSystem>();
    EXPECT_EQ(rain->preset, ParticlePreset::Rain);
    EXPECT_EQ(rain->settings.burst, 3);
    // The list in the data has to end up as the whole list: one colour, with nothing from the
    // preset in addition.
    ASSERT_EQ(rain->settings.colors.size(), 1u);
    EXPECT_EQ(roots[3]->GetComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_FALSE(roots[4]->GetComponent<SpriteRenderer>()->billboard);
    EXPECT_EQ(roots[5]->GetComponent<TextMesh>()->anchor, TextAnchor::LowerCenter);
    EXPECT_EQ(Camera::main(), roots[0]->GetComponent<Camera>());
}

}  // namespace
}  // namespace engine::testing
