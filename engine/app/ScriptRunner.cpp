// Carrying out automation scripts.
#include "engine/app/ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/app/FieldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/StateDump.h"

namespace engine {
namespace {

// A JSON argument as the method's declared argument kind.
bool ToMethodArg(const Json& value, ArgKind kind, MethodArg& out, std::string& error) {
    // `error` must be empty on entry, since the result is read from it at the end. The messages
    // are fragments that the Call command puts after the method's name, as in "GameManager.Restart
    // takes no argument".
    switch (kind) {
        case ArgKind::None:
            if (!value.is_null()) error = "takes no argument";
            break;
        case ArgKind::Bool:
            if (value.is_boolean()) out = value.get<bool>();
            else error = "takes true or false";
            break;
        case ArgKind::Int:
            // Goes by the JSON kind, not the value: 3 is accepted and 3.0 is refused. A Float
            // parameter accepts both.
            if (value.is_number_integer()) out = value.get<int>();
            else error = "takes a whole number";
            break;
        case ArgKind::Float:
            if (value.is_number()) out = value.get<float>();
            else error = "takes a number";
            break;
        case ArgKind::String:
            if (value.is_string()) out = value.get<std::string>();
            else error = "takes a text";
            break;
    }
    return error.empty();
}

}  // namespace

// Replaces whatever script was set before and clears its waits, failure and pending release.
// Nothing is executed here; the next FrameBegin starts with command 0.
void ScriptRunner::Run(Script script, ScriptHost host, bool quitAtEnd) {
    script_ = std::move(script);
    host_ = std::move(host);
    quitAtEnd_ = quitAtEnd;
    next_ = 0;
    failure_.reset();
    waitUntilTime_ = -1;
    waitUntilFrame_ = -1;
    pendingRelease_.reset();
}

std::ostream& ScriptRunner::out() const { return host_.out ? *host_.out : std::cout; }

void ScriptRunner::FrameBegin() {
    // The release of a tap comes first, before any wait is checked and before the next command, so
    // the pointer is up again by the time the script goes on.
    if (pendingRelease_ && host_.inject) {
        host_.inject(PointerEvent::Up(*pendingRelease_));
        pendingRelease_.reset();
    }
    // The first command waits for the first scene: a script speaks of its objects.
    if (next_ == 0 && world().scenes().isLoading()) return;
    const TimeState& time = world().time();
    // The small tolerance absorbs rounding in the summed clock. A wait of 1.5 that began at 10
    // ends at 11.5, and a frame at 11.4999995 already counts.
    if (waitUntilTime_ >= 0 && time.realtime + 1e-6 < waitUntilTime_) return;
    if (waitUntilFrame_ >= 0 && static_cast<long long>(time.frameCount) < waitUntilFrame_) return;
    // Both are cleared before commands run, because -1 means "no wait" and the check for the
    // script's end below relies on it.
    waitUntilTime_ = -1;
    waitUntilFrame_ = -1;
    while (running()) {
        // `next_` moves on before the command runs, so that Fail and Quit can set it to the end
        // without it being changed afterwards.
        const Step step = Execute(script_.commands[next_++]);
        if (step == Step::Stop) return;
        // A wait leaves the loop instead of returning, so the check below still runs. If the wait
        // belongs to the last command, that check holds back the quit until a later frame finds it
        // over.
        if (step == Step::Wait) break;
    }
    // The end is the end of the last command, its wait included.
    if (!running() && quitAtEnd_ && waitUntilTime_ < 0 && waitUntilFrame_ < 0) world().Quit();
}

// Records the message and moves `next_` to the end, so running() turns false and no later command
// is carried out. It returns Stop so that a command can fail in a single return statement.
ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
    failure_ = script_.file + ":" + std::to_string(c.line) + ": " + message;
    next_ = script_.commands.size();
    world().ReportFatal(*failure_);
    return Step::Stop;
}

glm::vec2 ScriptRunner::ScreenPoint(const ScriptCommand& c) const {
    // Without a conversion hook the point comes back unchanged.
    return c.canvasUnits && host_.canvasToScreen ? host_.canvasToScreen(c.point) : c.point;
}

ScriptRunner::Step ScriptRunner::Pointer(const ScriptCommand& c, PointerEventKind kind, glm::vec2 screen) {
    if (!host_.inject) return Fail(c, "this run takes no pointer input");
    PointerEvent e;
    e.kind = kind;
    e.position = screen;
    host_.inject(e);
    return Step::Next;
}

ScriptRunner::Step ScriptRunner::Execute(const ScriptCommand& c) {
    World& w = world();
    // Looked up anew for each command and not cached, as earlier commands or the game itself may
    // have changed the scene in between.
    auto object = [&]() { return FindObjectByPath(w, c.object); };
    switch (c.op) {
        case ScriptOp::WaitSeconds:
            // `wait 0` still returns Wait, so it ends this frame's commands and the script goes on
            // at the next frame.
            waitUntilTime_ = w.time().realtime + c.amount;
            return Step::Wait;
        case ScriptOp::WaitFrames:
            // Counted from the current frame: 10 frames asked for at frame 100 resume at frame
            // 110.
            waitUntilFrame_ = static_cast<long long>(w.time().frameCount) + static_cast<long long>(c.amount);
            return Step::Wait;
        case ScriptOp::Press:
            // Checked before ScreenPoint, which would otherwise hand back the canvas units as if
            // they were pixels.
            if (c.canvasUnits && !host_.canvasToScreen) return Fail(c, "this run has no canvas to place the point on");
            return Pointer(c, PointerEventKind::Down, ScreenPoint(c));
        case ScriptOp::Move:
            if (c.canvasUnits && !host_.canvasToScreen) return Fail(c, "this run has no canvas to place the point on");
            return Pointer(c, PointerEventKind::Move, ScreenPoint(c));
        case ScriptOp::Release:
            if (c.canvasUnits && !host_.canvasToScreen) return Fail(c, "this run has no canvas to place the point on");
            return Pointer(c, PointerEventKind::Up, ScreenPoint(c));
        case ScriptOp::Tap:
        case ScriptOp::Click: {
            glm::vec2 at = ScreenPoint(c);
            if (c.op == ScriptOp::Click) {
                GameObject* target = object();
                if (!target) return Fail(c, "no object '" + c.object + "'");
                // A missing hook and an object without a rect both end up as nullopt and share one
                // message.
                const std::optional<UiRect> rect = host_.screenRectOf ? host_.screenRectOf(*target) : std::nullopt;
                if (!rect) return Fail(c, "'" + c.object + "' has no rect on screen to click");
                at = rect->center();
            }
            // Pointer has already recorded the failure, so it only has to be passed on, before a
            // release is scheduled for a press that never happened.
            if (Pointer(c, PointerEventKind::Down, at) == Step::Stop) return Step::Stop;
            pendingRelease_ = at;
            // Down at frame 100 means up at frame 101, where FrameBegin injects the release and
            // then continues the script. The wait also keeps a closing tap from quitting before
            // its release.
            waitUntilFrame_ = static_cast<long long>(w.time().frameCount) + 1;
            return Step::Wait;
        }
        case ScriptOp::Set: {
            GameObject* target = object();
            if (!target) return Fail(c, "no object '" + c.object + "'");
            std::string error;
            if (!WriteProperty(*target, c.property, c.value, error)) return Fail(c, error);
            return Step::Next;
        }
        case ScriptOp::Expect:
        case ScriptOp::Print: {
            GameObject* target = object();
            if (!target) return Fail(c, "no object '" + c.object + "'");
            Json actual;
            std::string error;
            if (!ReadProperty(*target, c.property, actual, error)) return Fail(c, error);
            if (c.op == ScriptOp::Print) {
                out() << script_.file << ':' << c.line << ": " << c.object << ' ' << c.property << " = " << actual.dump() << '\n';
                return Step::Next;
            }
            // The message shows both values as JSON, so a text "120" can be told from the number
            // 120.
            if (!CompareValues(actual, c.compare, c.value))
                return Fail(c, "expected " + c.object + " " + c.property + " " + CompareOpText(c.compare) + " " +
                                   c.value.dump() + ", but it is " + actual.dump());
            return Step::Next;
        }
        case ScriptOp::Call: {
            GameObject* target = object();
            if (!target) return Fail(c, "no object '" + c.object + "'");
            // Splits at the first dot: "GameManager.Restart" gives the type "GameManager" and the
            // method "Restart".
            const std::size_t dot = c.property.find('.');
            if (dot == std::string::npos) return Fail(c, "'" + c.property + "' is not Component.Method");
            const std::string typeName = c.property.substr(0, dot);
            const std::string methodName = c.property.substr(dot + 1);
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            // An unknown type, a type that is not a component and a component the object lacks all
            // give null and the same message. Past this check `type` is not null either.
            Component* component = type && type->isComponent() ? type->getFrom(*target) : nullptr;
            if (!component) return Fail(c, "'" + c.object + "' has no " + typeName);
            const MethodInfo* method = type->FindMethod(methodName);
            if (!method) return Fail(c, typeName + " has no method '" + methodName + "'");
            MethodArg arg;
            std::string error;
            // The argument is converted to the kind the method declares before the call, so a
            // mismatch fails without invoking anything.
            if (!ToMethodArg(c.value, method->arg, arg, error)) return Fail(c, c.property + " " + error);
            if (!InvokeMethod(*component, methodName, arg, &error)) return Fail(c, error);
            return Step::Next;
        }
        case ScriptOp::Dump: {
            const Json dump = DumpWorld(w);
            if (c.text.empty()) {
                out() << dump.dump(2) << '\n';
                return Step::Next;
            }
            std::ofstream file(c.text, std::ios::binary | std::ios::trunc);
            file << dump.dump(2) << '\n';
            // One test after the write covers a failed open too, since a stream that did not open
            // ignores the output and stays in its failed state.
            if (!file) return Fail(c, "cannot write '" + c.text + "'");
            return Step::Next;
        }
        case ScriptOp::Hash: {
            char text[32];
            // Padded to 16 hex digits, so 0x1f prints as 000000000000001f and hashes from
            // different runs line up.
            std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(WorldStateHash(w)));
            out() << script_.file << ':' << c.line << ": hash " << text << " at frame " << w.time().frameCount << '\n';
            return Step::Next;
        }
        case ScriptOp::Screenshot: {
            if (!host_.screenshot) return Fail(c, "this run cannot take screenshots");
            std::string error;
            if (!host_.screenshot(c.text, c.size, error)) return Fail(c, error);
            return Step::Next;
        }
        case ScriptOp::Log:
            Log::Info(script_.file + ":" + std::to_string(c.line) + ": " + c.text);
            return Step::Next;
        case ScriptOp::Quit:
            // Skips the remaining commands, so none of them runs if further frames follow the
            // request to quit.
            next_ = script_.commands.size();
            w.Quit();
            return Step::Stop;
    }
    return Step::Next;
}

}  // namespace engine
