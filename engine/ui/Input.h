// Input and Screen: the current world's pointer and screen, read the way game code expects
// (Input::GetMouseButtonDown(0), Screen::width()). The mouse is the finger on the desktop.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Input {
public:
    /// The primary pointer in screen pixels, origin top-left, y down.
    static glm::vec2 mousePosition();
    /// The same with z = 0.
    static glm::vec3 mousePosition3();
    /// Button 0 is the primary pointer; there are no other buttons (always false).
    static bool GetMouseButton(int button);
    /// True for the frame in which the press happened, a press and release in one frame
    /// included; in FixedUpdate, true in the first fixed step after it (see UiInput).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointers held down right now.
    static int touchCount();
    /// Queues an event on the current world's UiInput (the one path for every input source).
    static void Inject(const PointerEvent& event);
};

class Screen {
public:
    /// Pixels of the current screen (1080 × 1920 unless set).
    static int width();
    static int height();
    static ScreenSize size();
    /// Set by the program when the window or headless frame size is known or changes.
    static void SetSize(int width, int height);
};

}  // namespace engine
