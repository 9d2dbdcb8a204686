// The canned interface animations, stepped at a fixed 0.1 s frame and read at chosen times:
// where each starts, is half-way and ends, how loops start over, when the call-back runs, and
// what hiding the object resets.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/data/ObjectReader.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "game/services/AnimationHandler.h"
#include "game/services/ServiceTypes.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

// Seconds per frame. The times the tests ask for are multiples of it, so each reading falls on a
// frame and can be held to 1e-3.
constexpr float kFrame = 0.1f;

// Make builds a handler whose animation starts as it is shown, At steps the world to a time
// counted from the start of the test or the last clock restart, and callbacks counts how often the
// handler reported its end. A test reads the animated value between such steps.
class AnimationHandlerTest : public ::testing::Test {
protected:
    AnimationHandlerTest() : tw(1, kFrame) { RegisterServiceTypes(); }

    // A handler on an object that has a rect, a group and an image of its own, which the
    // handler takes when its fields are left empty.
    AnimationHandler& Make(AnimationType type, float seconds, bool loop, bool linear = true) {
        return AddWoken<AnimationHandler>(tw, "Animated", [&](AnimationHandler& h) {
            engine::GameObject& o = h.gameObject();
            // The starting values differ from zero where a move is relative, so that a reading
            // tells a move from the start (x from 3, y from 20, fill from 0.2) from one that
            // begins at zero.
            o.transform().SetPosition({3, 0, 0});
            o.AddComponent<engine::RectNode>()->anchoredPosition = {10, 20};
            o.AddComponent<engine::CanvasGroup>();
            auto* img = o.AddComponent<engine::Image>();
            img->SetFillAmount(0.2f);
            img->color.w = 0.0f;
            h.type = type;
            h.time = seconds;
            h.Loop = loop;
            // On a straight curve the value equals the share of time gone by, which lets the tests
            // state plain numbers. Without it the handler uses the game's default ease.
            if (linear) h.curve = engine::Curve::Linear(0, 0, 1, 1);
            h.callBack.AddListener([this] { ++callbacks; });
        });
    }
    // Takes a moment, not a span: At(0.5f) followed by At(1.5f) steps one second.
    void At(float seconds) { clock.At(seconds); }

    engine::testing::TestWorld tw;
    // Declared after the world because it is built on it, and members are initialised in the order
    // of their declaration.
    StepClock clock{tw};
    int callbacks = 0;
};

using Reading = std::function<float(AnimationHandler&)>;

// These readers share one signature, so that a row of the table can name the value its animation
// moves.
float Scale(AnimationHandler& h) { return h.transform().localScale().x; }
float GroupAlpha(AnimationHandler& h) { return h.gameObject().GetComponent<engine::CanvasGroup>()->alpha.value(); }
float AnchoredY(AnimationHandler& h) { return h.gameObject().GetComponent<engine::RectNode>()->anchoredPosition.y; }
float WorldX(AnimationHandler& h) { return h.transform().position().x; }
float Fill(AnimationHandler& h) { return h.gameObject().GetComponent<engine::Image>()->fillAmount(); }
float ImageAlpha(AnimationHandler& h) { return h.gameObject().GetComponent<engine::Image>()->color.w; }

// A moment, in seconds since the object was shown, and the value expected then.
struct Sample {
    float seconds;
    float value;
};

// One animation kind with its expected course. callbacksAtEnd is the count at 3 s: 1 for a single
// run, 0 for a loop, which has no end, and also 0 for fadenOut.
struct PlayCase {
    const char* name;
    AnimationType type;
    bool loop;
    Reading read;
    std::vector<Sample> samples;  // the first at 0 is the value as soon as the object is shown
    int callbacksAtEnd;
};

TEST_F(AnimationHandlerTest, EachKindMovesItsValueOverItsTime) {
    // The arrow rises 4 units, so half-way it reads 20 + 2 = 22; the patrol covers 2 units, so it
    // reads 3 + 1 = 4. A loop jumps back to its start: at 1.2 s an entrance of 1 s is 0.2 into its
    // second round. The fill at 0.3 s is 0.6 of its half second, eased over the remaining 0.8.
    const PlayCase cases[] = {
        {"Enter", AnimationType::Enter, false, Scale, {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 1}}, 1},
        {"Enter looping", AnimationType::Enter, true, Scale, {{0.5f, 0.5f}, {1.2f, 0.2f}, {1.5f, 0.5f}}, 0},
        {"Fade", AnimationType::Fade, false, GroupAlpha, {{0, 0}, {0.5f, 0.5f}, {1, 1}}, 1},
        {"UpgradingArrow", AnimationType::UpgradingArrow, false, AnchoredY, {{0, 20}, {0.5f, 22}, {1, 24}, {1.5f, 24}}, 1},
        {"UpgradingArrow looping", AnimationType::UpgradingArrow, true, AnchoredY, {{0.5f, 22}, {1.5f, 22}}, 0},
        {"Patrol loops without being asked", AnimationType::Patrol, false, WorldX, {{0, 3}, {0.5f, 4}, {1.5f, 4}}, 0},
        // Half a second whatever the handler's time, on the default ease.
        {"Fill", AnimationType::Fill, false, Fill,
         {{0, 0.2f}, {0.3f, 0.2f + 0.8f * engine::EaseValue(engine::kDefaultEase, 0.6f)}, {0.5f, 1}}, 1},
        // Up over 1 s, held 0.5 s, down over 1 s.
        {"fadenOut", AnimationType::fadenOut, false, ImageAlpha, {{0.5f, 0.5f}, {1.2f, 1}, {2, 0.5f}, {2.5f, 0}}, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Make, so that the sample times count from the moment this case's object
        // is shown.
        clock.Restart();
        callbacks = 0;
        AnimationHandler& h = Make(c.type, 1.0f, c.loop);
        for (const Sample& s : c.samples) {
            At(s.seconds);
            EXPECT_NEAR(c.read(h), s.value, 1e-3f) << "at " << s.seconds << " s";
        }
        // The longest single run, fadenOut, takes 2.5 s, so by 3 s whatever can end has ended.
        At(3.0f);
        EXPECT_EQ(callbacks, c.callbacksAtEnd);
        // Removes the object at once; a loop left running would live on beside the next case.
        engine::DestroyImmediate(&h.gameObject());
    }
}

// Under a canvas the patrol moves the rect's anchored x and leaves y alone: 10 + half of 2 units
// is 11. The reading at 1.5 s is the same because a patrol loops although Loop is not set here.
TEST_F(AnimationHandlerTest, APatrolOnACanvasMovesAlongTheCanvas) {
    engine::GameObject* canvas = tw.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    AnimationHandler& h = AddWoken<AnimationHandler>(tw, "Hand", [&](AnimationHandler& a) {
        // Parented during setup, so that the handler is already under the canvas when its
        // animation starts.
        a.transform().SetParent(&canvas->transform(), false);
        a.gameObject().AddComponent<engine::RectNode>()->anchoredPosition = {10, 20};
        a.type = AnimationType::Patrol;
        a.time = 1.0f;
        a.curve = engine::Curve::Linear(0, 0, 1, 1);
    });
    At(0.5f);
    const glm::vec2 at = h.gameObject().GetComponent<engine::RectNode>()->anchoredPosition;
    EXPECT_NEAR(at.x, 11.0f, 1e-3f);
    EXPECT_NEAR(at.y, 20.0f, 1e-3f);
    At(1.5f);
    EXPECT_NEAR(h.gameObject().GetComponent<engine::RectNode>()->anchoredPosition.x, 11.0f, 1e-3f) << "and over again";
}

// The last argument leaves the curve unset, so the half-way scale must equal the default ease at
// 0.5 and not simply 0.5.
TEST_F(AnimationHandlerTest, WithoutACurveTheGameDefaultEaseShapesTheMove) {
    AnimationHandler& h = Make(AnimationType::Enter, 1.0f, false, false);
    At(0.5f);
    EXPECT_NEAR(Scale(h), engine::EaseValue(engine::kDefaultEase, 0.5f), 1e-3f);
}

// val is the alpha at the end: on a straight curve half the time gives 0.3, and the group then
// stays at 0.6. The handlers from Make leave val alone and fade to 1.
TEST_F(AnimationHandlerTest, FadeGoesToItsTargetAlphaFromNothing) {
    AnimationHandler& h = AddWoken<AnimationHandler>(tw, "Panel", [](AnimationHandler& a) {
        a.gameObject().AddComponent<engine::CanvasGroup>();
        a.type = AnimationType::Fade;
        a.time = 1.0f;
        a.val = 0.6f;
        a.curve = engine::Curve::Linear(0, 0, 1, 1);
    });
    At(0.5f);
    EXPECT_NEAR(GroupAlpha(h), 0.3f, 1e-3f);
    At(1.5f);
    EXPECT_NEAR(GroupAlpha(h), 0.6f, 1e-3f);
}

TEST_F(AnimationHandlerTest, HidingAnEnterResetsItSoThatShowingReplaysTheEntrance) {
    AnimationHandler& h = Make(AnimationType::Enter, 1.0f, false);
    At(0.5f);
    // Hiding resets the scale within the call; the check after it runs without a frame in between.
    h.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(Scale(h), 0.0f);
    At(1.5f);
    EXPECT_FLOAT_EQ(Scale(h), 0.0f) << "the stopped entrance does not go on while hidden";
    EXPECT_EQ(callbacks, 0);

    h.gameObject().SetActive(true);
    // Shown again at 1.5 s, so 2.0 s is half-way and 2.5 s the end. Only this second, finished
    // entrance calls back.
    At(2.0f);
    EXPECT_NEAR(Scale(h), 0.5f, 1e-3f);
    At(2.5f);
    EXPECT_NEAR(Scale(h), 1.0f, 1e-3f);
    EXPECT_EQ(callbacks, 1);
}

// Unlike the other kinds, Close leaves its object at full scale until CloseOnly is called. The
// call comes at 1 s, so the scale is half at 1.5 s and nothing from 2 s on.
TEST_F(AnimationHandlerTest, CloseWaitsForItsCallAndShrinksToNothing) {
    AnimationHandler& h = Make(AnimationType::Close, 1.0f, false);
    At(1.0f);
    EXPECT_FLOAT_EQ(Scale(h), 1.0f) << "showing it plays nothing";
    h.CloseOnly();
    At(1.5f);
    EXPECT_NEAR(Scale(h), 0.5f, 1e-3f);
    At(2.5f);
    EXPECT_NEAR(Scale(h), 0.0f, 1e-3f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(AnimationHandlerTest, ANewAnimationStopsTheOneBefore) {
    AnimationHandler& h = Make(AnimationType::Enter, 1.0f, false);
    At(0.6f);
    h.CloseOnly();
    At(1.3f);
    // The close starts from the 0.6 that the entrance had reached and has run 0.7 of its second,
    // leaving 0.6 * 0.3 = 0.18.
    EXPECT_NEAR(Scale(h), 0.6f * 0.3f, 1e-3f) << "only the close moves the scale, from where the entrance was";
    At(3.0f);
    EXPECT_NEAR(Scale(h), 0.0f, 1e-3f);
    EXPECT_EQ(callbacks, 1) << "the stopped entrance never calls back";
}

TEST_F(AnimationHandlerTest, ReplayedArrowAndPatrolStartFromWhereTheyFirstWere) {
    for (AnimationType type : {AnimationType::UpgradingArrow, AnimationType::Patrol}) {
        SCOPED_TRACE(static_cast<int>(type));
        clock.Restart();
        AnimationHandler& h = Make(type, 1.0f, true);
        const Reading read = type == AnimationType::Patrol ? Reading(WorldX) : Reading(AnchoredY);
        const float start = read(h);
        At(0.7f);
        h.gameObject().SetActive(false);
        h.gameObject().SetActive(true);
        At(0.8f);
        const float rise = type == AnimationType::Patrol ? 2.0f : 4.0f;
        EXPECT_NEAR(read(h), start + 0.1f * rise, 1e-3f);
        engine::DestroyImmediate(&h.gameObject());
    }
}

// The whole course takes 1.3 s, so the looks at 1.2 s and 1.4 s lie on either side of its end.
TEST_F(AnimationHandlerTest, FadenOutHidesItsObjectAtTheEnd) {
    AnimationHandler& h = Make(AnimationType::fadenOut, 0.4f, false);
    const engine::Ref<engine::GameObject> object(&h.gameObject());
    At(1.2f);
    EXPECT_TRUE(object->activeSelf());
    At(1.4f);
    EXPECT_FALSE(object->activeSelf()) << "0.4 s up, 0.5 s held, 0.4 s down";
}

// The objects here have no group, rect or image to animate. The handler must get through 2 s of
// frames without them, and even fadenOut, which otherwise hides its object, leaves it active.
TEST_F(AnimationHandlerTest, AHandlerWithoutItsPartsDoesNothing) {
    engine::testing::LogCapture log;
    for (AnimationType type : {AnimationType::Fade, AnimationType::UpgradingArrow, AnimationType::Fill,
                               AnimationType::fadenOut}) {
        AnimationHandler& h = AddWoken<AnimationHandler>(tw, "Bare", [type](AnimationHandler& a) { a.type = type; });
        tw.Step(20);
        EXPECT_TRUE(h.gameObject().activeSelf());
    }
}

TEST_F(AnimationHandlerTest, DataNamesTheKindAndWiresTheCallBackToAnotherObject) {
    // The handler is named under "component" because "type" is taken by its own field for the kind
    // of animation. The call-back's target stands later in the list than the object that refers to
    // it, so the link must also work forwards.
    const auto badge = engine::Json::parse(R"([
        {"name": "Badge", "components": [
            {"type": "CanvasGroup"},
            {"component": "AnimationHandler", "type": "Fade", "time": 0.4, "val": 0.5,
             "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
             "callBack": [{"target": "Done", "method": "SetActive", "arg": true}]}]},
        {"name": "Done", "active": false}])");
    engine::ObjectReader reader(tw.world(), "badge.json");
    const std::vector<engine::GameObject*> roots = reader.Build(badge, tw.world().scenes().activeScene());
    ASSERT_EQ(roots.size(), 2u) << reader.ErrorText();
    auto* group = roots[0]->GetComponent<engine::CanvasGroup>();
    // Read before any frame is stepped: the fade has already set its start when Build returns.
    EXPECT_FLOAT_EQ(group->alpha.value(), 0.0f);
    At(0.2f);
    // Half of the 0.4 s has passed, which on the straight curve gives half of val, 0.25.
    EXPECT_NEAR(group->alpha.value(), 0.25f, 1e-3f) << "linear from the data's curve";
    EXPECT_FALSE(roots[1]->activeSelf());
    At(0.5f);
    EXPECT_NEAR(group->alpha.value(), 0.5f, 1e-3f);
    EXPECT_TRUE(roots[1]->activeSelf()) << "the call-back showed it";
}

}  // namespace
}  // namespace game::testing
