// The figures' procedural poses: one small function per kind of state, blended on cross-fades,
// with the walk style from "val" and the bool gestures on top.
#include "game/runner/FigurePose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace game {
namespace {

// Poses a figure of named parts from its animator's state. Each LateUpdate, PoseNow reads the
// state, phase and parameters, Evaluate turns them into a rotation per part plus a lift and a drop
// of the hips, and Apply writes these on top of the rest pose FindPivots recorded. During a
// cross-fade PoseNow blends in the previous state, then lays the crying and grabbing gestures over
// the result. The smoothed style value and the grab timer carry over between frames, while
// Evaluate depends on its arguments alone.
constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.1415927f;

using P = FigureAngles;

enum class Kind {
    Idle, Walk, Run, SadWalk, CatWalk, Drunk, Crawl, Falling, Stumble, Dance, BootyDance, Kick, Kiss, Hit,
    GroinHit, Sit, Fly, HoldRocket, Die, Picked, Reject
};

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal would otherwise read past a shorter `b`. The
    // unsigned char casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Kind KindOf(std::string_view state) {
    static const std::pair<std::string_view, Kind> kNames[] = {
        {"Idle", Kind::Idle},         {"Walk", Kind::Walk},       {"Run", Kind::Run},
        {"SadWalk", Kind::SadWalk},   {"CatWalk", Kind::CatWalk}, {"Drunk", Kind::Drunk},
        {"Crawl", Kind::Crawl},       {"Falling", Kind::Falling}, {"Stumble", Kind::Stumble},
        {"dance", Kind::Dance},       {"BootyDance", Kind::BootyDance}, {"kick", Kind::Kick},
        {"kiss", Kind::Kiss},         {"hit", Kind::Hit},         {"groinHit", Kind::GroinHit},
        {"Sit", Kind::Sit},           {"CarSit", Kind::Sit},      {"job", Kind::Sit},
        {"fly", Kind::Fly},           {"HoldRocket", Kind::HoldRocket}, {"die", Kind::Die},
        {"picked", Kind::Picked},     {"Reject", Kind::Reject},
    };
    for (const auto& [name, kind] : kNames)
        if (SameName(state, name)) return kind;
    // An unknown or empty name counts as Idle, so PoseNow may also turn it into a walk when
    // "IsMoving" is set.
    return Kind::Idle;
}

float Smooth(float edge0, float edge1, float x) {
    // With edges 0 and 0.3, x = 0.15 gives t = 0.5 and a result of 0.5. The edges must differ, or
    // this divides by zero.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Both arms at once, mirrored: `out` degrees away from the body.
void Arms(P& p, float pitch, float out) {
    p.euler[P::ArmL] = {pitch, 0.0f, -out};
    p.euler[P::ArmR] = {pitch, 0.0f, out};
}

// A stride: legs swing opposite each other, arms against the legs on their side, the hips bob
// twice per cycle (highest as the legs pass) and roll with each step.
P Stride(float phase, const WalkStyle& s, float legDeg, float armDeg, float bobUnits) {
    P p;
    // w is 0, 1, 0, -1 at phases 0, 0.25, 0.5, 0.75. Negative pitch swings a limb forward, so at
    // 0.25 the left leg and right arm are ahead.
    const float w = std::sin(kTau * phase);
    p.euler[P::LegL].x = -legDeg * s.legSwing * w;
    p.euler[P::LegR].x = legDeg * s.legSwing * w;
    p.euler[P::ArmL] = {armDeg * s.armSwing * w, 0.0f, -s.armOut};
    p.euler[P::ArmR] = {-armDeg * s.armSwing * w, 0.0f, s.armOut};
    p.euler[P::Torso].x = s.lean;
    p.euler[P::Head].x = s.headPitch;
    p.euler[P::Hips] = {0.0f, 5.0f * w, s.sway * w};
    // The cosine runs at twice the stride's rate: the lift peaks at phases 0 and 0.5, where w is
    // 0, and falls to 0 at 0.25 and 0.75, where the legs are furthest apart.
    p.lift = bobUnits * s.bob * (0.5f + 0.5f * std::cos(2.0f * kTau * phase));
    return p;
}

WalkStyle Lerp(const WalkStyle& a, const WalkStyle& b, float t) {
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    // The braces fill WalkStyle by position, so this order must follow the order its fields are
    // declared in.
    return {m(a.lean, b.lean),         m(a.headPitch, b.headPitch), m(a.armSwing, b.armSwing), m(a.legSwing, b.legSwing),
            m(a.bob, b.bob),           m(a.armOut, b.armOut),       m(a.sway, b.sway)};
}

// In the order Lerp uses: lean, head pitch, arm swing, leg swing, bob, arm angle, sway. The swings
// and the bob are multipliers, so 1 leaves the caller's amounts unchanged.
const WalkStyle kNeutral{3.0f, 0.0f, 1.0f, 1.0f, 1.0f, 8.0f, 0.0f};
// Upright with the chin up, lively arms and a skipping bounce.
const WalkStyle kGood{-5.0f, -10.0f, 1.25f, 1.1f, 2.6f, 14.0f, 4.0f};
// Slouched: torso and head down, arms hanging, feet dragging.
const WalkStyle kBad{20.0f, 24.0f, 0.3f, 0.65f, 0.5f, 4.0f, 0.0f};
// Stomping and menacing: hunched forward, wide clawing arms, heavy steps.
const WalkStyle kEvil{14.0f, -6.0f, 1.5f, 1.3f, 1.8f, 26.0f, 7.0f};
// The baby's show walk: upright, a strong hip sway.
const WalkStyle kCatWalk{-4.0f, -8.0f, 0.7f, 0.9f, 0.8f, 12.0f, 12.0f};

}  // namespace

FigureAngles FigureAngles::Lerp(const FigureAngles& a, const FigureAngles& b, float t) {
    FigureAngles out;
    // Angles blend component by component with no wrap at 360: halfway between 350 and 10 is 180.
    for (int i = 0; i < kParts; ++i) out.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * t;
    out.lift = a.lift + (b.lift - a.lift) * t;
    out.drop = a.drop + (b.drop - a.drop) * t;
    return out;
}

WalkStyle WalkStyle::ForVal(float val) {
    struct Key {
        float val;
        const WalkStyle* style;
    };
    // The keys must rise strictly, since the search takes the first one not below val and divides
    // by the gap to the one before.
    static const Key kKeys[] = {{0.0f, &kNeutral}, {0.2f, &kGood}, {0.4f, &kBad}, {1.0f, &kEvil}};
    if (val <= kKeys[0].val) return *kKeys[0].style;
    // A val of 0.3 lies halfway between the keys 0.2 and 0.4, so its lean is halfway between -5
    // and 20, which is 7.5. Values past the last key keep its style.
    for (std::size_t i = 1; i < std::size(kKeys); ++i)
        if (val <= kKeys[i].val)
            return game::Lerp(*kKeys[i - 1].style, *kKeys[i].style, (val - kKeys[i - 1].val) / (kKeys[i].val - kKeys[i - 1].val));
    return *kKeys[std::size(kKeys) - 1].style;
}

FigureAngles FigurePose::Evaluate(std::string_view state, float phase, const WalkStyle& style, float swing, float bob) {
    const float w = std::sin(kTau * phase);
    // The clamp holds a finished one-shot at 0; past phase 1 the sine would go negative and bend
    // the figure the other way.
    const float once = std::sin(kPi * std::clamp(phase, 0.0f, 1.0f));  // 0 → 1 → 0 over a one-shot
    const float in = Smooth(0.0f, 0.3f, phase);                           // 0 → 1, then held
    // Parts that a kind does not set keep the defaults of FigureAngles.
    P p;
    switch (KindOf(state)) {
        case Kind::Idle: {
            // Breathing, in the style's posture.
            p.euler[P::Torso].x = style.lean * 0.5f + 1.5f * w;
            // The head nods against the torso's breathing, which steadies the gaze.
            p.euler[P::Head].x = style.headPitch * 0.5f - 1.0f * w;
            Arms(p, 2.0f * w, style.armOut * 0.6f + 2.0f + 1.5f * w);
            p.lift = 0.004f * (0.5f + 0.5f * w);
            break;
        }
        case Kind::Walk: p = Stride(phase, style, swing, swing * 0.85f, bob); break;
        // This and the cat walk bring their own style, so "val" does not change them.
        case Kind::SadWalk: p = Stride(phase, kBad, swing, swing * 0.85f, bob); break;
        case Kind::CatWalk: p = Stride(phase, kCatWalk, swing, swing * 0.85f, bob); break;
        case Kind::Run: {
            // Works on a copy because `style` is shared with the caller; a neutral lean of 3
            // becomes 13.
            WalkStyle fast = style;
            fast.lean += 10.0f;
            p = Stride(phase, fast, swing * 1.6f, swing * 1.5f, bob * 2.0f);
            // Bent elbows read as running: the arms swing from further forward.
            p.euler[P::ArmL].x -= 25.0f;
            p.euler[P::ArmR].x -= 25.0f;
            break;
        }
        case Kind::Drunk: {
            p = Stride(phase, style, swing * 0.8f, swing * 0.4f, bob);
            // Half the stride's rate: a full sway of the hips spans two units of phase. The head
            // tilts against them, offset by 0.7 rad.
            p.euler[P::Hips].z = 9.0f * std::sin(kPi * phase);
            p.euler[P::Head].z = -12.0f * std::sin(kPi * phase + 0.7f);
            p.euler[P::Torso].z = 6.0f * w;
            break;
        }
        case Kind::Crawl: {
            // On all fours: the body flat, limbs pointing down and paddling in turn, head up.
            p.euler[P::Hips].x = 80.0f;
            p.drop = 0.45f;
            // The -80 base offsets the hips' 80, which keeps the limbs pointing down. Left leg and
            // right arm share a sign, so diagonal pairs move together.
            p.euler[P::LegL].x = -80.0f + 18.0f * w;
            p.euler[P::LegR].x = -80.0f - 18.0f * w;
            p.euler[P::ArmL] = {-80.0f - 22.0f * w, 0.0f, -4.0f};
            p.euler[P::ArmR] = {-80.0f + 22.0f * w, 0.0f, 4.0f};
            p.euler[P::Head].x = -65.0f;
            p.lift = 0.01f * (0.5f + 0.5f * std::cos(2.0f * kTau * phase));
            break;
        }
        case Kind::Falling: {
            // Arms thrown up and flailing, leaning back.
            const float flail = std::sin(3.0f * kTau * phase);
            // The arms beat between -180 and -150 degrees, three times per unit of phase.
            Arms(p, -165.0f + 15.0f * flail, 22.0f);
            p.euler[P::LegL].x = -20.0f + 18.0f * flail;
            p.euler[P::LegR].x = 10.0f - 18.0f * flail;
            p.euler[P::Torso].x = -12.0f;
            p.euler[P::Head].x = -15.0f;
            break;
        }
        case Kind::Stumble: {
            // Pitch forward and catch herself.
            p.euler[P::Hips].x = 12.0f * once;
            p.euler[P::Torso].x = 32.0f * once;
            Arms(p, -110.0f * once, 18.0f * once);
            p.euler[P::LegL].x = -28.0f * once;
            p.euler[P::LegR].x = 18.0f * once;
            p.drop = 0.06f * once;
            break;
        }
        case Kind::Dance: {
            // Sway and spin, arms up.
            p.euler[P::Hips] = {0.0f, 360.0f * phase, 12.0f * std::sin(2.0f * kTau * phase)};
            Arms(p, -150.0f + 20.0f * std::sin(2.0f * kTau * phase), 30.0f);
            // The left leg moves only while w is positive and the right only while it is negative,
            // so each steps forward by up to 10 degrees in turn.
            p.euler[P::LegL].x = -10.0f * std::max(0.0f, w);
            p.euler[P::LegR].x = 10.0f * std::min(0.0f, w);
            p.lift = 0.05f * (0.5f - 0.5f * std::cos(4.0f * kTau * phase));
            break;
        }
        case Kind::BootyDance: {
            // Two sways and two dips per cycle, with the torso rolling against the hips.
            p.euler[P::Hips].z = 16.0f * std::sin(2.0f * kTau * phase);
            p.euler[P::Torso].z = -10.0f * std::sin(2.0f * kTau * phase);
            Arms(p, -30.0f, 45.0f);
            p.drop = 0.06f * (0.5f - 0.5f * std::cos(2.0f * kTau * phase));
            break;
        }
        case Kind::Kick: {
            // At half the state's length the leg is at its highest, 85 degrees forward, and the
            // torso leans back 15 to balance it.
            p.euler[P::LegR].x = -85.0f * once;
            p.euler[P::LegL].x = 10.0f * once;
            p.euler[P::Torso].x = -15.0f * once;
            Arms(p, -20.0f * once, 40.0f * once);
            break;
        }
        case Kind::Kiss: {
            // Lean in on tiptoe, one heel up behind.
            p.euler[P::Torso].x = 16.0f * in;
            p.euler[P::Head].x = 10.0f * in;
            p.euler[P::LegR].x = 40.0f * in;
            Arms(p, -35.0f * in, 10.0f);
            p.lift = 0.03f * in;
            break;
        }
        case Kind::Hit: {
            p.euler[P::Torso].x = -25.0f * once;
            p.euler[P::Head].x = -20.0f * once;
            Arms(p, -45.0f * once, 25.0f * once);
            break;
        }
        case Kind::GroinHit: {
            p.euler[P::Hips].x = 10.0f * in;
            p.euler[P::Torso].x = 48.0f * in;
            p.euler[P::Head].x = 15.0f * in;
            // A negative `out` draws both arms inwards across the body, and the legs below roll
            // inwards as well.
            Arms(p, -28.0f * in, -8.0f * in);
            p.euler[P::LegL].z = 6.0f * in;
            p.euler[P::LegR].z = -6.0f * in;
            p.drop = 0.08f * in;
            break;
        }
        case Kind::Sit: {
            // The thighs come almost level, and the drop lowers the hips by 45% of their rest
            // height.
            p.euler[P::LegL].x = -88.0f;
            p.euler[P::LegR].x = -88.0f;
            p.drop = 0.45f;
            Arms(p, -25.0f + 2.0f * w, 8.0f);
            p.euler[P::Torso].x = -4.0f + 1.0f * w;
            break;
        }
        case Kind::Fly: {
            // Flat out in the air, arms ahead, feet fluttering.
            p.euler[P::Hips].x = 70.0f;
            Arms(p, -165.0f, 10.0f);
            // The legs flutter 8 degrees either way in opposition, around a base of 10 degrees
            // behind the body.
            p.euler[P::LegL].x = 10.0f + 8.0f * w;
            p.euler[P::LegR].x = 10.0f - 8.0f * w;
            p.euler[P::Head].x = -50.0f;
            p.lift = 0.05f * w;
            break;
        }
        case Kind::HoldRocket: {
            Arms(p, -170.0f, 12.0f);
            // The arms stay overhead while the legs dangle, swinging opposite each other.
            p.euler[P::LegL].x = -8.0f * w;
            p.euler[P::LegR].x = 8.0f * w;
            break;
        }
        case Kind::Die: {
            // Falls back and lies flat, arms out.
            p.euler[P::Hips].x = -85.0f * in;
            // Leaves the hips at a fifth of their rest height, reached together with the fall and
            // then held.
            p.drop = 0.8f * in;
            Arms(p, -10.0f * in, 60.0f * in);
            break;
        }
        case Kind::Picked: {
            // A happy jump with both arms up.
            Arms(p, -160.0f * in, 25.0f * in);
            // The jump uses `once` and lands again, while the arms use `in` and stay up.
            p.lift = 0.15f * once;
            p.euler[P::Head].x = -12.0f * in;
            break;
        }
        case Kind::Reject: {
            // Arms crossed, shaking the head.
            p.euler[P::ArmL] = {-70.0f, 0.0f, 45.0f};
            p.euler[P::ArmR] = {-70.0f, 0.0f, -45.0f};
            p.euler[P::Head].y = 30.0f * std::sin(2.0f * kTau * phase);
            p.euler[P::Torso].x = -6.0f;
            break;
        }
    }
    return p;
}

void FigurePose::Start() {
    // An animator set in data wins; otherwise the one on this object is used.
    if (!anim) anim = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
    FindPivots();
}

// Breadth first, so that a pivot is found before a costume part of the same name deeper down.
void FigurePose::FindPivots() {
    // The position in this list is the part's index in FigureAngles, so the two orders must agree.
    static const char* kNames[FigureAngles::kParts] = {"Hips", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};
    std::deque<engine::Transform*> queue;
    for (engine::Transform* child : transform().children()) queue.push_back(child);
    while (!queue.empty()) {
        engine::Transform* t = queue.front();
        queue.pop_front();
        for (int i = 0; i < FigureAngles::kParts; ++i) {
            Pivot& pivot = pivots_[i];
            if (pivot.object || t->gameObject().name() != kNames[i]) continue;
            pivot.object = engine::Ref<engine::GameObject>(&t->gameObject());
            // The rest pose is taken before Apply first moves the part. Recorded later, it would
            // contain a pose, and each frame would build on that.
            pivot.restPosition = t->localPosition();
            pivot.restRotation = t->localRotation();
        }
        for (engine::Transform* child : t->children()) queue.push_back(child);
    }
    // Set even when parts are missing, so LateUpdate does not repeat the search every frame.
    found_ = true;
}

FigureAngles FigurePose::PoseNow(engine::Animator& a, float dt) {
    const float target = a.HasParameter("val") ? a.GetFloat("val") : 0.0f;
    if (!styleSet_) {
        // The first frame takes the value outright; otherwise each figure would start from
        // whatever styleVal_ held and drift into its style.
        styleVal_ = target;
        styleSet_ = true;
    } else {
        // Closes a share of the gap each frame: 12% at 0.02 s, so 0 moves to 0.024 on the way to
        // 0.2. The clamp prevents overshoot on frames longer than a sixth of a second. A change
        // from 0 to 0.4 passes through the good style at 0.2.
        styleVal_ += (target - styleVal_) * std::clamp(dt * 6.0f, 0.0f, 1.0f);
    }
    const WalkStyle style = WalkStyle::ForVal(styleVal_);

    FigureAngles pose;
    std::string_view state = a.currentState();
    float phase = a.normalizedTime();
    if (KindOf(state) == Kind::Idle && a.HasParameter("IsMoving") && a.GetBool("IsMoving")) {
        state = "Walk";
        // The floor keeps a stride length of 0 from data out of the division below. With a 1 s
        // stride, 1.5 s in the state gives phase 0.5.
        const float cycle = std::max(strideSeconds, 0.05f);
        phase = std::fmod(a.stateTime() / cycle, 1.0f);
    }
    pose = Evaluate(state, phase, style, swing, bob);
    if (!a.previousState().empty() && a.blendWeight() < 1.0f) {
        // The outgoing pose uses the current style as well, so only the state differs across the
        // blend. A weight of 0.25 is a quarter of the new pose.
        const FigureAngles from = Evaluate(a.previousState(), a.previousNormalizedTime(), style, swing, bob);
        pose = FigureAngles::Lerp(from, pose, a.blendWeight());
    }

    if (a.HasParameter("Cry") && a.GetBool("Cry")) {
        // Hands to the face, head down, shoulders shaking.
        const float sob = std::sin(a.stateTime() * 18.0f);
        // The arms and the head's pitch are replaced, while the torso's bend is added so the
        // walk's lean remains. The sob shakes almost three times a second.
        pose.euler[FigureAngles::ArmL] = {-135.0f, 0.0f, 30.0f};
        pose.euler[FigureAngles::ArmR] = {-135.0f, 0.0f, -30.0f};
        pose.euler[FigureAngles::Head].x = 25.0f;
        pose.euler[FigureAngles::Torso].x += 6.0f + 2.0f * sob;
    }

    // A side grab starts when its bool is set and clears the bool when it is done, so that the
    // next theft sets it again.
    if (grabTime_ < 0.0f) {
        // Right is tested first. If both bools are set, the left one stays set and its grab starts
        // after the right one has finished.
        if (a.HasParameter("PickR") && a.GetBool("PickR")) {
            grabTime_ = 0.0f;
            grabSide_ = 1.0f;
        } else if (a.HasParameter("PickL") && a.GetBool("PickL")) {
            grabTime_ = 0.0f;
            grabSide_ = -1.0f;
        }
    }
    if (grabTime_ >= 0.0f) {
        const float length = std::max(grabSeconds, 0.05f);
        // Rises from 0 to 1 and back over the grab: with a length of 0.5 s, the arm is fully out
        // at 0.25 s and back at 0.5 s.
        const float k = std::sin(kPi * std::clamp(grabTime_ / length, 0.0f, 1.0f));
        const int arm = grabSide_ > 0.0f ? FigureAngles::ArmR : FigureAngles::ArmL;
        // This runs after the crying pose, so the grabbing arm leaves the face while the other
        // stays there.
        pose.euler[arm] = {-60.0f * k, 0.0f, grabSide_ * 75.0f * k};
        pose.euler[FigureAngles::Torso].z -= grabSide_ * 12.0f * k;
        // The timer follows the animator's speed, so a paused one holds the reach. A negative
        // speed counts as 0; otherwise the timer could fall below 0, which means no grab.
        grabTime_ += dt * std::max(a.speed, 0.0f);
        if (grabTime_ >= length) {
            a.SetBool(grabSide_ > 0.0f ? "PickR" : "PickL", false);
            grabTime_ = -1.0f;
        }
    }
    return pose;
}

void FigurePose::Apply(const FigureAngles& pose) {
    for (int i = 0; i < FigureAngles::kParts; ++i) {
        engine::GameObject* o = pivots_[i].object.get();
        if (!o) continue;
        // Starting from the rest rotation each time keeps the pose from piling up frame after
        // frame.
        o->transform().SetLocalRotation(pivots_[i].restRotation * engine::EulerToQuat(pose.euler[i]));
        if (i == FigureAngles::Hips) {
            glm::vec3 p = pivots_[i].restPosition;
            // Lift is in local units, but drop is a fraction of the hips' rest height: at a rest
            // height of 0.9, a drop of 0.45 lowers them by 0.405.
            p.y += pose.lift - pose.drop * pivots_[i].restPosition.y;
            o->transform().SetLocalPosition(p);
        }
    }
}

void FigurePose::LateUpdate() {
    if (!found_) FindPivots();
    engine::Animator* a = anim.get();
    // Without an animator the figure holds the idle pose at phase 0 in the neutral style, where
    // the breathing terms on the joints are zero and it stands still.
    current_ = a ? PoseNow(*a, engine::Time::deltaTime()) : Evaluate("Idle", 0.0f, WalkStyle::ForVal(0.0f), swing, bob);
    Apply(current_);
}

void FigurePose::Reflect(engine::TypeBuilder<FigurePose>& t) {
    t.Field("anim", &FigurePose::anim)
        .Field("swing", &FigurePose::swing)
        .Field("bob", &FigurePose::bob)
        .Field("strideSeconds", &FigurePose::strideSeconds)
        .Field("grabSeconds", &FigurePose::grabSeconds);
}

}  // namespace game
