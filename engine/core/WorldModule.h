// A per-world subsystem (physics, tweens, input, platform services) that the frame calls at its
// phases. Modules are created on first use through World::Module<T>() and live as long as the world.
#pragma once

namespace engine {

class World;

/// Where a module's frame hooks run among the other modules', in every phase, whatever order the
/// modules happened to be made in (a window makes the input module early, a headless run late; a
/// seeded run must not notice). Lower runs first. Modules of one slot must not depend on each
/// other's order: they run in the order they were made.
enum class ModuleSlot : int {
    Platform = 100,   ///< work handed over from other threads, memory notices, ad service
    Resources = 200,  ///< loads that finished last frame
    Script = 300,     ///< automation: queues this frame's pointer events
    Input = 400,      ///< routes every pointer event queued so far to the UI
    Physics = 500,
    Tweens = 600,
    Audio = 700,
    Render = 800,     ///< materials, lighting, drawing
    Game = 900,       ///< the game's own modules (the bot, caches); the default
};

class WorldModule {
public:
    /// Each module type may name its slot; see ModuleSlot.
    static constexpr ModuleSlot kSlot = ModuleSlot::Game;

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
