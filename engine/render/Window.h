// Window: the SDL window and its OpenGL 3.3 core context. With no display (no DISPLAY or
// WAYLAND_DISPLAY, and SDL_VIDEODRIVER unset) it uses SDL's offscreen driver, so the same code
// renders on CI. PollEvents turns SDL mouse and touch input into UI pointer events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    /// Portrait phone shape by default.
    int width = 540;
    int height = 960;
    std::string title = "Mother Runner";
    /// Never shown (tests, screenshots on a desktop).
    bool hidden = false;
    /// Waits for the display between frames.
    bool vsync = true;
    bool resizable = true;
};

/// What one PollEvents call saw besides pointer events.
struct WindowEvents {
    bool quit = false;
    bool resized = false;
    /// Minimised (true) or brought back (false) during the poll; the last such change counts.
    std::optional<bool> minimized;
    ScreenSize size;
};

class Window {
public:
    /// Opens the window and makes its context current; nullptr with `error` set when SDL or a
    /// GL 3.3 core context is unavailable.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable pixels (the UI's screen pixels).
    ScreenSize size() const;
    /// Running on SDL's offscreen driver (no visible window).
    bool offscreen() const { return offscreen_; }
    const std::string& driver() const { return driver_; }
    /// "4.5 (Core Profile) Mesa ..." and the like.
    const std::string& glVersion() const { return glVersion_; }

    /// Drains SDL's queue: pointer events are appended to `pointers` (screen pixels, origin
    /// top-left); quit and resize are reported.
    WindowEvents PollEvents(std::vector<PointerEvent>& pointers);
    /// Translates one event; false when it is not a pointer event.
    bool TranslatePointer(const SDL_Event& event, PointerEvent& out);

    void MakeCurrent();
    void Swap();
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    int FingerId(long long finger, bool release);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    std::string driver_;
    std::string glVersion_;
    std::unordered_map<long long, int> fingers_;  // SDL finger id to pointer id
};

}  // namespace engine
