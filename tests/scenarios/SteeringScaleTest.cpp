// How far a swipe takes her, in every level scene, as a player's thumb does it: a drag of 40 % of
// the screen's width takes her from the middle of the lane to a side item (1.5 m off the middle,
// 1.6 m on the snatch and crown tracks), and the same drag back brings her to the middle again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "game/core/GameManager.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

constexpr float kSwipe = 0.4f;         // of the screen's width
constexpr float kTolerance = 0.25f;    // metres: within reach of an item's trigger
constexpr int kSwipeFrames = 12;       // a fifth of a second, a brisk swipe

// Metres from the lane's middle to the side items of the scene's tracks.
float SideItem(const std::string& scene) { return scene == "Snatch Run" || scene == "Crown Run" ? 1.6f : 1.5f; }

class SteeringScale : public ShippedProjectTest, public ::testing::WithParamInterface<std::string> {
protected:
    float X() const { return player->transform().position().x; }

    // Drags from `fromX` by `fraction` of the screen width, in even steps, then lifts and lets
    // her settle.
    void Swipe(float fromX, float fraction) {
        const float width = static_cast<float>(engine::Screen::width());
        const float y = 0.6f * static_cast<float>(engine::Screen::height());
        glm::vec2 at{fromX * width, y};
        engine::Input::Inject(engine::PointerEvent::Down(at));
        tw.Step();
        for (int i = 0; i < kSwipeFrames; ++i) {
            at.x += fraction * width / kSwipeFrames;
            engine::Input::Inject(engine::PointerEvent::Move(at));
            tw.Step();
        }
        engine::Input::Inject(engine::PointerEvent::Up(at));
        tw.RunSeconds(0.6f);
    }

    PlayerMovement* player = nullptr;
};

TEST_P(SteeringScale, AFortyPercentSwipeTakesHerFromTheMiddleToASideItemAndBack) {
    ASSERT_TRUE(tw.OpenScene(GetParam(), 30));
    GameManager* manager = GameManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    player = dynamic_cast<PlayerMovement*>(manager->Player.get());
    ASSERT_NE(player, nullptr);
    // The first press starts the run; she starts in the middle.
    Swipe(0.5f, 0.0f);
    ASSERT_FALSE(player->TempStop) << "the run started";
    player->CanMoveForword = false;  // steering only: nothing on the track reaches her
    const float middle = X();
    ASSERT_NEAR(middle, 0.0f, 0.05f);

    Swipe(0.3f, kSwipe);
    const float side = X() - middle;
    EXPECT_NEAR(std::abs(side), SideItem(GetParam()), kTolerance) << "TurnSpeed " << player->TurnSpeed;
    Swipe(0.7f, -kSwipe * (side > 0.0f ? 1.0f : -1.0f));
    EXPECT_NEAR(X(), middle, kTolerance) << "the same swipe back";
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, SteeringScale, ::testing::ValuesIn(ShippedLevelScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace game::testing
