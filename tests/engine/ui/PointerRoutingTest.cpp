// Pointer routing: the topmost raycast target picks the receiver, which gets down, drags and up,
// and a click only when the release is over it again.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Feeds pointer events through the input module and compares the calls that reach handlers with an
// expected journal. A press finds the topmost raycast target by canvas order and sibling order,
// then the nearest handler at or above it, and that receiver is kept until the release. Injected
// events wait in a queue, so nothing appears in the journal until the world has stepped. Later
// tests cover handlers that destroy objects or throw while being called. The button tests build on
// the same routing and check clicks, press feedback and the ways a button can be locked.
class PointerRoutingTest : public UiTest {};

// On the default 1080 × 1920 screen one canvas unit is one pixel. A spans 390 to 690 across and B
// 490 to 790, so x = 540 lies in both and x = 440 in A alone.
TEST_F(PointerRoutingTest, OverlappingTargetsTheLaterSiblingIsOnTop) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = Target(canvas, "A", {{0, 0}, {300, 300}});
    Target(canvas, "B", {{100, 0}, {300, 300}});
    Tap({540, 960});  // inside both
    Tap({440, 960});  // only inside A
    EXPECT_EQ(journal, (Journal{"B.Down", "B.Up", "B.Click", "A.Down", "A.Up", "A.Click"}));

    journal.clear();
    // Moving A to the end of the sibling list draws it over B, and hit testing has to follow the
    // new order at once.
    a->transform().SetAsLastSibling();
    Tap({540, 960});
    EXPECT_EQ(journal, (Journal{"A.Down", "A.Up", "A.Click"})) << "sibling order decides, not creation";
}

struct CanvasOrderCase {
    const char* what;
    int firstSort, secondSort;
    // Name of the target expected to take the press.
    const char* winner;
};

TEST_F(PointerRoutingTest, CanvasesAreHitBySortOrderThenCreation) {
    const CanvasOrderCase cases[] = {
        {"equal orders: the later canvas is on top", 0, 0, "Second"},
        {"a higher order wins although made first", 5, 0, "First"},
        {"negative orders go below", 0, -1, "First"},
    };
    for (const CanvasOrderCase& c : cases) {
        // A fresh world per case keeps the canvases of earlier cases from competing for the press.
        TestWorld local;
        GameObject* first = local.Create("FirstCanvas");
        first->AddComponent<Canvas>()->sortOrder = c.firstSort;
        GameObject* second = local.Create("SecondCanvas");
        second->AddComponent<Canvas>()->sortOrder = c.secondSort;
        Journal seen;
        for (auto [canvas, name] : {std::pair{first, "First"}, std::pair{second, "Second"}}) {
            GameObject* o = local.Create(name);
            o->transform().SetParent(&canvas->transform(), false);
            // Both targets cover the whole screen, so the press at 10, 10 lies in each and the
            // canvas order alone decides.
            o->AddComponent<RectNode>()->StretchToParent();
            o->AddComponent<Image>();
            o->AddComponent<PointerLog>()->journal = &seen;
        }
        // Only a press is sent, so the journal holds a single entry naming the winner.
        local.world().Module<UiInput>().Inject(PointerEvent::Down({10, 10}));
        local.Step();
        EXPECT_EQ(seen, (Journal{std::string(c.winner) + ".Down"})) << c.what;
    }
}

// Something is put above a full-screen target named "Under"; `passes` says whether the pointer
// still reaches it.
struct BlockCase {
    const char* what;
    // Runs on the "Over" object after both targets exist and before the tap.
    std::function<void(GameObject* over)> setUp;
    bool passes;
};

// Each case changes one thing about the upper target, so a failure points to the rule that broke.
class BlockingTest : public UiTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockingTest, OnlyLiveBlockingTargetsTakeThePointer) {
    const BlockCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* under = Target(canvas, "Under", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    // Centred on the canvas like "Under", so the tap at the centre of "Under" falls inside both.
    GameObject* over = Target(canvas, "Over", {{0, 0}, {200, 200}});
    c.setUp(over);
    Tap(CenterOf(under));
    // A blocked tap must arrive at "Over" in full, not merely miss "Under".
    const Journal expected =
        c.passes ? Journal{"Under.Down", "Under.Up", "Under.Click"} : Journal{"Over.Down", "Over.Up", "Over.Click"};
    EXPECT_EQ(journal, expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockingTest,
    ::testing::Values(
        BlockCase{"an image on top blocks", [](GameObject*) {}, false},
        BlockCase{"even a fully transparent one", [](GameObject* o) { o->GetComponent<Image>()->color.w = 0.0f; }, false},
        BlockCase{"a group that does not block lets it through",
                  [](GameObject* o) { o->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        BlockCase{"a group above that does not block",
                  [](GameObject* o) {
                      // The holder goes between the canvas and "Over", so the group sits on a
                      // parent and must act on its descendants. It has no rect node and so fills
                      // the canvas, which keeps "Over" in its place.
                      GameObject* holder = GameObject::Create("Holder");
                      holder->transform().SetParent(o->transform().parent(), false);
                      holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                      o->transform().SetParent(&holder->transform(), false);
                  },
                  true},
        BlockCase{"a non-interactable group still blocks",
                  [](GameObject* o) { o->AddComponent<CanvasGroup>()->interactable = false; }, false},
        BlockCase{"an inactive object is skipped", [](GameObject* o) { o->SetActive(false); }, true},
        BlockCase{"a disabled image is skipped", [](GameObject* o) { o->GetComponent<Image>()->SetEnabled(false); }, true},
        BlockCase{"an image that is no raycast target is skipped",
                  [](GameObject* o) { o->GetComponent<Image>()->raycastTarget = false; }, true},
        BlockCase{"a zero-sized one is skipped", [](GameObject* o) { o->transform().SetLocalScale(glm::vec3(0.0f)); }, true},
        BlockCase{"a label is no target unless asked",
                  [](GameObject* o) {
                      // The image has to be gone before the tap, as it would block on its own.
                      // What remains is a text, whose raycast flag is off by default.
                      DestroyImmediate(o->GetComponent<Image>());
                      o->AddComponent<Text>()->text = "Score";
                  },
                  true}),
    CaseName());

// The icon has the image and takes the hit but has no handler, so the search climbs to the card.
// The card has no graphic and couldn't be hit by itself.
TEST_F(PointerRoutingTest, TheNearestHandlerAtOrAboveTheHitReceives) {
    GameObject* canvas = MakeCanvas();
    GameObject* card = Node(canvas, "Card", {{0, 0}, {400, 400}});
    Listen(card);
    GameObject* icon = Node(card, "Icon", {{0, 0}, {100, 100}});
    icon->AddComponent<Image>();
    Tap(CenterOf(icon));
    EXPECT_EQ(journal, (Journal{"Card.Down", "Card.Up", "Card.Click"}));

    journal.clear();
    card->GetComponent<PointerLog>()->SetEnabled(false);
    Tap(CenterOf(icon));
    EXPECT_TRUE(journal.empty()) << "a disabled handler receives nothing, and the hit goes no further";
}

TEST_F(PointerRoutingTest, TheSteeringAreaIsAnInvisibleFullScreenTarget) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = Node(canvas, "Steer");
    area->GetComponent<RectNode>()->StretchToParent();
    area->AddComponent<Image>()->color = glm::vec4(0.0f);
    Listen(area);
    // The first two points are opposite corners of the screen, so a hit must count on all edges of
    // the rectangle, not just inside it.
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(540, 1500)}) {
        journal.clear();
        Tap(p);
        EXPECT_EQ(journal, (Journal{"Steer.Down", "Steer.Up", "Steer.Click"})) << p.x << ", " << p.y;
    }
}

// A covers x from 240 to 440 and B from 640 to 840, both with y from 860 to 1060, so the point at
// 540, 300 misses them. Drags keep going to the pressed target even when the pointer is off it,
// and a press on nothing leaves later moves and the release without a receiver.
TEST_F(PointerRoutingTest, ClickOnlyWhenReleasedOverTheSameTarget) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // press at the first point, move through the rest, release at the last
        Journal expected;
    };
    const glm::vec2 onA(340, 960), onB(740, 960), nowhere(540, 300);
    const Case cases[] = {
        {"released where pressed", {onA}, {"A.Down", "A.Up", "A.Click"}},
        {"released off it: up but no click", {onA, nowhere}, {"A.Down", "A.Drag", "A.Up"}},
        {"dragged off and back", {onA, nowhere, onA}, {"A.Down", "A.Drag", "A.Drag", "A.Up", "A.Click"}},
        {"released over another target: neither clicks", {onA, onB}, {"A.Down", "A.Drag", "A.Up"}},
        {"pressed on nothing, released on a target", {nowhere, onA}, {}},
    };
    GameObject* canvas = MakeCanvas();
    Target(canvas, "A", {{-200, 0}, {200, 200}});
    Target(canvas, "B", {{200, 0}, {200, 200}});
    for (const Case& c : cases) {
        journal.clear();
        Press(c.path.front());
        // Starts at the second point because the press used the first. Each move gives one drag,
        // so the journal shows path length minus one of them.
        for (std::size_t i = 1; i < c.path.size(); ++i) MoveTo(c.path[i]);
        Release(c.path.back());
        // The whole gesture is routed in this one frame. It must also leave the pointer released,
        // since the next case reuses the same canvas.
        tw.Step();
        EXPECT_EQ(journal, c.expected) << c.what;
    }
}

TEST_F(PointerRoutingTest, DragsCarryDeltasAndThePressPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = Target(canvas, "Area", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    MoveTo({100, 100});  // hovering: nothing is held, nothing is sent
    tw.Step();
    Press({500, 900});
    tw.Step();
    MoveTo({520, 890});
    // Two moves queued in one frame stay two drags, each with its own delta; merging them would
    // lose an entry from the journal.
    MoveTo({560, 890});
    tw.Step();
    MoveTo({555, 1000});
    Release({555, 1000});
    tw.Step();

    const auto& events = area->GetComponent<PointerLog>()->events;
    // An assert, because the loop below indexes the events and the journal by the same position
    // and would run past the end of a shorter list.
    ASSERT_EQ(journal, (Journal{"Area.Down", "Area.Drag", "Area.Drag", "Area.Drag", "Area.Up", "Area.Click"}));
    // Each delta is measured from the pointer's previous event: 500, 900 to 520, 890 gives 20,
    // -10, and 560, 890 to 555, 1000 gives -5, 110. The press ignores the earlier hover at 100,
    // 100, and the release is 0 because a move to the same point came just before it.
    const glm::vec2 deltas[] = {{0, 0}, {20, -10}, {40, 0}, {-5, 110}, {0, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].delta, deltas[i]) << journal[i] << " #" << i;
        EXPECT_EQ(events[i].pressPosition, glm::vec2(500, 900)) << journal[i];
        EXPECT_EQ(events[i].hit, area) << journal[i];
    }
}

TEST_F(PointerRoutingTest, UpGoesToThePressedTargetWhateverIsUnderTheRelease) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = Target(canvas, "A", {{-200, 0}, {200, 200}});
    GameObject* b = Target(canvas, "B", {{200, 0}, {200, 200}});
    Press(CenterOf(a));
    Release(CenterOf(b));
    tw.Step();
    ASSERT_EQ(journal, (Journal{"A.Down", "A.Up"}));
    // The receiver and the hit are separate things: A gets the call since it was pressed, while
    // the event names B.
    EXPECT_EQ(a->GetComponent<PointerLog>()->events.back().hit, b) << "the up reports what it was released over";
}

TEST_F(PointerRoutingTest, PointersAreRoutedIndependently) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = Target(canvas, "A", {{-200, 0}, {200, 200}});
    GameObject* b = Target(canvas, "B", {{200, 0}, {200, 200}});
    Press(CenterOf(a), 0);
    Press(CenterOf(b), 1);
    tw.Step();
    EXPECT_EQ(tw.world().Module<UiInput>().pressTarget(0), a);
    EXPECT_EQ(tw.world().Module<UiInput>().pressTarget(1), b);
    Release(CenterOf(b), 1);
    // Pointer 0 is let go over B, which pointer 1 has just clicked. It was pressed on A, so A gets
    // its up and no second click is made.
    Release(CenterOf(b), 0);
    tw.Step();
    EXPECT_EQ(journal, (Journal{"A.Down", "B.Down", "B.Up", "B.Click", "A.Up"}));
}

TEST_F(PointerRoutingTest, HandlersMayDestroyAndInjectWhileBeingCalled) {
    struct Remover : Component, PointerHandler {
        Ref<GameObject> victim;
        void OnPointerDown(const PointerEvent& e) override {
            // Taken first: destroying the victim destroys this handler too.
            UiInput& input = gameObject().world().Module<UiInput>();
            const glm::vec2 at = e.position;
            // Destroys the object in the middle of its own down call, so the routing can't rely on
            // the receiver or its handler list still being there afterwards.
            DestroyImmediate(victim.get());
            // Injected while the queue is being worked through; it waits for the next frame
            // instead of being handled inside this call.
            input.Inject(PointerEvent::Up(at));
        }
    };
    GameObject* canvas = MakeCanvas();
    GameObject* button = Target(canvas, "Button");
    // Added after the logger that Target attached, and handlers run in component order, so the
    // press is logged before the object goes.
    auto* remover = button->AddComponent<Remover>();
    remover->victim = button;  // destroys its own object, and the logger after it
    Press(CenterOf(button));
    tw.Step();
    EXPECT_EQ(journal, (Journal{"Button.Down"})) << "the logger came first; the destroyed object gets nothing more";
    tw.Step();  // the injected up is routed now, to nobody
    // The release has no target left to reach but must still clear the held state, or the pointer
    // would stay down for good.
    EXPECT_FALSE(tw.world().Module<UiInput>().pointerHeld());
}

TEST_F(PointerRoutingTest, HandlerThatThrowsIsReportedAndRoutingGoesOn) {
    struct Thrower : Component, PointerHandler {
        void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    GameObject* canvas = MakeCanvas();
    GameObject* button = Node(canvas, "Button");
    button->AddComponent<Image>();
    // Added before the logger on purpose: the "Button.Down" entry then proves that the handlers
    // after the throwing one are still called.
    button->AddComponent<Thrower>();
    Listen(button);
    Tap(CenterOf(button));
    // The message must carry the object's path and the exception's text, so the failing handler
    // can be found from the log.
    EXPECT_TRUE(log.Contains("OnPointerDown of 'Canvas/Button' threw: boom")) << log.Joined();
    EXPECT_EQ(journal, (Journal{"Button.Down", "Button.Up", "Button.Click"}));
}

TEST_F(PointerRoutingTest, NestedCanvasesDrawAsPartOfTheOuterOne) {
    GameObject* outer = MakeCanvas("Outer");
    GameObject* inner = Node(outer, "Inner", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    // If nested canvases were listed by themselves, 10 would place this one after "Other" with its
    // 5. It belongs to "Outer", so its order has no say here.
    inner->AddComponent<Canvas>()->sortOrder = 10;
    GameObject* other = MakeCanvas("Other", 5);
    auto canvases = CanvasesInDrawOrder(tw.world());
    EXPECT_EQ(canvases, (std::vector<Canvas*>{outer->GetComponent<Canvas>(), other->GetComponent<Canvas>()}));
    // Inactive canvases drop out of the list, which leaves just the outer one.
    other->SetActive(false);
    EXPECT_EQ(CanvasesInDrawOrder(tw.world()).size(), 1u);
}

// --- buttons ---

struct ButtonRig {
    GameObject* object;
    Button* button;
    Image* image;
};

class ButtonTest : public UiTest {
protected:
    // The button is 300 × 120 units in the middle of the canvas and a direct child of it; one of
    // the locked cases depends on that parent.
    ButtonRig MakeButton() {
        GameObject* canvas = MakeCanvas();
        GameObject* o = Node(canvas, "Play", {{0, 0}, {300, 120}});
        ButtonRig rig{o, nullptr, o->AddComponent<Image>()};
        rig.button = o->AddComponent<Button>();
        return rig;
    }
};

TEST_F(ButtonTest, ClicksRunTheEventAndPressesShowFeedback) {
    ButtonRig rig = MakeButton();
    int clicks = 0;
    rig.button->onClick.AddListener([&] { ++clicks; });
    rig.image->color = {1.0f, 0.5f, 0.0f, 1.0f};
    // Half the width is 150, so 148 is inside. Pressed, the button shrinks to 0.92 of its size and
    // reaches only 150 × 0.92 = 138.
    const glm::vec2 edge = CenterOf(rig.object) + glm::vec2(148, 0);  // inside, but outside the shrunk button

    Press(edge);
    tw.Step();
    EXPECT_TRUE(rig.button->isPressed());
    EXPECT_NEAR(rig.object->transform().localScale().x, 0.92f, 1e-6f);
    // The scale has to be restored before the click is decided. Tested against the shrunk button,
    // the same point would count as released outside and the click would be lost.
    Release(edge);
    tw.Step();
    EXPECT_EQ(rig.object->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(clicks, 1) << "a tap near the edge still clicks once the press feedback is undone";

    // Changed between two presses, when no shrink is in effect that would still have to be undone.
    rig.button->transition = ButtonTransition::ColorTint;
    Press(CenterOf(rig.object));
    tw.Step();
    // The tint multiplies the image's own colour: 1.0 × 0.78 = 0.78 and 0.5 × 0.78 = 0.39.
    EXPECT_NEAR(rig.image->color.x, 0.78f, 1e-6f);
    EXPECT_NEAR(rig.image->color.y, 0.39f, 1e-6f);
    rig.object->SetActive(false);  // hidden while held: the tint must not stick
    rig.object->SetActive(true);
    // Compared exactly, so the stored original colour has to come back; dividing the tint out
    // again could leave a rounding error.
    EXPECT_EQ(rig.image->color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(rig.button->isPressed());
}

struct LockedCase {
    const char* what;
    // Runs after the listener is attached and before the press, so the lock is in place for the
    // whole gesture.
    std::function<void(ButtonRig&)> setUp;
};

class LockedButtonTest : public ButtonTest, public ::testing::WithParamInterface<LockedCase> {};

// Checks three things for each lock: the press doesn't shrink the button, the release doesn't
// click, and a direct call to Click does nothing.
TEST_P(LockedButtonTest, NoFeedbackOrClickWhenNotInteractable) {
    ButtonRig rig = MakeButton();
    int clicks = 0;
    rig.button->onClick.AddListener([&] { ++clicks; });
    GetParam().setUp(rig);
    Press(CenterOf(rig.object));
    tw.Step();
    EXPECT_EQ(rig.object->transform().localScale(), glm::vec3(1.0f)) << GetParam().what;
    Release(CenterOf(rig.object));
    tw.Step();
    // Called from code, without a pointer, to show that the lock is checked in Click itself and
    // not just on the way from the input.
    rig.button->Click();
    EXPECT_EQ(clicks, 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedButtonTest,
    ::testing::Values(LockedCase{"button not interactable", [](ButtonRig& r) { r.button->interactable = false; }},
                      LockedCase{"group above not interactable",
                                 [](ButtonRig& r) {
                                     // The parent is the canvas object, so the lock has to be
                                     // found by looking up the tree and not on the button alone.
                                     r.object->transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable =
                                         false;
                                 }},
                      LockedCase{"button disabled", [](ButtonRig& r) { r.button->SetEnabled(false); }}),
    CaseName());

}  // namespace
}  // namespace engine::testing
