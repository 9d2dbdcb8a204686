// SceneEvent: a list of (target, method) calls set in data, plus listeners added in code; invoked
// in that order. Buttons' clicks and other designer-wired reactions use it.
//
// In data: [{"target": "Canvas/Play", "component": "GameManager", "method": "startGame"},
//           {"target": "#menu", "method": "SetActive", "arg": false}]
// Without "component" the call goes to the object itself (SetActive is the one such method).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Reflection.h"

namespace engine {

struct SceneEventCall {
    Ref<GameObject> target;
    std::string component;  ///< registered component type; empty for the object itself
    std::string method;
    MethodArg arg;
};

class SceneEvent {
public:
    std::vector<SceneEventCall> calls;

    Event<>::Token AddListener(std::function<void()> listener) { return listeners_.Subscribe(std::move(listener)); }
    void RemoveListener(Event<>::Token token) { listeners_.Unsubscribe(token); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t listenerCount() const { return listeners_.listenerCount(); }

    /// Runs the data calls (a target that has gone is skipped with a warning), then the listeners.
    void Invoke() const;

    // Copies share the data calls; listeners added in code stay with the original.
    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : calls(other.calls) {}
    SceneEvent& operator=(const SceneEvent& other) {
        calls = other.calls;
        return *this;
    }

private:
    Event<> listeners_;
};

template <>
struct FieldCodec<SceneEvent> {
    static bool Read(SceneEvent& out, const Json& v, ReadContext& ctx);
    static Json Write(const SceneEvent& v, WriteContext& ctx);
    static void Copy(const SceneEvent& from, SceneEvent& to, CopyContext& ctx);
};

}  // namespace engine
