// Timed sequences as C++20 coroutines. A routine is a function returning Routine that awaits
// waits: `co_await Wait(1.5f)`, `co_await NextFrame()`, `co_await WaitUntil([&]{ return done; })`,
// or another routine (which then runs to its end first). Routines resume in the frame's routine
// step, EndOfFrame ones after rendering; a wait never ends in the frame it began.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class RoutineScheduler;
struct RoutineState;

/// Identifies a started routine; 0 is none.
using RoutineId = std::uint64_t;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;          // shared by a root routine and the ones it awaits
        std::coroutine_handle<> continuation;   // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // At its end a routine hands control back to the one awaiting it, if any.
        struct Resumer {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        std::suspend_always initial_suspend() noexcept { return {}; }
        Resumer final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release();

    // Awaiting a routine from another runs it at once until it finishes; the awaiting one then
    // continues in the same step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle handle_;
};

/// Waits `seconds` of scaled game time (at least until the next frame).
struct Wait {
    // Spelled out so that Wait(s) also builds where parenthesised aggregate init is missing (clang 14).
    constexpr explicit Wait(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct WaitRealtime {
    constexpr explicit WaitRealtime(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine step (from the next frame on) in which `condition` holds.
/// With GCC 12, a temporary `co_await WaitUntil{[owned = ...] {...}}` whose lambda owns
/// something is destroyed twice: name the awaitable first (`WaitUntil w{...}; co_await w;`).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds`, then runs `action` if it is set.
Routine Delay(std::function<void()> action, float seconds);

}  // namespace engine
