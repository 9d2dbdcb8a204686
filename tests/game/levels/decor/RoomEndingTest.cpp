// The room-decor ending in the shipped "Room Decor" scene: decor gates pile gift boxes on the
// stroller; at the finish line the boxes jump into the room, and each tap opens one, top first.
#include <gmock/gmock.h>

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "tests/game/levels/decor/DecorFixture.h"
#include "tests/support/Vectors.h"

namespace game::testing {
namespace {

using engine::testing::Near;

// Builds the pile with AddBox and calls the finish directly, so the ending is tested without
// running the lane. Two numberings meet here: a box's place in the pile, counted from the bottom,
// and its Index, which names the room item it opens.
class RoomEndingTest : public DecorTest {
protected:
    // Press and release get a frame each, so the game sees both. A tap therefore takes 0.04 s,
    // which adds to the waits around it.
    void Tap() {
        engine::Input::Inject(engine::PointerEvent::Down({270, 400}));
        tw.Step();
        engine::Input::Inject(engine::PointerEvent::Up({270, 400}));
        tw.Step();
    }
    // The pile as the ending finds it, stopped at the finish line.
    void Finish() {
        GameManager::Instance->OnFinishLine();
        tw.Step();
    }
    // Takes the furniture number, not the place in the pile: a box added with AddBox(2) reveals
    // item 2.
    bool Shown(int item) const { return ending->roomItems[static_cast<std::size_t>(item)]->activeSelf(); }
    bool Prompt() const { return ending->TapText->activeSelf(); }
    engine::GameObject& Box(int i) const { return pile->boxes[static_cast<std::size_t>(i)]->gameObject(); }
};

TEST_F(RoomEndingTest, BoxesPileUpOnTheStrollerAndTravelWithHer) {
    Open();
    pile->AddBox(3);
    EXPECT_EQ(TakeCues(), (Strings{"sound Pick3 1", "particle Poof"}));
    pile->AddBox(7);
    ASSERT_EQ(pile->boxes.size(), 2u);
    EXPECT_EQ(pile->boxes[0]->Index, 3);
    EXPECT_EQ(pile->boxes[1]->Index, 7);
    EXPECT_EQ(pile->temp.get(), pile->boxes[1].get());
    const glm::vec3 spot = pile->strollerPos->transform().position();
    EXPECT_TRUE(Near(Box(0).transform().position(), spot));
    // The height is measured from the rendered box, so the test holds if the model changes size.
    // The lower limit rules out a zero height, with which both boxes would share one spot.
    const float h = RenderedHeight(Box(1));
    EXPECT_GT(h, 0.3f);
    EXPECT_TRUE(Near(Box(1).transform().position(), spot + glm::vec3(0.0f, h, 0.0f))) << "one box height up";
    EXPECT_TRUE(Near(pile->BoxOffset, {0.0f, h, 0.0f}));
    EXPECT_EQ(Box(1).transform().parent(), &mother->transform());

    const glm::vec3 offset = Box(1).transform().position() - mother->transform().position();
    PlaceAt(1.0f, 50.0f);
    // No frame runs after the move. The boxes are her children, so they follow within the same
    // call.
    EXPECT_TRUE(Near(Box(1).transform().position() - mother->transform().position(), offset))
        << "the pile moves with her";
}

TEST_F(RoomEndingTest, ADecorGateOfTheLevelAddsTheBoxOfItsFurniture) {
    Open();
    PlaceAt(-1.5f, 24.0f);  // past the first wall, in the bed's lane
    RunPast(31.0f);
    // An empty pile has to end the test here, before the first element is read.
    ASSERT_EQ(pile->boxes.size(), 1u);
    EXPECT_EQ(pile->boxes[0]->Index, 0) << "the bed";
}

TEST_F(RoomEndingTest, TheBoxesJumpTopFirstAndThePromptFollowsTheLast) {
    Open();
    pile->AddBox(0);
    pile->AddBox(2);
    // Taken before the finish, because the jump enlarges the boxes to three times this size.
    const glm::vec3 scale = Box(1).transform().localScale();
    Finish();
    EXPECT_TRUE(GameManager::Instance->Player->TempStop);
    EXPECT_TRUE(ending->EndingCam->activeSelf());
    tw.RunSeconds(0.1f);
    EXPECT_GT(Box(1).transform().position().z, Box(0).transform().position().z + 0.05f) << "the top box leaves first";
    // The prompt's start is bracketed: 0.4 s after the finish it is still hidden, and at 0.65 s it
    // shows.
    tw.RunSeconds(0.3f);
    EXPECT_FALSE(Prompt());
    tw.RunSeconds(0.25f);  // 0.3 s after the last box left
    EXPECT_TRUE(Prompt());
    EXPECT_TRUE(ending->canClick);
    // Here a is the place of the next box to open. It starts at the top, 1 for two boxes, and
    // counts down to -1 when none are left.
    EXPECT_EQ(ending->a, 1);
    tw.RunSeconds(2.0f);
    // The top box was added for item 2 and the lower one for item 0, so each must land 0.75 above
    // its own furniture.
    EXPECT_TRUE(Near(Box(1).transform().position(), ending->roomItems[2]->transform().position() + glm::vec3(0, 0.75f, 0)));
    EXPECT_TRUE(Near(Box(0).transform().position(), ending->roomItems[0]->transform().position() + glm::vec3(0, 0.75f, 0)));
    EXPECT_TRUE(Near(Box(1).transform().localScale(), scale * 3.0f));
}

TEST_F(RoomEndingTest, EachTapOpensOneBoxTopFirstAndTheLastCompletesTheLevel) {
    Open();
    pile->AddBox(0);
    pile->AddBox(2);
    Finish();
    // Three seconds let both jumps end, so the size read below is the landed one and the cues of
    // the landing can be dropped.
    tw.RunSeconds(3.0f);
    TakeCues();
    const int coins = GameData::Coins();
    const glm::vec3 swellFrom = Box(1).transform().localScale();

    Tap();
    EXPECT_FALSE(Prompt());
    EXPECT_FALSE(ending->canClick);
    Tap();  // while it swells: ignored
    // The opening takes about half a second. After this wait the box is still swelling; after the
    // next it has reached 1.5 times its size, hidden itself and shown its item.
    tw.RunSeconds(0.3f);
    EXPECT_TRUE(Box(1).activeSelf());
    tw.RunSeconds(0.25f);
    EXPECT_TRUE(Near(Box(1).transform().localScale(), swellFrom * 1.5f));
    EXPECT_FALSE(Box(1).activeSelf());
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
    EXPECT_THAT(TakeCues(), ::testing::UnorderedElementsAre("sound Pick3 1", "particle Poof", "particle ConfettiBlast"));
    EXPECT_TRUE(Prompt());
    EXPECT_EQ(ending->a, 0);
    EXPECT_EQ(GameData::Coins(), coins) << "not won yet";

    Tap();
    // The coins are paid on the tap itself, not when the box has opened, so this is checked before
    // waiting.
    EXPECT_EQ(GameData::Coins(), coins + GameManager::Instance->TempTotalCash) << "the last tap wins at once";
    EXPECT_TRUE(Box(0).activeSelf()) << "its box still opens";
    tw.RunSeconds(0.6f);
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(ending->a, -1);
    EXPECT_FALSE(Prompt());
    // With a at -1 another tap must neither open a box nor pay again.
    Tap();
    EXPECT_EQ(GameData::Coins(), coins + GameManager::Instance->TempTotalCash) << "later taps do nothing";
}

TEST_F(RoomEndingTest, TwoBoxesOfOneFurnitureLandTogetherAndShowItTwice) {
    Open();
    pile->AddBox(5);
    pile->AddBox(5);
    Finish();
    tw.RunSeconds(3.0f);
    EXPECT_TRUE(Near(Box(0).transform().position(), Box(1).transform().position()));
    Tap();
    tw.RunSeconds(0.6f);
    EXPECT_TRUE(Shown(5));
    Tap();
    // The second box opens onto an item that is already shown, which must stay shown, and the
    // count still runs down to -1.
    tw.RunSeconds(0.6f);
    EXPECT_TRUE(Shown(5));
    EXPECT_FALSE(Box(0).activeSelf());
    EXPECT_EQ(ending->a, -1);
}

TEST_F(RoomEndingTest, OneBoxOpensWithOneTapAndWins) {
    Open();
    pile->AddBox(4);
    const int coins = GameData::Coins();
    Finish();
    // With one box the prompt is due 0.3 s after it leaves. Counting the frame in Finish, the
    // checks fall at 0.27 s and 0.37 s.
    tw.RunSeconds(0.25f);
    EXPECT_FALSE(Prompt());
    tw.RunSeconds(0.1f);
    EXPECT_TRUE(Prompt());
    Tap();
    EXPECT_GT(GameData::Coins(), coins);
    tw.RunSeconds(0.6f);
    EXPECT_TRUE(Shown(4));
}

TEST_F(RoomEndingTest, AnEmptyPileStillWinsTheLevel) {
    Open();
    const int coins = GameData::Coins();
    Finish();
    // No tap is sent: without boxes the level is won by itself shortly after the finish.
    tw.RunSeconds(0.5f);
    EXPECT_FALSE(Prompt()) << "nothing to open";
    EXPECT_EQ(GameData::Coins(), coins + GameManager::Instance->TempTotalCash);
}

TEST_F(RoomEndingTest, ABoxForFurnitureTheRoomLacksIsReportedAndStillOpens) {
    Open();
    // There is no room item with this number, so the ending logs it. The box still takes its tap
    // and goes, otherwise the level could not be completed.
    pile->AddBox(42);
    Finish();
    tw.RunSeconds(1.0f);
    EXPECT_TRUE(log.Contains("has no room item 42")) << log.Joined();
    Tap();
    tw.RunSeconds(0.6f);
    EXPECT_FALSE(Box(0).activeSelf());
    EXPECT_EQ(ending->a, -1);
}

}  // namespace
}  // namespace game::testing
