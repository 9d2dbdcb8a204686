// Coroutine plumbing: awaiting child routines, the wait awaiters and the scheduler's resume passes.
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Runs chains of coroutines, with one RoutineState for each started root. Start gives the root its
// state and resumes it to its first wait; awaiting a child hands that state on, and current
// follows the innermost frame so that a later Resume enters the right one. Wait awaiters write
// what they wait for into the state, and the two resume passes read it to decide whom to wake. A
// finished child passes control to its continuation; a finished root returns to Resume. Stopped
// states are marked first and swept when no routine is being resumed.
std::coroutine_handle<> Routine::promise_type::Resumer::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    // With A awaiting B and B awaiting C, current moves from A to B to C. A wait inside C is then
    // resumed in C, and the Resumer sets current back to B when C ends.
    if (child.state) child.state->current = handle_;
    return handle_;
}

void Routine::await_resume() {
    // A child's exception resurfaces in the routine awaiting it, which may catch it; uncaught, it
    // climbs to the root, where Resume logs it.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {

void BeginWait(Routine::Handle h, WaitKind kind, double until = 0.0) {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->wait = kind;
    state->until = until;
    // ResumeWaiting skips a wait until the frame count has passed this value, so a Wait of 0
    // seconds begun in frame 10 ends in frame 11 at the earliest.
    state->sinceFrame = Time::frameCount();
    state->condition = nullptr;
}

}  // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Time, Time::timeAsDouble() + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Realtime, Time::realtimeAsDouble() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitKind::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Until);
    // Set after BeginWait, which clears the condition; in the other order it would be lost, and an
    // empty condition counts as met.
    if (RoutineState* state = h.promise().state) state->condition = condition;
}

Routine Delay(std::function<void()> action, float seconds) {
    co_await Wait{seconds};
    if (action) action();
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Routine routine, const Object* owner) {
    if (!routine.valid()) return 0;
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->root = routine.Release();
    state->current = state->root;
    // Must come before Resume: awaiters and child routines find the state through the promise.
    state->root.promise().state = state.get();
    if (owner) {
        state->owner = owner->handle();
        state->hasOwner = true;
    }
    RoutineState* raw = state.get();
    states_.push_back(std::move(state));
    Resume(*raw);
    // Read before Sweep, which deletes the state if the routine has already finished.
    const RoutineId id = raw->id;
    if (passDepth_ == 0 && !running_) Sweep();
    return id;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // Start may be called from inside a running routine, so Resume can nest and puts the outer one
    // back afterwards.
    RoutineState* previous = running_;
    running_ = &state;
    state.running = true;
    state.wait = WaitKind::None;
    state.current.resume();
    state.running = false;
    running_ = previous;
    if (state.root.done()) {
        if (state.root.promise().error) {
            try {
                std::rethrow_exception(state.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error(Concat("routine ", state.id, " ended with an exception: ", e.what()));
            } catch (...) {
                Log::Error(Concat("routine ", state.id, " ended with an unknown exception"));
            }
        }
        state.stopped = true;
    }
}

void RoutineScheduler::Destroy(RoutineState& state) {
    // A child Routine held in its parent's frame is destroyed along with it, so destroying the
    // root takes such a chain down too.
    if (state.root) state.root.destroy();
    state.root = {};
    state.current = {};
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& s : states_)
        if (s->id == id) s->stopped = true;
    // During a pass or a resume the mark is enough for now: erasing here would shift the indices a
    // pass is walking.
    if (passDepth_ == 0 && !running_) Sweep();
}

void RoutineScheduler::StopOwnedBy(const Object& owner) {
    const Handle h = owner.handle();
    for (auto& s : states_)
        if (s->hasOwner && s->owner == h) s->stopped = true;
    if (passDepth_ == 0 && !running_) Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& s : states_) s->stopped = true;
    if (!running_) {
        ++passDepth_;  // destroying frames may run destructors that stop other routines
        for (auto& s : states_)
            if (!s->running) Destroy(*s);
        --passDepth_;
        states_.clear();
    }
}

void RoutineScheduler::Sweep() {
    ++passDepth_;
    // Frames are destroyed before they leave the list: their destructors may stop others.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->stopped && !states_[i]->running) Destroy(*states_[i]);
    --passDepth_;
    std::erase_if(states_, [](const auto& s) { return s->stopped && !s->running; });
}

void RoutineScheduler::ResumeWaiting() {
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::realtimeAsDouble();
    constexpr double kEpsilon = 1e-6;
    ++passDepth_;
    // Routines started during this pass are appended; they began their wait this frame and skip.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // The vector holds pointers, so this reference stays valid when a resumed routine starts
        // another and the list grows.
        RoutineState& s = *states_[i];
        if (s.stopped || s.running || s.sinceFrame >= frame) continue;
        if (s.hasOwner && !ObjectRegistry::Resolve(s.owner)) {
            s.stopped = true;
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::NextFrame: ready = true; break;
            // The slack absorbs rounding in the clock: a wait until 1.5 ends at 1.4999995 instead
            // of a frame later.
            case WaitKind::Time: ready = now + kEpsilon >= s.until; break;
            case WaitKind::Realtime: ready = realNow + kEpsilon >= s.until; break;
            case WaitKind::Until: ready = !s.condition || s.condition(); break;
            case WaitKind::None:
            case WaitKind::EndOfFrame: break;
        }
        if (ready) Resume(s);
    }
    --passDepth_;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    // Fixed up front, so a routine started in this pass that awaits EndOfFrame is left for the
    // next one. sinceFrame is not checked, as such a wait may end in the frame it began.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        if (s.stopped || s.running || s.wait != WaitKind::EndOfFrame) continue;
        if (s.hasOwner && !ObjectRegistry::Resolve(s.owner)) {
            s.stopped = true;
            continue;
        }
        Resume(s);
    }
    --passDepth_;
    Sweep();
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->stopped; }));
}

}  // namespace engine
