// Parameter storage, state timing and transition choice of the Animator.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Float sums of frame times land a hair short of a length they should reach exactly.
constexpr double kTimeSlack = 1e-6;

const char* KindWord(AnimParameterKind kind) {
    switch (kind) {
        case AnimParameterKind::Float: return "float";
        case AnimParameterKind::Int: return "int";
        case AnimParameterKind::Bool: return "bool";
        case AnimParameterKind::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// --- parameters ---

void Animator::WarnOnce(const std::string& key, std::string_view message) const {
    // insert reports true only the first time a key is seen. Parameter warnings use the
    // parameter's name as key, so after one complaint about a name, a different one about the same
    // name stays silent.
    if (warned_.insert(key).second)
        Log::Warning(Concat("Animator on '", gameObject().transform().path(), "': ", message));
}

// Finds a value by the position of its declaration, and the first of two equal names wins. It is
// const yet fills `values_`, which is mutable, so a plain read can create the slot. The pointer
// holds only until `values_` is resized.
Animator::Value* Animator::Slot(std::string_view name, bool warn) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimParameter& p = parameters[i];
        if (p.name != name) continue;
        if (values_.size() < parameters.size()) values_.resize(parameters.size());
        Value& v = values_[i];
        // A slot belongs to a name and kind, not just to an index. Inserting a parameter ahead of
        // others shifts them, and the shifted ones restart from their defaults. Editing only
        // defaultValue leaves a running value alone.
        if (v.name != p.name || v.kind != p.kind) {
            // First use, or the table changed: start from the declared default.
            v.name = p.name;
            v.kind = p.kind;
            // A default of 2.5 gives a float 2.5, a bool or trigger 1, and an int 3, since lround
            // rounds halves away from zero. Ints are read from `integer`, the other kinds from
            // `number`.
            v.number = p.kind == AnimParameterKind::Float ? p.defaultValue : (p.defaultValue != 0.0f ? 1.0f : 0.0f);
            v.integer = static_cast<int>(std::lround(p.defaultValue));
        }
        return &v;
    }
    if (warn) WarnOnce(std::string(name), Concat("no parameter '", name, "' is declared; it reads as 0"));
    return nullptr;
}

// A typo or a kind mix-up in game code should be heard, not silently obeyed.
Animator::Value* Animator::Writable(std::string_view name, AnimParameterKind kind) {
    // Returns null for an undeclared name as well as for a wrong kind, so each setter needs just
    // one test and leaves the value untouched in both cases.
    Value* v = Slot(name, true);
    if (v && v->kind != kind) {
        WarnOnce(std::string(name), Concat("parameter '", name, "' is a ", KindWord(v->kind), ", not a ", KindWord(kind),
                                           "; the value is ignored"));
        return nullptr;
    }
    return v;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Writable(name, AnimParameterKind::Trigger)) v->number = 1.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Writable(name, AnimParameterKind::Trigger)) v->number = 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Slot(name, true);
    return v && v->kind == AnimParameterKind::Trigger && v->number != 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Writable(name, AnimParameterKind::Bool)) v->number = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Slot(name, true);
    return v && v->AsBool();
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Writable(name, AnimParameterKind::Float)) v->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Slot(name, true);
    return v ? v->AsFloat() : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Writable(name, AnimParameterKind::Int)) v->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Slot(name, true);
    if (!v) return 0;
    // Floats are cut toward zero here, not rounded as defaults are: 2.7 reads as 2 and -2.7 as -2.
    return v->kind == AnimParameterKind::Int ? v->integer : static_cast<int>(v->number);
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimParameter& p) { return p.name == name; });
}

// An undeclared parameter was reported at Start; it holds no condition.
bool Animator::ConditionHolds(const AnimCondition& c) const {
    const Value* v = Slot(c.parameter, false);
    // This fails IfNot as well, so a transition waiting for an undeclared flag to be false doesn't
    // fire.
    if (!v) return false;
    switch (c.mode) {
        case AnimConditionMode::If: return v->AsBool();
        case AnimConditionMode::IfNot: return !v->AsBool();
        case AnimConditionMode::Greater: return v->AsFloat() > c.threshold;
        case AnimConditionMode::Less: return v->AsFloat() < c.threshold;
        case AnimConditionMode::Equals:
            // Only equality rounds the threshold for ints: an int 3 equals a threshold of 2.6,
            // while Greater compares 3 with 2.6 as it stands.
            return v->kind == AnimParameterKind::Int ? v->integer == std::lround(c.threshold) : v->AsFloat() == c.threshold;
        case AnimConditionMode::NotEqual:
            return v->kind == AnimParameterKind::Int ? v->integer != std::lround(c.threshold) : v->AsFloat() != c.threshold;
    }
    return false;
}

// --- states ---

const AnimState* Animator::FindState(std::string_view name) const {
    // The result points into `states` and is invalid once that vector is changed. Of two states
    // with the same name, the first is found.
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The one place where the current state changes; Play, CrossFade, the default state and
// transitions all end here. A blend remembers a single old state, so entering during a blend drops
// the older one and fades from the state being left now.
void Animator::Enter(const AnimState& state, float normalizedStart, float blendSeconds) {
    const std::string name = state.name;  // `state` lives in `states`, which listeners may change
    const double length = std::max(state.length, 0.0f);
    if (blendSeconds > 0.0f && !current_.empty()) {
        previous_ = current_;
        previousTime_ = time_;
        blendElapsed_ = 0.0;
        blendDuration_ = blendSeconds;
    } else {
        previous_.clear();
        blendDuration_ = 0.0;
    }
    current_ = name;
    // Stored in seconds, not as a fraction: a start of 0.25 in a 2 s state gives 0.5. Starts above
    // 1 aren't wrapped, so 1.5 gives 3 s, which already counts as one pass.
    time_ = std::max(normalizedStart, 0.0f) * length;
    ended_ = false;
    ++entries_;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimState* s = FindState(state);
    if (!s) {
        Log::Warning(Concat("Animator on '", gameObject().transform().path(), "' has no state '", state, "'"));
        return;
    }
    Enter(*s, normalizedTime, 0.0f);
}

void Animator::CrossFade(const std::string& state, float seconds) {
    const AnimState* s = FindState(state);
    if (!s) {
        Log::Warning(Concat("Animator on '", gameObject().transform().path(), "' has no state '", state, "'"));
        return;
    }
    Enter(*s, 0.0f, seconds);
}

void Animator::EnterDefaultIfNone() {
    // Start and every Advance come through here, so a tool may call Advance without Start, and a
    // state entered by an earlier Play is kept.
    if (!current_.empty() || states.empty()) return;
    const AnimState* s = defaultState.empty() ? &states.front() : FindState(defaultState);
    if (!s) {
        if (warned_.insert("state:" + defaultState).second)
            Log::Warning(Concat("Animator on '", gameObject().transform().path(), "': default state '", defaultState,
                                "' does not exist; starting in '", states.front().name, "'"));
        s = &states.front();
    }
    Enter(*s, 0.0f, 0.0f);
}

float Animator::normalizedTime() const {
    const AnimState* s = FindState(current_);
    if (!s) return 0.0f;
    if (s->length <= 0.0f) return s->loop ? 0.0f : 1.0f;
    const double n = time_ / s->length;
    if (!s->loop) return static_cast<float>(std::min(n, 1.0));
    // `time_` keeps growing over the loops, so the fraction is taken here: 2.5 s in a 2 s loop is
    // 1.25 passes and reads as 0.25. A non-looping state would read as 1.
    return static_cast<float>(n - std::floor(n));
}

int Animator::loopCount() const {
    const AnimState* s = FindState(current_);
    if (!s || s->length <= 0.0f) return ended_ ? 1 : 0;
    // The slack counts a pass that rounding left just short: 0.9999995 s in a 0.5 s loop gives 2
    // passes, not 1.
    const int passes = static_cast<int>(std::floor((time_ + kTimeSlack) / s->length));
    return s->loop ? passes : std::min(passes, 1);
}

float Animator::previousNormalizedTime() const {
    const AnimState* s = FindState(previous_);
    if (!s || s->length <= 0.0f) return 0.0f;
    const double n = previousTime_ / s->length;
    return static_cast<float>(s->loop ? n - std::floor(n) : std::min(n, 1.0));
}

float Animator::blendWeight() const {
    if (previous_.empty() || blendDuration_ <= 0.0) return 1.0f;
    // 0.1 s into a 0.4 s blend the current state weighs 0.25, leaving 0.75 for the previous one.
    return static_cast<float>(std::clamp(blendElapsed_ / blendDuration_, 0.0, 1.0));
}

Event<const std::string&>::Token Animator::OnStateEnd(std::string state, std::function<void()> callback) {
    return stateEnded.Subscribe([state = std::move(state), cb = std::move(callback)](const std::string& ended) {
        if (ended == state && cb) cb();
    });
}

// --- transitions ---

bool Animator::TryTransitions() {
    // Takes at most one transition per call and reports whether it did. The first in order whose
    // tests all pass wins, so table order is priority.
    const AnimState* cur = FindState(current_);
    if (!cur) return false;
    double passes = 1.0;  // a state without length counts as one whole pass at once
    if (cur->length > 0.0f) passes = time_ / cur->length;

    // Any-state transitions come first, then the current state's own, each in table order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& t : transitions) {
            const bool fromAny = t.from.empty();
            if (pass == 0 ? !fromAny : t.from != current_) continue;
            if (t.conditions.empty() && t.exitTime < 0.0f) continue;  // reported at Start
            if (fromAny && t.to == current_ && !t.canTransitionToSelf) continue;
            // Exit times compare with unwrapped passes: 1.5 in a 2 s state means 3 s after its
            // start. Once reached, the test stays true, so conditions met later can still fire the
            // transition.
            if (t.exitTime >= 0.0f && passes + kTimeSlack < t.exitTime) continue;
            const AnimState* target = FindState(t.to);
            if (!target) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const AnimCondition& c) { return ConditionHolds(c); }))
                continue;
            // Triggers are cleared only after every test has passed, so a transition that fails
            // leaves them set for the next one in the table or for a later frame.
            for (const AnimCondition& c : t.conditions)
                if (Value* v = Slot(c.parameter, false); v && v->kind == AnimParameterKind::Trigger) v->number = 0.0f;
            Enter(*target, 0.0f, t.duration);
            return true;
        }
    }
    return false;
}

// --- frame ---

void Animator::Start() {
    // These checks only warn. Faulty entries stay in the table, and TryTransitions passes over
    // them.
    for (const AnimTransition& t : transitions) {
        const std::string where = Concat("Animator on '", gameObject().transform().path(), "': transition '",
                                         t.from.empty() ? "(any state)" : t.from, "' -> '", t.to, "'");
        if (t.conditions.empty() && t.exitTime < 0.0f)
            Log::Warning(where + " has neither conditions nor an exit time and never fires");
        if (!FindState(t.to)) Log::Warning(where + " leads to a state that does not exist");
        if (!t.from.empty() && !FindState(t.from)) Log::Warning(where + " leaves a state that does not exist");
        for (const AnimCondition& c : t.conditions)
            if (!HasParameter(c.parameter))
                Log::Warning(Concat(where, " reads parameter '", c.parameter, "', which is not declared"));
    }
    EnterDefaultIfNone();
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
    EnterDefaultIfNone();
    const AnimState* s = FindState(current_);
    if (!s) return;
    // Negative factors count as 0, so time never runs backward. With 0.02 s, animator speed 2 and
    // state speed 0.5, the state moves on by 0.02 s but the blend by 0.04 s, since the blend
    // ignores the state's speed.
    const double rate = std::max(seconds, 0.0f) * std::max(speed, 0.0f);
    time_ += rate * std::max(s->speed, 0.0f);

    if (!previous_.empty()) {
        const AnimState* p = FindState(previous_);
        // The old state goes on playing at its own speed while it fades out; if it's no longer in
        // the table, speed 1 is used.
        previousTime_ += rate * (p ? std::max(p->speed, 0.0f) : 1.0f);
        blendElapsed_ += rate;
        if (blendElapsed_ >= blendDuration_) previous_.clear();
    }

    if (!s->loop && !ended_ && time_ + kTimeSlack >= s->length) {
        // Set before the event, so listeners already see stateFinished() as true and later frames
        // don't raise it again.
        ended_ = true;
        const unsigned entries = entries_;
        const std::string name = current_;  // listeners may enter another state
        const Ref<Animator> self(this);     // or destroy the object at once
        stateEnded.Invoke(name);
        // The entry count is compared, not the name, because a listener may replay the same state.
        // A state entered by a listener isn't tested for transitions until the next Advance.
        if (!self || entries_ != entries) return;
    }
    // Runs after the end event, so a trigger set by a listener can fire in this same frame. Time
    // past the end isn't carried over: leaving a 1 s state at 1.01 s starts the next one at 0.
    TryTransitions();
}

}  // namespace engine
