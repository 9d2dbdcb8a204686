// Pointer routing: hit test across canvases, receivers, press/drag/release/click, and the
// primary pointer's per-frame and per-fixed-step state.
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Calls `fn` on every active and enabled handler of `object`; a handler may destroy anything,
// so each is looked up again before its call, and a throw is reported, not passed on.
template <class Fn>
void Deliver(GameObject* object, const char* what, Fn&& fn) {
    if (!object) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            fn(*dynamic_cast<PointerHandler*>(c));
        } catch (const std::exception& e) {
            Log::Error(Concat(what, " of '", c->gameObject().transform().path(), "' threw: ", e.what()));
        } catch (...) {
            Log::Error(Concat(what, " of '", c->gameObject().transform().path(), "' threw an unknown exception"));
        }
    }
}

bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiInput::UiInput(World& world) : WorldModule(world) {}

void UiInput::Inject(const PointerEvent& event) { queue_.push_back(event); }

void UiInput::SetScreenSize(ScreenSize size) {
    screen_.width = std::max(size.width, 1);
    screen_.height = std::max(size.height, 1);
}

glm::vec2 UiInput::pointerPosition() const {
    auto it = pointers_.find(0);
    return it == pointers_.end() ? glm::vec2(0.0f) : it->second.position;
}

bool UiInput::pointerHeld() const {
    auto it = pointers_.find(0);
    return it != pointers_.end() && it->second.held;
}

bool UiInput::Edge::Read(bool inFixedStep, double fixedTime) const {
    if (!inFixedStep) return thisFrame;
    return awaitingFixedStep || fixedStepTime == fixedTime;
}

bool UiInput::pointerPressed() const {
    const TimeState& t = world().time();
    return pressEdge_.Read(t.inFixedStep, t.fixedTime);
}

bool UiInput::pointerReleased() const {
    const TimeState& t = world().time();
    return releaseEdge_.Read(t.inFixedStep, t.fixedTime);
}

int UiInput::heldPointerCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second.held; }));
}

GameObject* UiInput::pressTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.held ? it->second.pressed.get() : nullptr;
}

// --- canvases and hit tests ---

void UiInput::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.emplace_back(canvas);
}

void UiInput::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> UiInput::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        // A canvas inside another one draws as part of it.
        if (c && c->isActiveAndEnabled() && !HasCanvasAbove(c->gameObject())) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->instanceId() < b->instanceId();
    });
    return out;
}

GameObject* UiInput::Raycast(glm::vec2 screenPixels) const {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* hit = nullptr;
        // Later in draw order is on top, so the last graphic under the point wins.
        (*it)->ForEachGraphic([&](const DrawnGraphic& d) {
            if (d.graphic->raycastTarget && d.blocksRaycasts && !d.screenRect.IsEmpty() && d.screenRect.Contains(screenPixels))
                hit = d.object;
        });
        if (hit) return hit;
    }
    return nullptr;
}

GameObject* UiInput::ReceiverFor(GameObject* hit) {
    for (GameObject* o = hit; o;) {
        if (HasHandler(*o)) return o;
        if (o->GetComponent<Canvas>() && !HasCanvasAbove(*o)) break;  // not past the outermost canvas
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// --- the frame ---

void UiInput::FrameBegin() {
    pressEdge_.thisFrame = false;
    releaseEdge_.thisFrame = false;
    std::vector<PointerEvent> events = std::move(queue_);
    queue_.clear();
    for (const PointerEvent& e : events) Route(e);
}

void UiInput::Route(PointerEvent e) {
    Pointer& p = pointers_[e.pointerId];
    e.delta = e.position - p.position;
    p.position = e.position;
    const bool primary = e.pointerId == 0;

    switch (e.kind) {
        case PointerEventKind::Down: {
            if (p.held) {
                // A second press without a release (a lost event): end the first one, no click.
                PointerEvent up = e;
                up.kind = PointerEventKind::Up;
                up.pressPosition = p.pressPosition;
                up.hit = Raycast(e.position);
                Deliver(p.pressed.get(), "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(up); });
            }
            p.held = true;
            p.pressPosition = e.position;
            e.delta = glm::vec2(0.0f);
            e.pressPosition = e.position;
            e.hit = Raycast(e.position);
            p.pressed = ReceiverFor(e.hit);
            if (primary) {
                pressEdge_.thisFrame = true;
                pressEdge_.awaitingFixedStep = true;
            }
            Deliver(p.pressed.get(), "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case PointerEventKind::Move: {
            if (!p.held) break;  // nothing hovers on a touch screen
            e.pressPosition = p.pressPosition;
            e.hit = Raycast(e.position);
            Deliver(p.pressed.get(), "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
            break;
        }
        case PointerEventKind::Up: {
            if (!p.held) break;
            p.held = false;
            e.pressPosition = p.pressPosition;
            e.hit = Raycast(e.position);
            Ref<GameObject> pressed = p.pressed;
            p.pressed.reset();
            if (primary) {
                releaseEdge_.thisFrame = true;
                releaseEdge_.awaitingFixedStep = true;
            }
            Deliver(pressed.get(), "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
            // Hit-test again after the release: a button's press feedback (a shrink) is undone by
            // now, so a tap near its edge still lands on it.
            if (GameObject* target = pressed.get(); target && ReceiverFor(Raycast(e.position)) == target)
                Deliver(target, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(e); });
            break;
        }
    }
}

void UiInput::FixedStep(float) {
    // The first fixed step after a press or release takes it; later steps no longer see it.
    const double now = world().time().fixedTime;
    for (Edge* edge : {&pressEdge_, &releaseEdge_})
        if (edge->awaitingFixedStep) {
            edge->awaitingFixedStep = false;
            edge->fixedStepTime = now;
        }
}

void UiInput::FrameEnd() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
}

}  // namespace engine
