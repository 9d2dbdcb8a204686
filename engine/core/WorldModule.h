// A per-world subsystem (physics, tweens, input, platform services) that the frame calls at its
// phases. Modules are created on first use through World::Module<T>() and live as long as the world.
#pragma once

namespace engine {

class World;

class WorldModule {
public:
    explicit WorldModule(World& world) : world_(world) {}
    virtual ~WorldModule() = default;
    WorldModule(const WorldModule&) = delete;
    WorldModule& operator=(const WorldModule&) = delete;

    /// Frame step 1: input events and work handed over from other threads.
    virtual void FrameBegin() {}
    /// Frame step 3, after every FixedUpdate of one fixed step. `dt` is the fixed step in seconds.
    virtual void FixedStep(float dt) { (void)dt; }
    /// Frame step 6: tweens advance by the frame's scaled and unscaled time.
    virtual void AdvanceTweens(float dt, float unscaledDt) { (void)dt; (void)unscaledDt; }
    /// Frame step 8: drawing. Not called in headless runs without a renderer.
    virtual void Render() {}
    /// Frame step 9, after deferred destroys: last chance to drop state of dead objects.
    virtual void FrameEnd() {}

protected:
    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace engine
