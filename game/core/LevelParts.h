// The scene components the level controller drives. The runner, the meter, the coins and the
// endings are built in their own modules on top of game/core, so the controller knows each one by
// the base below: only what it reads or calls. Each module's component derives from its base
// (PlayerMovement from PlayerMovementBase, StairsEnding from StairsEndingBase, ...), and the
// controller's fields find it in data like any other component reference. A derived component
// takes over its base's data fields with `t.Inherit<PlayerMovementBase>()` in its Reflect.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// The mother's costume controller: which grade she wears.
class CoustumeControllerBase : public engine::Component {
public:
    /// Current costume, 0 (Evil) to 4 (Angel).
    int index = 0;

    static void Reflect(engine::TypeBuilder<CoustumeControllerBase>& t);
};

/// The running mother.
class PlayerMovementBase : public engine::Component {
public:
    /// Held: no forward motion and no steering while set. Set by every Part that freezes her.
    bool TempStop = false;
    /// The mother's animation controller; may be absent.
    engine::Ref<engine::Animator> PrincessAnim;
    /// Trail effect hidden at the finish line; may be absent.
    engine::Ref<engine::GameObject> ElectricTrail;
    /// Present in the level kinds whose ending depends on her grade.
    engine::Ref<CoustumeControllerBase> motherCoustume;

    /// Standing at the current level's start.
    virtual void Reset() = 0;
    /// Starts running.
    virtual void OnStartMove() = 0;
    /// Runs on from where she stopped, after a revive.
    virtual void ResetAgain() = 0;
    /// Stops and stands.
    virtual void StopPlayer() = 0;

    static void Reflect(engine::TypeBuilder<PlayerMovementBase>& t);
};

/// The alignment meter.
class BarHandlerBase : public engine::Component {
public:
    /// The meter's value: its bar's fill amount, 0..1.
    virtual float FillAmount() const = 0;
    /// Moves the meter by `val`.
    virtual void Updatebar(float val) = 0;
};

/// The follow camera; the controller only shows its object when the run starts.
class CamFollowBase : public engine::Component {};

/// The coin burst towards the counter.
class CoinsGeneratorBase : public engine::Component {
public:
    /// `temp`: the fly-to target, null for the counter. `Coins`: icons to fly, -1 for the count
    /// the generator holds.
    virtual void Generate(engine::Ref<engine::GameObject> temp, int Coins) = 0;
};

/// The bride's dress pieces and their saved copy.
class DressHolderBase : public engine::Component {
public:
    /// Saves the dress she wears now.
    virtual void SetPrevious() = 0;
};

/// The bride-makeover catalogue; the controller reaches the dress through it.
class BrideMakeOverDataBase : public engine::Component {
public:
    engine::Ref<DressHolderBase> dressUpd;

    static void Reflect(engine::TypeBuilder<BrideMakeOverDataBase>& t);
};

/// Endings started at the finish line, one base per kind with its own entry point.
class PrinceEndingBase : public engine::Component {
public:
    virtual void OnStartMove() = 0;
    /// The bride passed a stair point.
    virtual void OnUpdate() {}
};

class StairsEndingBase : public engine::Component {
public:
    virtual void OnPlayerStartMove() = 0;
};

class RoomDecorEndingBase : public engine::Component {
public:
    virtual void InitEnding() = 0;
};

class GemEndingBase : public engine::Component {
public:
    virtual void StartEnding() = 0;
};

}  // namespace game
