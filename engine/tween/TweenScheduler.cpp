// Advancing tweens: timing, loops, start values and writing values to their targets.
#include "engine/tween/TweenScheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenData.h"

namespace engine {
namespace {

using TweenData = TweenScheduler::TweenData;

// A loop ends when its time is within this of the duration, so that frame steps that add up to
// the duration in decimal but fall a rounding error short still end it in that frame.
constexpr double kEndSlack = 1e-5;

// Exact at both ends: e == 1 gives b, e == 0 gives a.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float e) { return a * (1.0f - e) + b * e; }

// Unbound tweens have no target to lose, so they count as alive until they finish or are killed.
bool TargetAlive(const TweenData& d) { return !d.bound || ObjectRegistry::Resolve(d.target) != nullptr; }

// Null when the handle no longer resolves or resolves to something other than a GameObject;
// callers must check.
Transform* TargetTransform(const TweenData& d) {
    auto* object = dynamic_cast<GameObject*>(static_cast<Object*>(ObjectRegistry::Resolve(d.target)));
    return object ? &object->transform() : nullptr;
}

// Writes only the axes the tween owns, so that a DoMoveY leaves x and z to others.
glm::vec3 Masked(const glm::vec3& current, const glm::vec4& value, std::uint8_t axes) {
    if (axes == 0b111) return glm::vec3(value);
    glm::vec3 out = current;
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) out[i] = value[i];
    return out;
}

// Running sums of segment lengths: points (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7. Must run again
// after any change to the path's order or shape, since PathPoint relies on both arrays matching.
void MeasurePath(TweenData& d) {
    d.pathDistance.assign(d.path.size(), 0.0f);
    for (std::size_t i = 1; i < d.path.size(); ++i)
        d.pathDistance[i] = d.pathDistance[i - 1] + glm::length(d.path[i] - d.path[i - 1]);
}

glm::vec3 PathPoint(const TweenData& d, float e) {
    const std::size_t n = d.path.size();
    if (n == 0) return glm::vec3(0.0f);
    // A path with no length would divide by zero below, so it only switches from its first to its
    // last point at the end.
    if (n == 1 || d.pathDistance.back() <= 0.0f) return e >= 1.0f ? d.path.back() : d.path.front();
    const float distance = e * d.pathDistance.back();
    // The segment that holds `distance`; eases that overshoot run on along the end segments.
    const auto it = std::upper_bound(d.pathDistance.begin(), d.pathDistance.end(), distance);
    // The clamp keeps i - 1 and i inside the path. With distances 0, 3, 7 and e = 0.5, distance is
    // 3.5, i is 2 and f is 0.5 / 4 = 0.125; at e = 1 the search runs off the end and is pulled
    // back to 2, where f is 1.
    const std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - d.pathDistance.begin()), 1, n - 1);
    const float length = d.pathDistance[i] - d.pathDistance[i - 1];
    const float f = length > 0.0f ? (distance - d.pathDistance[i - 1]) / length : 1.0f;
    return glm::vec3(Mix(glm::vec4(d.path[i - 1], 0.0f), glm::vec4(d.path[i], 0.0f), f));
}

// q and -q are the same rotation; taking the sign on the same side as `from` makes the blend
// between them the short way round.
glm::quat Shortest(const glm::quat& from, glm::quat to) { return glm::dot(from, to) < 0.0f ? -to : to; }

bool RotationKind(TweenKind k) { return k == TweenKind::Rotation || k == TweenKind::LocalRotation; }

// The next loop of an Incremental tween starts where this one ended and changes as much again.
void Shift(TweenData& d) {
    // Only Fast rotations step by quaternion; FastBeyond360 falls through to the last branch and
    // adds Euler angles, so turns above 180 degrees survive.
    if (RotationKind(d.kind) && d.rotateMode == RotateMode::Fast) {
        const glm::quat delta = d.endRot * glm::inverse(d.startRot);
        d.startRot = d.endRot;
        // Normalized because rounding errors would otherwise build up over many loops.
        d.endRot = glm::normalize(delta * d.endRot);
    } else if (d.kind == TweenKind::Path) {
        // Every point moves by the same offset, so segment lengths and pathDistance stay valid
        // without measuring again.
        const glm::vec3 offset = d.path.back() - d.path.front();
        for (glm::vec3& p : d.path) p += offset;
    } else {
        // A tween from 2 to 5 becomes 5 to 8, then 8 to 11.
        const glm::vec4 delta = d.end - d.start;
        d.start = d.end;
        d.end += delta;
    }
}

// The index of the last loop, and the loop position (0 or 1) at which the tween ends.
int LastLoop(const TweenData& d) { return d.loops < 0 ? d.loopsDone : std::max(d.loops, 1) - 1; }
// A Yoyo tween with 2 loops has last loop 1, which plays backwards and ends at the start value;
// with 3 loops the last is 2 and ends at the end value.
float FinalPosition(const TweenData& d, int lastLoop) {
    return d.loopType == LoopType::Yoyo && lastLoop % 2 == 1 ? 0.0f : 1.0f;
}

}  // namespace

TweenScheduler::TweenScheduler(World& world) : WorldModule(world) {}

// Defined here because the header only declares TweenData, and destroying the vectors that hold it
// needs the full type.
TweenScheduler::~TweenScheduler() = default;

// --- handles ---

TweenData* TweenScheduler::Find(const Tween& tween) {
    if (tween.generation_ == 0 || tween.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[tween.index_];
    // A reused slot has a newer generation, so handles to its earlier tween find nothing.
    if (!s.used || s.generation != tween.generation_) return nullptr;
    // The pointer is for immediate use: a later Add or Settle may move the tween.
    return s.pending ? pending_[s.index].get() : &tweens_[s.index];
}

Tween TweenScheduler::Add(TweenData&& data) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.used = true;
    data.slot = slot;
    // Behind any that wait already, so that creation order holds.
    if (walking_ > 0 || !pending_.empty()) {
        s.pending = true;
        s.index = static_cast<std::uint32_t>(pending_.size());
        // The box keeps the tween's address fixed when pending_ grows, so a reference held during
        // a callback stays valid.
        pending_.push_back(std::make_unique<TweenData>(std::move(data)));
    } else {
        s.pending = false;
        s.index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.push_back(std::move(data));
    }
    return Tween(slot, s.generation);
}

// Does nothing during a walk, when callers up the stack still hold references into tweens_.
// Otherwise it compacts the living tweens in place, keeping their order, then appends the pending
// ones.
void TweenScheduler::Settle() {
    if (walking_ > 0) return;
    auto release = [this](const TweenData& d) {
        Slot& s = slots_[d.slot];
        s.used = false;
        s.pending = false;
        // Raising the generation cuts off old handles to this slot. On wrap-around it skips 0,
        // which marks the null handle.
        if (++s.generation == 0) s.generation = 1;
        freeSlots_.push_back(d.slot);
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].alive) {
            release(tweens_[i]);
            continue;
        }
        if (kept != i) tweens_[kept] = std::move(tweens_[i]);
        // The slot must follow the move, or handles would reach a different tween.
        slots_[tweens_[kept].slot].index = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
    for (auto& p : pending_) {
        if (!p->alive) {
            release(*p);
            continue;
        }
        Slot& s = slots_[p->slot];
        s.pending = false;
        s.index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.push_back(std::move(*p));
    }
    pending_.clear();
}

// --- values ---

void TweenScheduler::Begin(TweenData& d) {
    // Set before the getter runs, so that a Kill with completion from inside it does not begin the
    // tween a second time.
    d.started = true;
    if (d.kind == TweenKind::Value) {
        d.start = d.get();
        d.end = d.relative ? d.start + d.given : d.given;
        return;
    }
    Transform* t = TargetTransform(d);
    if (!t) return;
    switch (d.kind) {
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const glm::quat q = d.kind == TweenKind::Rotation ? t->rotation() : t->localRotation();
            // Both the Euler and the quaternion forms are filled in; Apply picks one by
            // rotateMode. Relative offsets are added in Euler degrees: 30 with an offset of 90
            // ends at 120.
            const glm::vec3 e0 = QuatToEuler(q);
            const glm::vec3 e1 = d.relative ? e0 + glm::vec3(d.given) : glm::vec3(d.given);
            d.start = glm::vec4(e0, 0.0f);
            d.end = glm::vec4(e1, 0.0f);
            d.startRot = q;
            d.endRot = Shortest(q, EulerToQuat(e1));
            return;
        }
        case TweenKind::Path: {
            const glm::vec3 p0 = t->position();
            // Cleared because each ApplyFrom call begins the tween again.
            d.path.clear();
            d.path.push_back(p0);
            for (const glm::vec3& p : d.points) d.path.push_back(d.relative ? p0 + p : p);
            MeasurePath(d);
            return;
        }
        case TweenKind::LocalPosition: d.start = glm::vec4(t->localPosition(), 0.0f); break;
        case TweenKind::Scale: d.start = glm::vec4(t->localScale(), 0.0f); break;
        default: d.start = glm::vec4(t->position(), 0.0f); break;  // Position, Jump
    }
    d.end = d.relative ? d.start + d.given : d.given;
}

void TweenScheduler::Apply(TweenData& d, float t) {
    // A curve takes precedence over the ease. The result may leave 0..1 for eases that overshoot,
    // and the mixes below then extrapolate.
    const float e = d.curve ? d.curve->Evaluate(t) : EaseValue(d.ease, t);
    if (d.kind == TweenKind::Value) {
        d.set(Mix(d.start, d.end, e));
        return;
    }
    Transform* tr = TargetTransform(d);
    if (!tr) {
        // Ends without a callback; Advance and Kill check alive after Apply for this reason.
        d.alive = false;
        return;
    }
    switch (d.kind) {
        case TweenKind::Position: tr->SetPosition(Masked(tr->position(), Mix(d.start, d.end, e), d.axes)); break;
        case TweenKind::LocalPosition:
            tr->SetLocalPosition(Masked(tr->localPosition(), Mix(d.start, d.end, e), d.axes));
            break;
        case TweenKind::Scale: tr->SetLocalScale(Masked(tr->localScale(), Mix(d.start, d.end, e), d.axes)); break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            glm::quat q;
            // Mixing Euler angles lets 0 to 720 turn twice, which a quaternion blend cannot
            // express. The Fast branch returns the stored rotations at exactly 0 and 1, so no
            // slerp rounding remains at the ends.
            if (d.rotateMode == RotateMode::FastBeyond360)
                q = EulerToQuat(glm::vec3(Mix(d.start, d.end, e)));
            else
                q = e == 1.0f ? d.endRot : e == 0.0f ? d.startRot : glm::slerp(d.startRot, d.endRot, e);
            if (d.kind == TweenKind::Rotation)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        case TweenKind::Jump: {
            glm::vec3 p(Mix(d.start, d.end, e));
            // Skipped at the ends so that the landing is exact, and beyond them so that an
            // overshooting ease adds no extra hop.
            if (e > 0.0f && e < 1.0f) {
                // One parabola per hop over the straight line, peaking at jumpPower mid-hop.
                float hop = e * static_cast<float>(d.numJumps);
                // Keeps the fraction within the current hop. With 2 hops and jumpPower 3, e = 0.25
                // gives hop 0.5 and a rise of 3 * 4 * 0.5 * 0.5 = 3; e = 0.5 gives hop 0, back on
                // the line.
                hop -= std::floor(hop);
                p.y += d.jumpPower * 4.0f * hop * (1.0f - hop);
            }
            tr->SetPosition(p);
            break;
        }
        case TweenKind::Path: tr->SetPosition(PathPoint(d, e)); break;
        case TweenKind::Value: break;
    }
}

void TweenScheduler::ApplyFrom(TweenData& d, const glm::vec4* fromValue) {
    if (!d.alive || !TargetAlive(d)) return;
    // The getter and setter are user code; tweens they make must wait in pending_ so that `d` does
    // not move.
    Walk walk(*this);
    // Sets started, so Advance will not read the start value again after the delay and overwrite
    // what is set here.
    Begin(d);
    if (!fromValue) {
        // Swaps every representation whatever the kind: 2 to 5 becomes 5 to 2. The reversed path
        // needs its distances measured afresh.
        std::swap(d.start, d.end);
        std::swap(d.startRot, d.endRot);
        std::reverse(d.path.begin(), d.path.end());
        MeasurePath(d);
    } else if (RotationKind(d.kind)) {
        d.start = glm::vec4(glm::vec3(*fromValue), 0.0f);
        d.startRot = EulerToQuat(glm::vec3(*fromValue));
        // The end's sign was chosen against the old start rotation, so it is chosen again for the
        // new one.
        d.endRot = Shortest(d.startRot, d.endRot);
    } else if (d.kind == TweenKind::Path) {
        if (!d.path.empty()) d.path.front() = glm::vec3(*fromValue);
        MeasurePath(d);
    } else {
        d.start = *fromValue;
    }
    // Shows the start value at once, even while a delay is still running.
    Apply(d, 0.0f);
}

// --- time ---

void TweenScheduler::AdvanceTweens(float dt, float unscaledDt) {
    // Takes in tweens made since the last step, so that they advance in this one.
    Settle();
    {
        // The scope ends the walk before the second Settle, which would otherwise return without
        // doing anything.
        Walk walk(*this);
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i) Advance(tweens_[i], dt, unscaledDt);
    }
    Settle();
}

void TweenScheduler::Advance(TweenData& d, float dt, float unscaledDt) {
    if (!d.alive) return;
    if (!TargetAlive(d)) {
        d.alive = false;  // its object is gone: ends without a callback, paused or not
        return;
    }
    if (!d.playing) return;
    double step = d.ignoreTimeScale ? unscaledDt : dt;
    if (!d.moving) {
        d.delayLeft -= step;
        if (d.delayLeft > kEndSlack) return;
        // Time left over from the delay goes into the first loop: a delay of 0.1 and a step of
        // 0.25 leave 0.15.
        step = std::max(0.0, -d.delayLeft);
        d.delayLeft = 0.0;
        d.moving = true;
    }
    if (!d.started) Begin(d);
    d.elapsed += step;

    bool finished = false;
    // One long frame may pass several loops. With duration 0.5, 3 loops and elapsed 1.2, two loops
    // are counted and 0.2 remains, so t is 0.4; with 2 loops it finishes in the second.
    while (d.elapsed + kEndSlack >= d.duration) {
        if (d.loops >= 0 && d.loopsDone + 1 >= d.loops) {
            finished = true;
            break;
        }
        ++d.loopsDone;
        // The slack can end a loop slightly early, which would leave a negative time here.
        d.elapsed = std::max(0.0, d.elapsed - d.duration);
        if (d.loopType == LoopType::Incremental) Shift(d);
        if (d.duration <= 0.0f) break;  // endless loops of no length: one per frame
    }

    float t = finished || d.duration <= 0.0f ? 1.0f : static_cast<float>(std::min(1.0, d.elapsed / d.duration));
    // Odd loops run backwards. This also applies to a finishing tween, so an even number of loops
    // ends at the start value.
    if (d.loopType == LoopType::Yoyo && d.loopsDone % 2 == 1) t = 1.0f - t;
    Apply(d, t);
    if (!d.alive) return;  // the setter killed it, or its object went
    if (d.onUpdate) {
        // Held aside while it runs: it may replace itself through its own handle.
        auto update = std::move(d.onUpdate);
        update();
        // Put back only if the callback did not set a new one.
        if (!d.onUpdate) d.onUpdate = std::move(update);
    }
    if (finished && d.alive) {
        // Marked dead before the callback, so a Kill from inside it returns at once and completion
        // runs only once.
        d.alive = false;
        if (auto done = std::move(d.onComplete)) done();
    }
}

// --- ending ---

void TweenScheduler::Kill(TweenData& d, bool complete) {
    if (!d.alive) return;
    // Completion needs a living target; without one the tween ends silently.
    if (!complete || !TargetAlive(d)) {
        d.alive = false;
        return;
    }
    Walk walk(*this);
    // A tween killed during its delay has no start value yet, and a relative end depends on it.
    if (!d.started) Begin(d);
    const int last = LastLoop(d);
    // Adds up the loops not yet played: 0 to 2 with 3 loops, killed in the first, shifts twice to
    // 4 to 6 and ends at 6. An endless tween ends with its current loop.
    if (d.loopType == LoopType::Incremental)
        for (; d.loopsDone < last; ++d.loopsDone) Shift(d);
    d.loopsDone = last;
    Apply(d, FinalPosition(d, last));
    if (!d.alive) return;
    d.alive = false;
    if (auto done = std::move(d.onComplete)) done();
}

int TweenScheduler::KillTweensOf(const Object& target, bool complete) {
    const Handle h = target.handle();
    // `owner` catches tweens bound to a component when the target is its object.
    return KillWhere([h](const TweenData& d) { return d.bound && (d.owner == h || d.target == h); }, complete);
}

int TweenScheduler::KillTweens(std::string_view id, bool complete) {
    return KillWhere([id](const TweenData& d) { return d.id == id; }, complete);
}

int TweenScheduler::KillAll(bool complete) {
    return KillWhere([](const TweenData&) { return true; }, complete);
}

int TweenScheduler::KillWhere(const std::function<bool(const TweenData&)>& match, bool complete) {
    Walk walk(*this);
    // Only the tweens that exist now: ones that completion callbacks start are left alone.
    const std::size_t count = tweens_.size();
    // Visits by index, since callbacks may grow pending_ and invalidate its iterators.
    const std::size_t pendingCount = pending_.size();
    int killed = 0;
    auto visit = [&](TweenData& d) {
        // Checked per visit because an earlier callback may have killed this one; those are not
        // counted here.
        if (d.alive && match(d)) {
            Kill(d, complete);
            ++killed;
        }
    };
    for (std::size_t i = 0; i < count; ++i) visit(tweens_[i]);
    for (std::size_t i = 0; i < pendingCount; ++i) visit(*pending_[i]);
    return killed;
}

// --- queries ---

std::size_t TweenScheduler::activeCount() const {
    std::size_t n = 0;
    // A destroyed target is noticed only on the next advance, so the alive flag alone would count
    // too many.
    for (const TweenData& d : tweens_) n += d.alive && TargetAlive(d);
    for (const auto& p : pending_) n += p->alive && TargetAlive(*p);
    return n;
}

bool TweenScheduler::IsTweening(const Object& target) const {
    const Handle h = target.handle();
    auto of = [h](const TweenData& d) { return d.alive && d.bound && (d.owner == h || d.target == h); };
    return std::any_of(tweens_.begin(), tweens_.end(), of) ||
           std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) { return of(*p); });
}

}  // namespace engine
