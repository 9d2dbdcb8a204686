// Scene event calls: reading and checking them, and invoking them by name.
#include "engine/data/SceneEvent.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Reads lists of calls from JSON, checks them against the type registry and later runs them by
// name. Read gives each argument a type from its JSON form, tests it against the kind the method
// declares, and leaves the target to be resolved once the objects exist. Invoke looks the
// component type and method up again on every run, so a call stores only names, an argument and a
// target reference. Write and Copy carry the same calls to JSON or to another event.
bool ArgMatches(ArgKind kind, const MethodArg& arg) {
    switch (kind) {
        case ArgKind::None: return true;  // an argument given to a method without one is ignored
        case ArgKind::Bool: return std::holds_alternative<bool>(arg);
        case ArgKind::Int: return std::holds_alternative<int>(arg);
        // A whole number in data, such as 2, is stored as an int, so a float method has to accept
        // it; the invoker converts it to 2.0f.
        case ArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case ArgKind::String: return std::holds_alternative<std::string>(arg);
    }
    return false;
}

MethodArg ArgFromJson(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Must come before is_number, which is also true for integers: 2 becomes an int and 2.5 a
    // float. Null, arrays and objects fall through to the empty argument.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

Json ArgToJson(const MethodArg& a) {
    if (const bool* b = std::get_if<bool>(&a)) return *b;
    if (const int* i = std::get_if<int>(&a)) return *i;
    if (const float* f = std::get_if<float>(&a)) return *f;
    if (const std::string* s = std::get_if<std::string>(&a)) return *s;
    return nullptr;
}

}  // namespace

void SceneEvent::Invoke() const {
    const auto snapshot = calls;  // a call may change this event's list
    for (const SceneEventCall& call : snapshot) {
        GameObject* target = call.target.get();
        if (!target) {
            Log::Warning(Concat("scene event call '", call.method, "' skipped: its target is gone"));
            continue;
        }
        if (call.component.empty()) {
            // Read admits only a bool here. For a call built in code, any other argument type
            // counts as false, and testing the type first keeps std::get from throwing.
            if (call.method == "SetActive") target->SetActive(std::holds_alternative<bool>(call.arg) && std::get<bool>(call.arg));
            continue;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(call.component);
        // A registered plain struct has no getFrom, so it ends in the same warning as an unknown
        // type.
        Component* c = info && info->getFrom ? info->getFrom(*target) : nullptr;
        std::string error;
        if (!c)
            Log::Warning(Concat("scene event call '", call.method, "' skipped: '", target->transform().path(), "' has no ",
                                call.component));
        else if (!InvokeMethod(*c, call.method, call.arg, &error))
            Log::Warning(error);
    }
    listeners_.Invoke();
}

bool FieldCodec<SceneEvent>::Read(SceneEvent& out, const Json& v, ReadContext& ctx) {
    if (!v.is_array()) {
        ctx.Error("expected an array of calls ({\"target\", \"component\", \"method\", \"arg\"}), got " + detail::TypeWord(v));
        return false;
    }
    out.calls.clear();
    // Sized once, up front: the resolvers below keep references to these elements, and growing the
    // list later would leave them dangling.
    out.calls.resize(v.size());
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Errors name the call by index, as in "Button.onClick[1]". A rejected call is skipped but
        // keeps its slot, and the loop goes on so that one read reports the faults of every call.
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        const Json& c = v[i];
        SceneEventCall& call = out.calls[i];
        if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("method") ||
            !c["method"].is_string()) {
            ctx.Error("a call needs a \"target\" reference and a \"method\" name");
            ok = false;
            continue;
        }
        for (const auto& [key, _] : c.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg") {
                ctx.Error("unknown key '" + key + "' in a call");
                ok = false;
            }
        call.method = c["method"].get<std::string>();
        call.arg = c.contains("arg") ? ArgFromJson(c["arg"]) : MethodArg{};
        if (c.contains("component")) {
            if (!c["component"].is_string()) {
                ctx.Error("\"component\" must be a type name");
                ok = false;
                continue;
            }
            call.component = c["component"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Instance().Find(call.component);
            const MethodInfo* m = info ? info->FindMethod(call.method) : nullptr;
            // Structs share the registry with components, so being registered is not enough to be
            // called on an object.
            if (!info || !info->isComponent()) {
                ctx.Error("unknown component type '" + call.component + "'");
                ok = false;
                continue;
            }
            if (!m) {
                ctx.Error(info->name + " has no method '" + call.method + "'");
                ok = false;
                continue;
            }
            if (!ArgMatches(m->arg, call.arg)) {
                ctx.Error("the argument does not fit " + info->name + "." + call.method);
                ok = false;
                continue;
            }
        } else if (call.method != "SetActive" || !std::holds_alternative<bool>(call.arg)) {
            ctx.Error("a call without \"component\" can only be SetActive with a true/false \"arg\"");
            ok = false;
            continue;
        }
        const std::string component = call.component;
        // Runs after Read has returned, so the event must still be in place then. The registry
        // lookup is not tested for null because the name was found above. The target is assigned
        // before the component check, so it stays set even when an error text is returned.
        ctx.ResolveLater(c["target"].get<std::string>(), [&call, component](GameObject& target) -> std::string {
            call.target = &target;
            if (component.empty()) return {};
            const TypeInfo* info = TypeRegistry::Instance().Find(component);
            if (!info->getFrom(target)) return "target '" + target.transform().path() + "' has no " + component;
            return {};
        });
    }
    ctx.fieldPath = base;
    return ok;
}

Json FieldCodec<SceneEvent>::Write(const SceneEvent& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const SceneEventCall& call : v.calls) {
        Json c = {{"target", ctx.Reference(call.target.get())}, {"method", call.method}};
        // Keys left out here read back as an empty component name and an empty argument.
        if (!call.component.empty()) c["component"] = call.component;
        if (!std::holds_alternative<std::monostate>(call.arg)) c["arg"] = ArgToJson(call.arg);
        out.push_back(std::move(c));
    }
    return out;
}

void FieldCodec<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, CopyContext& ctx) {
    to.calls = from.calls;
    // Only the target needs remapping: a button wired to a panel in the same copied tree then
    // drives the copied panel, while a target outside the tree stays shared.
    for (SceneEventCall& call : to.calls)
        call.target = call.target ? static_cast<GameObject*>(ctx.Remap(call.target.get())) : nullptr;
}

}  // namespace engine
