// The world's tween scheduler: owns every tween's state and advances them in the frame's tween
// step, in creation order. Game code makes tweens through Tweens:: and keeps Tween handles;
// World::Current().Module<TweenScheduler>() is for counting and killing in bulk.
//
// Callbacks may make, kill or complete tweens and destroy objects: tweens made during a step
// first advance in the next frame, killed ones stop at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Object;

class TweenScheduler final : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Tweens;
    explicit TweenScheduler(World& world);
    ~TweenScheduler() override;

    void AdvanceTweens(float dt, float unscaledDt) override;

    /// Tweens that are still active (paused ones included).
    std::size_t activeCount() const;
    /// Whether an active tween is bound to `target` (or, for an object, to one of its components).
    bool IsTweening(const Object& target) const;

    /// See Tweens::KillTweensOf and Tweens::KillTweens.
    int KillTweensOf(const Object& target, bool complete = false);
    int KillTweens(std::string_view id, bool complete = false);
    /// Ends every tween.
    int KillAll(bool complete = false);

    struct TweenData;  // internal state of one tween (TweenScheduler.cpp)

    /// The state behind a handle, or nullptr once it is gone. For Tween and Tweens:: only.
    TweenData* Find(const Tween& tween);
    /// Makes a tween; `data` is filled in by the caller before its first step.
    Tween Add(TweenData&& data);
    /// Reads the start value now, then the target jumps to `fromValue` (or to the end value,
    /// which the current value then replaces, when `fromValue` is null).
    void ApplyFrom(TweenData& d, const glm::vec4* fromValue);
    void Kill(TweenData& d, bool complete);

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t index = 0;  // into tweens_ or pending_
        bool used = false;
        bool pending = false;
    };

    // Marks a stretch in which user code may run: tweens made meanwhile wait in pending_, so
    // that tweens_ neither moves nor shrinks under a reference.
    struct Walk {
        explicit Walk(TweenScheduler& s) : scheduler(s) { ++scheduler.walking_; }
        ~Walk() { --scheduler.walking_; }
        TweenScheduler& scheduler;
    };

    void Begin(TweenData& d);
    void Apply(TweenData& d, float t);
    void Advance(TweenData& d, float dt, float unscaledDt);
    void Settle();  // drops dead tweens and takes in the ones made during a walk
    int KillWhere(const std::function<bool(const TweenData&)>& match, bool complete);

    std::vector<TweenData> tweens_;  // creation order
    std::vector<std::unique_ptr<TweenData>> pending_;  // made during a walk; boxed so they stay put
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    int walking_ = 0;  // > 0 while tweens_ is iterated or a callback runs
};

}  // namespace engine
