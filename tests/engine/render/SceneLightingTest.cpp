// A scene's sky, fog and ambient light come from its SceneLighting; the one enabled last is in
// force, and taking it away hands the picture back to the one before or to no sky at all.
#include <gtest/gtest.h>

#include "engine/data/Data.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

// The middle key at 0.45 is the horizon colour. The first test expects fog taken from the sky to
// match it, so moving this key changes what that test should see.
MaterialRef Sky(const char* bottom, const char* horizon, const char* top) {
    auto m = std::make_shared<Material>("Sky");
    m->shader = ShaderKind::Sky;
    ColorGradient g;
    g.keys = {{0.0f, HexColor(bottom)}, {0.45f, HexColor(horizon)}, {1.0f, HexColor(top)}};
    m->rampTexture = Texture::FromGradient(g);
    return m;
}

// The tolerance of 0.01 leaves room for a colour read back from a ramp texture, which need not
// equal the gradient key exactly.
void ExpectColorNear(const glm::vec4& got, const glm::vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << " channel " << i;
}

class SceneLightingTest : public ::testing::Test {
protected:
    // The member tw is already constructed when this body runs. The types are registered here so
    // that scene data can name a component by a string such as "SceneLighting".
    SceneLightingTest() { RegisterRenderTypes(); }
    // Returns the live settings by reference, so every expectation reads what the latest Apply or
    // enable change wrote.
    RenderSettings& settings() { return tw.world().Module<RenderSystem>().settings; }
    // The component is enabled inside AddComponent, before its sky and fogEnd are set, so it is
    // already the last one enabled when Apply pushes the real values. The returned pointer belongs
    // to the object, not to the caller.
    SceneLighting* Add(const char* name, MaterialRef sky, float fogEnd) {
        GameObject* o = tw.Create(name);
        auto* l = o->AddComponent<SceneLighting>();
        l->sky = std::move(sky);
        l->fogEnd = fogEnd;
        l->Apply();  // fields set after AddComponent's OnEnable
        return l;
    }
    TestWorld tw;
};

TEST_F(SceneLightingTest, SetsSkyFogAndAmbientWithTheFogTakenFromTheHorizon) {
    const MaterialRef noon = Sky("#FFFFFF", "#DDEEFF", "#5FA8F5");
    SceneLighting* l = Add("Lighting", noon, 60.0f);
    EXPECT_EQ(settings().skybox, noon);
    EXPECT_TRUE(settings().fog);
    EXPECT_FLOAT_EQ(settings().fogEnd, 60.0f);
    ExpectColorNear(settings().fogColor, HexColor("#DDEEFF"), "fog at the horizon");

    // With fogFromSky off, the component's own fogColor is used although a sky is still set.
    l->fogFromSky = false;
    l->fogColor = HexColor("#FFB6C1");
    l->ambientColor = glm::vec4(0.3f, 0.3f, 0.4f, 1.0f);
    l->Apply();
    ExpectColorNear(settings().fogColor, HexColor("#FFB6C1"), "fog colour set by hand");
    EXPECT_EQ(settings().ambientColor, glm::vec4(0.3f, 0.3f, 0.4f, 1.0f));

    // Without a sky there is no horizon to sample, so fogFromSky falls back to fogColor, still the
    // pink set above.
    l->sky = nullptr;
    l->fogFromSky = true;
    l->Apply();
    ExpectColorNear(settings().fogColor, HexColor("#FFB6C1"), "no sky to take the fog from");
}

TEST_F(SceneLightingTest, TheLastEnabledIsInForceAndTheOneBeforeComesBack) {
    const MaterialRef dawn = Sky("#FFE5B4", "#FFD0C0", "#FFB6C1");
    const MaterialRef night = Sky("#4B3A78", "#2A2A60", "#101438");
    SceneLighting* first = Add("Old scene", dawn, 50.0f);
    SceneLighting* second = Add("New scene", night, 80.0f);
    EXPECT_EQ(settings().skybox, night);

    // The new value stays in the component although it isn't written to the settings. It shows up
    // below as 10 once the second lighting is gone.
    first->fogEnd = 10.0f;
    first->Apply();
    EXPECT_FLOAT_EQ(settings().fogEnd, 80.0f) << "a lighting not in force writes nothing";

    // Deactivating the whole object counts as losing the lighting, just as SetEnabled(false) does
    // further down.
    second->gameObject().SetActive(false);
    EXPECT_EQ(settings().skybox, dawn);
    EXPECT_FLOAT_EQ(settings().fogEnd, 10.0f);

    second->gameObject().SetActive(true);
    EXPECT_EQ(settings().skybox, night) << "enabled again, it is the last one again";
    first->SetEnabled(false);
    EXPECT_EQ(settings().skybox, night) << "losing one that is not in force changes nothing";

    // The first lighting is still disabled from the step above, so there is none to fall back on.
    second->SetEnabled(false);
    EXPECT_EQ(settings().skybox, nullptr);
    EXPECT_FALSE(settings().fog) << "no lighting left: no sky and no fog";
}

TEST_F(SceneLightingTest, ReadsFromSceneDataWithAnInlineSky) {
    const Json spec = Json::parse(R"({"name": "Lighting", "components": [{"type": "SceneLighting",
        "sky": {"shader": "Sky", "ramp": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#5FA8F5"}]},
        "fogStart": 12, "fogEnd": 40, "ambientColor": [0.5, 0.5, 0.6, 1]}]})");
    ObjectReader reader(tw.world(), "lighting.json");
    // No Apply is called here: building the object has to enable the component after its fields
    // are read, or the settings would miss them.
    const auto roots = reader.Build(spec, tw.world().scenes().activeScene());
    ASSERT_EQ(roots.size(), 1u) << reader.ErrorText();
    ASSERT_NE(settings().skybox, nullptr) << "the scene's sky is in force once it is loaded";
    EXPECT_EQ(settings().skybox->shader, ShaderKind::Sky);
    EXPECT_FLOAT_EQ(settings().fogStart, 12.0f);
    EXPECT_FLOAT_EQ(settings().fogEnd, 40.0f);
    EXPECT_EQ(settings().ambientColor, glm::vec4(0.5f, 0.5f, 0.6f, 1.0f));
}

}  // namespace
}  // namespace engine::testing
