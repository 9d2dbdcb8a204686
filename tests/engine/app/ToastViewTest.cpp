// Toasts on screen: a notice of the toast service shows in the pill, stays its time, fades (also
// while the game is paused), gives way to a newer one, and never takes the finger.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/FieldAccess.h"
#include "engine/app/ToastView.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiInput.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Posts notices to the world's toast service, steps frames, and reads the result from the view and
// from the pill object it puts in the scene. The service holds the request, the view turns it into
// text and alpha, and the tests step at least one frame between Show and a check so that the view
// can catch up. Both sides share the one test world, and its frame length decides how many steps a
// wait takes.
class ToastViewTest : public ::testing::Test {
protected:
    ToastViewTest() : view(tw.world()) {}

    Toast& toast() { return tw.world().Module<Platform>().toast(); }
    // Rounds to whole frames, because a float quotient can land just under the number meant: with
    // 0.02 s frames, 0.3 s must give 15 steps even if the division yields 14.99.
    void Wait(float seconds) { tw.Step(static_cast<int>(std::lround(seconds / tw.frameSeconds()))); }
    GameObject* Pill() { return FindObjectByPath(tw.world(), "Toasts/Toast"); }

    // The world is declared before the view, since the view is built from it and members are
    // destroyed in reverse order.
    testing::TestWorld tw;
    ToastView view;
};

TEST_F(ToastViewTest, ANoticeShowsForItsTimeThenFadesAway) {
    toast().Show("Sorry, No Internet Connection!", 2.0f);
    tw.Step();
    EXPECT_EQ(view.showing(), "Sorry, No Internet Connection!");
    ASSERT_NE(Pill(), nullptr);
    const UiRect rect = Pill()->GetComponent<RectNode>()->rect();
    EXPECT_GT(rect.size().x, 600.0f) << "the pill fits the whole sentence";
    EXPECT_LE(rect.size().x, 1080.0f) << "and stays on a portrait screen";

    Wait(1.9f);
    EXPECT_FLOAT_EQ(Pill()->GetComponent<CanvasGroup>()->alpha.value(), 1.0f) << "still in its time";
    // About 2.2 s have now passed against a time of 2 s, so the pill is some 0.2 s into its fade.
    // A kFadeSeconds shorter than that would leave no partial alpha to see.
    Wait(0.3f);
    const float fading = Pill()->GetComponent<CanvasGroup>()->alpha.value();
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f) << "fading out once its time is up";
    Wait(ToastView::kFadeSeconds);
    EXPECT_EQ(view.showing(), "");
}

TEST_F(ToastViewTest, ItFadesWhileTheGameIsPaused) {
    tw.world().time().timeScale = 0.0f;
    toast().Show("Sorry, No Video Available!", 1.0f);
    Wait(1.0f + ToastView::kFadeSeconds + 0.1f);
    EXPECT_EQ(view.showing(), "") << "a paused game must not freeze the notice on screen";
    tw.world().time().timeScale = 1.0f;
}

TEST_F(ToastViewTest, ANewerNoticeTakesThePlaceOfTheOneShowingAndGetsItsWholeTime) {
    toast().Show("Sorry, No Video Available!", 2.0f);
    Wait(1.5f);
    toast().Show("Sorry, No Internet Connection!", 2.0f);
    // The first notice would have run out at 2.0 s. It is now 2.5 s, but the second has used only
    // 1.0 s of its own 2 s, so full alpha proves that its clock started afresh.
    Wait(1.0f);
    EXPECT_EQ(view.showing(), "Sorry, No Internet Connection!") << "the first toast's fade must not end the second";
    EXPECT_FLOAT_EQ(Pill()->GetComponent<CanvasGroup>()->alpha.value(), 1.0f);
    int pills = 0;
    for (Transform* child : FindObjectByPath(tw.world(), "Toasts")->transform().children()) pills += child != nullptr;
    EXPECT_EQ(pills, 1);
}

TEST_F(ToastViewTest, TheGameUnderTheNoticeKeepsItsTaps) {
    GameObject* ui = tw.Create("UI");
    ui->AddComponent<Canvas>();
    GameObject* field = tw.Create("Field");
    field->transform().SetParent(&ui->transform(), false);
    field->AddComponent<RectNode>()->StretchToParent();
    field->AddComponent<Image>();
    int clicks = 0;
    field->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    toast().Show("Sorry, No Video Available!", 2.0f);
    tw.Step();
    // The tap lands on the centre of the pill, where the notice covers the stretched button. If
    // the pill caught pointer events, the click count would stay at 0.
    const glm::vec2 at = Pill()->GetComponent<RectNode>()->screenRect().center();
    tw.world().Module<UiInput>().Inject(PointerEvent::Down(at));
    tw.Step();
    tw.world().Module<UiInput>().Inject(PointerEvent::Up(at));
    tw.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToastViewTest, TheNoticeStaysUpThroughASceneChange) {
    toast().Show("Sorry, No Video Available!", 2.0f);
    tw.Step();
    SceneManager& scenes = tw.world().scenes();
    scenes.SetBuildList({"Next"});
    scenes.SetSource([](const std::string&, std::string&) -> std::optional<SceneBuilder> {
        return SceneBuilder([](Scene&, std::string&) { return true; });
    });
    scenes.LoadScene("Next");
    // Two steps let the load finish and give the view a frame in the new scene, still far inside
    // the notice's 2 s.
    tw.Step(2);
    ASSERT_EQ(scenes.activeScene().name(), "Next");
    EXPECT_EQ(view.showing(), "Sorry, No Video Available!");
}

}  // namespace
}  // namespace engine
