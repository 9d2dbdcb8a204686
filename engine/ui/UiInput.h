// UiInput: the world module that owns pointer input. Every source (the SDL window, tests,
// automation scripts, the bot) queues events with Inject; at the start of each frame they are
// routed to the UI in order and folded into the primary pointer's state for that frame, which
// Input (Input.h) reads. It also knows the screen size and the live canvases.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class GameObject;

class UiInput : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Input;
    explicit UiInput(World& world);

    /// Queues a pointer event, routed at the start of the next frame. Main thread only; events
    /// injected while routing (from a handler) wait for the frame after.
    void Inject(const PointerEvent& event);

    /// The screen in pixels. 1080 × 1920 until the program or renderer sets it; at least 1 × 1.
    ScreenSize screenSize() const { return screen_; }
    void SetScreenSize(ScreenSize size);

    // The primary pointer (id 0) as of this frame's routing.
    glm::vec2 pointerPosition() const;
    bool pointerHeld() const;
    /// In Update and the other per-frame hooks: a press (release) was routed this frame. In a
    /// fixed step: one was routed since the previous fixed step, so that physics code sees every
    /// tap exactly once even in frames without a fixed step.
    bool pointerPressed() const;
    bool pointerReleased() const;
    /// Pointers held down right now (the mouse counts as one finger).
    int heldPointerCount() const;
    /// The object that took this pointer's press, while it is held (null otherwise).
    GameObject* pressTarget(int pointerId = 0) const;

    /// The topmost raycast target under a screen point across every canvas, or nullptr.
    GameObject* Raycast(glm::vec2 screenPixels) const;
    /// The object that would receive a pointer hitting `hit`: the nearest at or above it (up to
    /// its canvas) with an active and enabled PointerHandler component.
    static GameObject* ReceiverFor(GameObject* hit);

    /// Top-level canvases that are active and enabled, bottom first (sortOrder, then creation).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    void FrameBegin() override;
    void FixedStep(float dt) override;
    void FrameEnd() override;

private:
    struct Pointer {
        bool held = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> pressed;
    };
    /// A press or release of the primary pointer as the per-frame and fixed-step reads see it.
    struct Edge {
        bool thisFrame = false;
        bool awaitingFixedStep = false;
        double fixedStepTime = -1.0;  // fixedTime of the step that took it
        bool Read(bool inFixedStep, double fixedTime) const;
    };

    void Route(PointerEvent e);

    std::vector<PointerEvent> queue_;
    std::map<int, Pointer> pointers_;
    Edge pressEdge_;
    Edge releaseEdge_;
    ScreenSize screen_;
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
