// The mother's reactions to her grade, bound to the costume events: her walk style (the float
// "val" of her animation controller: 1 evil, 0.4 bad, 0 neutral, 0.2 good and angel) and what the
// baby she carries does. The baby only reacts while it is free: not in its car, not on its wings.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Mother : public engine::Component {
public:
    /// The animation controller of the baby she carries; may be absent.
    engine::Ref<engine::Animator> Baby;
    /// Shown instead of the baby while she is Evil: the baby left behind.
    engine::Ref<engine::GameObject> babyPos;
    /// The crying effect shown while she is Bad.
    engine::Ref<engine::GameObject> MainBabyCryParticle;

    void OnEvil();
    void OnBad();
    void OnNeutral();
    void OnGood();
    void OnAngel();
    /// The end of her fall: fall detection armed again, and she (and a free baby) walks on.
    void OnFallingEnd();

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Mother>& t);

private:
    engine::Animator* Animation() const;
    bool BabyIsFree() const;
    void SetWalk(float val) const;
    /// The baby's part of Bad … Angel: the left-behind spot and the crying hidden or shown, and
    /// a free baby shown walking its way.
    void BabyAlong(bool crying, const char* walk) const;

    engine::Ref<engine::Animator> watched_;
    engine::Event<const std::string&>::Token fallToken_ = 0;
};

}  // namespace game
