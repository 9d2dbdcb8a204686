// The on-screen ad: the close control's timing, what a close early or late means for the reward,
// and that nothing under the ad takes the finger.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/AdOverlay.h"
#include "engine/app/FieldAccess.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiInput.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Drives the ad overlay as a player would and checks what it reports. A test shows an ad with a
// callback that appends to `finished`, lets real time pass with Wait, then taps the close control
// through injected pointer events. Close looks the control up by path on each call, since the
// overlay's objects come and go with the ad. The last test goes through the platform's ad service
// instead, for a view that stays in a corner of the screen.
class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() : overlay(tw.world()) {}

    GameObject* Close() { return FindObjectByPath(tw.world(), "Ad Overlay/Close"); }
    // Frames for `seconds` of real time: the game's own time stands still under an ad.
    void Wait(float seconds) { tw.Step(static_cast<int>(std::lround(seconds / tw.frameSeconds()))); }
    // Needs a close control that exists, because its rectangle gives the point to press. Press and
    // release go into separate frames, and the two frames after the release let the ad end and its
    // objects disappear before the caller looks.
    void TapCloseControl() {
        const glm::vec2 at = Close()->GetComponent<RectNode>()->screenRect().center();
        tw.world().Module<UiInput>().Inject(PointerEvent::Down(at));
        tw.Step();
        tw.world().Module<UiInput>().Inject(PointerEvent::Up(at));
        tw.Step(2);
    }

    std::vector<bool> finished;  // first in, last out: the overlay reports to it as it goes
    // Has to come before `overlay`, which takes this world in its constructor.
    testing::TestWorld tw;
    AdOverlay overlay;
};

TEST_F(AdOverlayTest, ARewardedAdClosedEarlyIsNotWatchedAndOneClosedAfterItsTimeIs) {
    const struct {
        float closeAfter;
        // With a running time of 2 s, closing after 1 s counts as unwatched and closing after 2.2
        // s as watched.
        bool watched;
    } cases[] = {{1.0f, false}, {2.2f, true}};
    for (const auto& c : cases) {
        // Both cases share one fixture, so the earlier result would spoil the count of one.
        finished.clear();
        overlay.Show(AdKind::Rewarded, 2.0f, [this](bool watched) { finished.push_back(watched); });
        tw.Step();
        ASSERT_TRUE(Close() && Close()->activeInHierarchy()) << "a rewarded ad can be left at any time";
        Wait(c.closeAfter);
        TapCloseControl();
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0], c.watched) << c.closeAfter;
        EXPECT_FALSE(overlay.showing());
        EXPECT_EQ(FindObjectByPath(tw.world(), "Ad Overlay"), nullptr) << "the overlay goes with the ad";
    }
}

TEST_F(AdOverlayTest, AnInterstitialOffersTheCloseControlOnlyOnceItHasRun) {
    overlay.Show(AdKind::Interstitial, 1.0f, [this](bool watched) { finished.push_back(watched); });
    tw.Step();
    // The lookup succeeds while the control is hidden: it is there from the start but inactive.
    EXPECT_FALSE(Close()->activeInHierarchy());
    Wait(1.1f);
    ASSERT_TRUE(Close()->activeInHierarchy());
    TapCloseControl();
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(AdOverlayTest, TheGamesTimeStandsStillWhileAnAdIsUpAndGoesOnAtItsOwnSpeedAfter) {
    for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
        finished.clear();
        // A scale other than 1 tells restoring the game's own value apart from merely resetting it
        // to normal.
        tw.world().time().timeScale = 0.5f;  // the game's own slow motion
        const double before = tw.world().time().time;
        overlay.Show(kind, 1.0f, [this](bool watched) { finished.push_back(watched); });
        // Past the ad's 1 s, so that the close control is available for any of the three kinds.
        Wait(1.2f);
        EXPECT_DOUBLE_EQ(tw.world().time().time, before) << "the run went on under the ad";
        TapCloseControl();
        ASSERT_EQ(finished, std::vector<bool>{true});
        EXPECT_FLOAT_EQ(tw.world().time().timeScale, 0.5f);
        const double closed = tw.world().time().time;
        Wait(1.0f);
        // One real second at half speed is 0.5 s of game time; the tolerance leaves room for about
        // three real-time seconds' worth of twentieths, not for a clock still stopped or running
        // at full speed.
        EXPECT_NEAR(tw.world().time().time - closed, 0.5, 0.05);
    }
    tw.world().time().timeScale = 1.0f;
}

TEST_F(AdOverlayTest, TheGameUnderTheAdTakesNoPointerAndASecondAdIsRefused) {
    GameObject* ui = tw.Create("UI");
    ui->AddComponent<Canvas>();
    GameObject* play = tw.Create("Play");
    play->transform().SetParent(&ui->transform(), false);
    // The button fills its canvas, so the point pressed below would click it if the ad let the
    // pointer through.
    play->AddComponent<RectNode>()->StretchToParent();
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    overlay.Show(AdKind::Rewarded, 5.0f, [this](bool watched) { finished.push_back(watched); });
    // Starts as true, so reading false right after Show proves that the refusal is reported at
    // once, without waiting for a frame.
    bool second = true;
    overlay.Show(AdKind::Interstitial, 1.0f, [&](bool watched) { second = watched; });
    EXPECT_FALSE(second);
    tw.Step();
    tw.world().Module<UiInput>().Inject(PointerEvent::Down({540, 1700}));
    tw.Step();
    tw.world().Module<UiInput>().Inject(PointerEvent::Up({540, 1700}));
    tw.Step();
    EXPECT_EQ(clicks, 0);
    // Neither the refused ad nor the tap may end the first one, which still has most of its 5 s to
    // run.
    EXPECT_TRUE(finished.empty());
}

TEST_F(AdOverlayTest, AnOverlayDestroyedFromOutsideEndsTheAdUnwatched) {
    overlay.Show(AdKind::Rewarded, 1.0f, [this](bool watched) { finished.push_back(watched); });
    tw.Step();
    DestroyImmediate(FindObjectByPath(tw.world(), "Ad Overlay"));
    // Called directly, so the overlay finds its objects gone and reports the ad as unwatched
    // without a world step.
    overlay.Update();
    EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(AdOverlayTest, TheMediumRectangleShowsInTheCornerItWasMadeInAndGoesWithIt) {
    AdService& ads = tw.world().Module<Platform>().ads();
    ads.ShowView(AdNetworkId::Primary, AdKind::MediumRectangle, AdPosition::TopRight);
    tw.RunSeconds(1.5f);
    GameObject* card = FindObjectByPath(tw.world(), "Ad Medium Rectangle/Card");
    ASSERT_NE(card, nullptr);
    const RectNode* rect = card->GetComponent<RectNode>();
    // Anchor and pivot are both the top right corner, where (1, 1) is right and top, so the card
    // lies wholly inside the screen's edge.
    EXPECT_EQ(rect->anchorMin, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect->pivot, glm::vec2(1.0f, 1.0f)) << "inside the corner, not centred on it";
    EXPECT_FALSE(card->GetComponent<Image>()->raycastTarget) << "the game under it keeps its touches";

    ads.DestroyView(AdNetworkId::Primary, AdKind::MediumRectangle);
    // The view is asked to go through the service; its objects are looked for only after two
    // frames.
    tw.Step(2);
    EXPECT_EQ(FindObjectByPath(tw.world(), "Ad Medium Rectangle"), nullptr);
}

}  // namespace
}  // namespace engine
