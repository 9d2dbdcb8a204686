// The level's screenshot button: the picture beside the save, named by the level number, of the
// main camera's view without the interface; the taken picture shown and the level completed a
// second later; and the runs that have nowhere or nothing to take it with.
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "engine/platform/Platform.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameData.h"
#include "game/services/ServiceTypes.h"
#include "game/core/TakeScreenShot.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

// The tests press the button by calling CaptureImage, then look at the file on disk, the image
// shown and the stored level. The world's store decides the folder and LevelNo the file name, so
// both are set before the capture wherever the path matters. The first test runs without a
// renderer, the picture tests read real pixels back through a GL fixture, and the last one plays
// in a shipped level to see the completion that follows.
TakeScreenShot& Button(engine::testing::TestWorld& tw, engine::GameObject* clicked) {
    return AddWoken<TakeScreenShot>(tw, "Shot Button", [clicked](TakeScreenShot& s) { s.clickedImage = clicked; });
}

// The object starts inactive, so finding it active after a capture proves that the capture
// switched it on.
engine::GameObject* Hidden(engine::testing::TestWorld& tw, const char* name) {
    engine::GameObject* o = tw.Create(name);
    o->SetActive(false);
    return o;
}

TEST(TakeScreenShotTest, WithoutAPictureOrAFolderItSaysSoAndStillShowsTheTakenImage) {
    const engine::testing::TempFolder folder;
    for (const bool withSave : {false, true}) {
        SCOPED_TRACE(withSave ? "a save file but no renderer" : "saves kept in memory");
        // The log is captured before the world is made, and each pass gets a fresh pair, so a
        // message from the first pass cannot satisfy the second.
        engine::testing::LogCapture log;
        engine::testing::TestWorld tw;
        RegisterServiceTypes();
        if (withSave) tw.world().Module<engine::Platform>().SetStore(engine::SqliteStore::Open(folder.path()));
        GameData::SetLevelNo(3);
        engine::GameObject* clicked = Hidden(tw, "Clicked");
        Button(tw, clicked).CaptureImage();
        EXPECT_TRUE(clicked->activeSelf());
        // The path depends on the store alone: with a save it is already 3.png in that folder
        // although no picture can be taken, and without one it is empty.
        EXPECT_EQ(TakeScreenShot::ScreenshotPath(), withSave ? folder / "3.png" : std::filesystem::path());
        EXPECT_TRUE(log.Contains(withSave ? "no renderer" : "no data folder")) << log.Joined();
        EXPECT_FALSE(std::filesystem::exists(folder / "3.png"));
    }
}

class TakeScreenShotPictureTest : public engine::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the world is used.
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterServiceTypes();
        tw.world().Module<engine::Platform>().SetStore(engine::SqliteStore::Open(folder.path()));
    }
    engine::GameObject* CameraAt(const char* name, glm::vec3 at, float depth) {
        engine::GameObject* o = tw.Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::Camera>()->depth = depth;
        return o;
    }
    void Box(glm::vec3 at, glm::vec4 color) {
        engine::GameObject* o = tw.Create("Box");
        o->transform().SetPosition(at);
        auto material = std::make_shared<engine::Material>();
        // Unlit keeps the box's colour independent of lights, so the pixel limits in the test can
        // be worked out from the material.
        material->shader = engine::ShaderKind::Unlit;
        material->color = color;
        o->AddComponent<engine::MeshRenderer>()->material = material;
    }

    engine::testing::TempFolder folder;
};

TEST_F(TakeScreenShotPictureTest, ThePictureIsTheMainCamerasViewAtTheAskedSizeWithoutTheInterface) {
    engine::GameObject* main = CameraAt("Main Camera", {0, 0, -6}, 0);
    main->SetTag("MainCamera");
    Box({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    // Its depth of 5 puts it above the main camera's 0, so a plain copy of the screen would not
    // show the box.
    CameraAt("Close-up", {0, 0, 20}, 5);  // on the screen, looking at nothing
    engine::GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* cover = tw.Create("Cover");
    cover->transform().SetParent(&canvas->transform(), false);
    cover->AddComponent<engine::RectNode>()->StretchToParent();
    // The cover is green over the whole canvas, the opposite of the red box, so one pixel tells
    // whether the interface got into the picture.
    cover->AddComponent<engine::Image>()->color = {0.1f, 0.9f, 0.1f, 1};
    tw.Step();

    GameData::SetLevelNo(7);
    engine::testing::WriteBytes(folder / "7.png", "an older picture");
    engine::GameObject* clicked = Hidden(tw, "Clicked");
    TakeScreenShot& button = Button(tw, clicked);
    button.CaptureImage();

    int width = 0, height = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, which is why the pixel offset below steps
    // by 3 and not by channels.
    unsigned char* pixels = stbi_load((folder / "7.png").string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "the earlier file is replaced by a PNG";
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // For 640 by 480 this is (240 * 640 + 320) * 3 = 461760, the first byte of the middle pixel.
    // The box's red of 0.9 is about 230 of 255 and its green of 0.1 about 26, so both limits leave
    // room for rounding.
    const unsigned char* centre = pixels + ((height / 2) * width + width / 2) * 3;
    EXPECT_GT(centre[0], 180) << "the box the main camera sees, not the cover or the close-up";
    EXPECT_LT(centre[1], 80);
    stbi_image_free(pixels);
    EXPECT_FLOAT_EQ(main->GetComponent<engine::Camera>()->depth, 0.0f) << "the main camera goes back under the others";
    EXPECT_TRUE(clicked->activeSelf());

    // The size is changed on the same button and LevelNo is still 7, so the second capture must
    // use the new size and overwrite the first picture.
    button.desiredWidth = 64;
    button.desiredHeight = 32;
    button.CaptureImage();
    pixels = stbi_load((folder / "7.png").string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    stbi_image_free(pixels);
}

class TakeScreenShotLevelTest : public ShippedProjectTest {};

TEST_F(TakeScreenShotLevelTest, TheLevelCompletesASecondAfterThePicture) {
    ASSERT_TRUE(tw.OpenScene("Game 1"));
    const int level = GameData::LevelNo();
    // This capture runs with a null clicked image; completing the level does not depend on having
    // one to show.
    Button(tw, nullptr).CaptureImage();
    // The checks at 0.9 s and 1.1 s lie either side of the one-second delay. Completion is seen as
    // LevelNo going up by one from the value read at the start.
    tw.RunSeconds(0.9f);
    EXPECT_EQ(GameData::LevelNo(), level);
    tw.RunSeconds(0.2f);
    EXPECT_EQ(GameData::LevelNo(), level + 1);
}

}  // namespace
}  // namespace game::testing
