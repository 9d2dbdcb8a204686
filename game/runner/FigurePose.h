// FigurePose: poses a figure made of primitives from its Animator, every frame, after the
// animator has moved on. The figure's parts hang from pivots found by name under its object
// (Hips > Torso > Head, ArmL, ArmR; Hips > LegL, LegR); each pivot turns from the rotation it had
// when the pose started, and the hips also bob, sink and lift. A missing pivot is skipped.
//
// What it reads from the animator:
//   the state   Idle, Walk, Run, SadWalk, CatWalk, Drunk, Crawl, Falling, Stumble, dance,
//               BootyDance, kick, kiss, hit, groinHit, Sit, CarSit, job, fly, HoldRocket, die,
//               picked, Reject (names compare without case); an unknown state stands idle
//   "val"       the walk style: 1 evil (stomping), 0.4 bad (slouching), 0 neutral, 0.2 good and
//               angel (upright skip); values between blend, and a change eases in
//   "Cry"       (bool) hands to the face over any state
//   "PickR"/"PickL" (bools) a grab to that side, after which the figure clears the bool again
//   "IsMoving"  (bool) walks while the state is Idle (the joystick walk)
// Parameters the animator does not declare are not read. A cross-fade blends the two poses.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One pose: Euler degrees per pivot (engine order z, x, y) and the hips' height change.
/// Positive x pitches a pivot's top forward, so a hanging limb swings back.
struct FigureAngles {
    enum Part { Hips, Torso, Head, ArmL, ArmR, LegL, LegR, kParts };
    std::array<glm::vec3, kParts> euler{};
    /// World units the hips rise (bob, hop) ...
    float lift = 0.0f;
    /// ... and the fraction of their rest height they sink (crawl, sit, lie down).
    float drop = 0.0f;

    static FigureAngles Lerp(const FigureAngles& a, const FigureAngles& b, float t);
};

/// How a walk looks: what "val" selects.
struct WalkStyle {
    float lean = 0.0f;       // degrees the torso leans forward
    float headPitch = 0.0f;  // degrees the head looks down
    float armSwing = 1.0f;   // factors on the base swing
    float legSwing = 1.0f;
    float bob = 1.0f;
    float armOut = 8.0f;  // degrees the arms stand away from the body
    float sway = 0.0f;    // degrees the hips roll with each step

    /// The style for a "val": keys at 0 neutral, 0.2 good, 0.4 bad and 1 evil, blended between.
    static WalkStyle ForVal(float val);
};

class FigurePose : public engine::Component {
public:
    /// The animator it reads; its own object's when unset.
    engine::Ref<engine::Animator> anim;
    /// Degrees of a walking leg's swing each way at full stride. 30 by default.
    float swing = 30.0f;
    /// World units the hips bob on a neutral walk. 0.04 by default.
    float bob = 0.04f;
    /// Seconds of one walking stride cycle when "IsMoving" makes an idle state walk. 0.9 by default.
    float strideSeconds = 0.9f;
    /// Seconds a side grab ("PickR", "PickL") takes. 0.5 by default.
    float grabSeconds = 0.5f;

    /// The pose of a state at `phase` (0..1 through one pass) in a walk style: no figure needed.
    static FigureAngles Evaluate(std::string_view state, float phase, const WalkStyle& style, float swing, float bob);

    /// The pose applied this frame (after LateUpdate), for tools and tests.
    const FigureAngles& current() const { return current_; }
    /// The walk style in force, eased towards the one "val" asks for.
    float styleVal() const { return styleVal_; }

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<FigurePose>& t);

private:
    struct Pivot {
        engine::Ref<engine::GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void FindPivots();
    FigureAngles PoseNow(engine::Animator& a, float dt);
    void Apply(const FigureAngles& pose);

    std::array<Pivot, FigureAngles::kParts> pivots_{};
    bool found_ = false;
    float styleVal_ = 0.0f;
    bool styleSet_ = false;
    float grabTime_ = -1.0f;  // seconds into a side grab; negative when none
    float grabSide_ = 1.0f;   // +1 right, -1 left
    FigureAngles current_;
};

}  // namespace game
