// SDL window, GL context and input translation.
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

// Starts SDL, opens the window, then makes and checks the context. Each failure fills error and
// returns null.
std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string& error) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // Must come before SDL_InitSubSystem, which picks the driver. A driver named in the
    // environment takes precedence over this fallback.
    if (!(forced && *forced) && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touch and mouse arrive once each: no mouse events made up from touches, or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on the destructor undoes the SDL start, so the early returns below need no cleanup
    // of their own. The failure above returns before a Window exists, as there is nothing to undo.
    std::unique_ptr<Window> w(new Window());
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    w->offscreen_ = w->driver_ == "offscreen";

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // High-DPI windows can have more drawable pixels than window points, which is why size() and
    // TranslatePointer keep the two apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                  std::max(1, o.height), flags);
    if (!w->window_) {
        error = std::string("cannot open a window (") + w->driver_ + "): " + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context (") + w->driver_ + "): " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy asks the current context, so MakeCurrent has to come first. The version is major * 10
    // + minor: 31 is reported as "3.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glVersion_ = version ? version : "";
    // Offscreen there is no display refresh to wait for, so vsync applies only to a real window.
    SDL_GL_SetSwapInterval(o.vsync && !w->offscreen_ ? 1 : 0);
    return w;
}

// The context goes before its window and the subsystems last. The null checks cover a Create that
// stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ScreenSize Window::size() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back to the size in window points if the drawable size is unusable. The result is at
    // least 1 × 1, so callers can divide by it.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Maps SDL's arbitrary finger ids to small ones. With A on 0 and B on 1, lifting A frees 0 for the
// next finger while B keeps 1.
int Window::FingerId(long long finger, bool release) {
    auto it = fingers_.find(finger);
    int id;
    if (it != fingers_.end()) {
        id = it->second;
    } else {
        // The lowest id not held by another finger: the first finger down is the primary pointer.
        id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
        fingers_[finger] = id;
    }
    // Erased only after the id is read, so the Up event carries the same id as its Down.
    if (release) fingers_.erase(finger);
    return id;
}

// Returns false and leaves out unchanged for events that are not pointer input.
bool Window::TranslatePointer(const SDL_Event& e, PointerEvent& out) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const ScreenSize px = size();
    // Mouse positions come in window points; the UI works in drawable pixels.
    const glm::vec2 toPixels(static_cast<float>(px.width) / std::max(1, ww), static_cast<float>(px.height) / std::max(1, wh));
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer. Mouse events SDL derives from touch are
            // dropped, because the finger events already report them.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            out = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down({}) : PointerEvent::Up({});
            out.position = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * toPixels;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = PointerEvent::Move(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * toPixels);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerEventKind kind = e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                                          : e.type == SDL_FINGERUP ? PointerEventKind::Up
                                                                   : PointerEventKind::Move;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size and not by toPixels.
            const glm::vec2 p(e.tfinger.x * static_cast<float>(px.width), e.tfinger.y * static_cast<float>(px.height));
            // FingerId changes the finger table, so it must run once per event.
            out = {kind, FingerId(static_cast<long long>(e.tfinger.fingerId), kind == PointerEventKind::Up), p};
            return true;
        }
        default:
            return false;
    }
}

// Drains the whole queue and appends to pointers in arrival order without clearing it, so emptying
// the vector between frames is up to the caller.
WindowEvents Window::PollEvents(std::vector<PointerEvent>& pointers) {
    WindowEvents result;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            result.quit = true;
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            result.resized = true;
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            // The last event wins: a minimise followed by a restore in one poll ends as false.
            result.minimized = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
        } else {
            PointerEvent p;
            if (TranslatePointer(e, p)) pointers.push_back(p);
        }
    }
    // Read after the queue is drained, so it reflects the resizes just handled.
    result.size = size();
    return result;
}

}  // namespace engine
