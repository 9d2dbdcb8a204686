// Runs an automation script inside the frame: each frame's input step carries out commands until
// one waits. Pointer commands go through the same injection path as the mouse, so a script drives
// the UI exactly as a player does. A failed command stops the program with "file:LINE: message".
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/Script.h"
#include "engine/core/WorldModule.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class GameObject;

/// What a script needs from the program around it. Unset hooks make their commands fail with a
/// message saying so (a headless run has no screenshots, say).
struct ScriptHost {
    std::function<void(const PointerEvent&)> inject;
    /// Canvas units (bottom-left origin) to screen pixels.
    std::function<glm::vec2(glm::vec2)> canvasToScreen;
    /// The screen rect of a UI object; nullopt when it has none.
    std::function<std::optional<UiRect>(const GameObject&)> screenRectOf;
    std::function<bool(const std::string& file, glm::ivec2 size, std::string& error)> screenshot;
    /// Where print, dump and hash write; std::cout when unset.
    std::ostream* out = nullptr;
};

class ScriptRunner : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Script;
    explicit ScriptRunner(World& world) : WorldModule(world) {}

    /// Starts `script` from its first command at the next frame's input step. With `quitAtEnd`
    /// the program quits when the last command is done, a closing wait included.
    void Run(Script script, ScriptHost host, bool quitAtEnd);

    bool running() const { return next_ < script_.commands.size(); }
    /// The failure that stopped the script, if any.
    const std::optional<std::string>& failure() const { return failure_; }

    void FrameBegin() override;

private:
    enum class Step { Next, Wait, Stop };
    Step Execute(const ScriptCommand& c);
    Step Fail(const ScriptCommand& c, const std::string& message);
    Step Pointer(const ScriptCommand& c, PointerEventKind kind, glm::vec2 screen);
    glm::vec2 ScreenPoint(const ScriptCommand& c) const;
    std::ostream& out() const;

    Script script_;
    ScriptHost host_;
    bool quitAtEnd_ = false;
    std::size_t next_ = 0;
    std::optional<std::string> failure_;
    // The current wait: until this game time, or this frame count.
    double waitUntilTime_ = -1;
    long long waitUntilFrame_ = -1;
    // A tap's release, due at the next frame.
    std::optional<glm::vec2> pendingRelease_;
};

}  // namespace engine
