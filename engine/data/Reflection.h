// Reflection: every component type (and every plain struct used as a field) registers its fields
// and invokable methods once. The same table loads scene and template JSON, copies objects on
// instantiation, binds scene events to methods by name, and dumps state.
//
//   struct Door : engine::Component {
//       float speed = 2.0f;                   ///< units per second
//       engine::Ref<engine::GameObject> frame;
//       void Open();
//       static void Reflect(engine::TypeBuilder<Door>& t) {
//           t.Field("speed", &Door::speed).Field("frame", &Door::frame).Method("Open", &Door::Open);
//       }
//   };
//   engine::RegisterComponent<Door>("Door");  // once, at start-up
//
// Field types: bool, int, float, double, std::string, glm vec2/3/4, glm::quat (Euler degrees in
// data), registered enums (name or number in data), registered structs, Ref<GameObject>,
// Ref<any component>, SceneEvent, Curve, and std::vector of any of these.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;

class ReadContext;
class WriteContext;
class CopyContext;

/// How one C++ field type is read from data, written out and copied. Specialised below and in
/// SceneEvent.h / Curve.h; registered enums and structs get theirs from the registry.
template <class T, class Enable = void>
struct FieldCodec;

/// The argument of a method bound in data or called by automation.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };

struct FieldInfo {
    std::string name;
    std::function<void*(void*)> access;  // object (as its registered type) to field
    std::function<bool(void* field, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* field, WriteContext& ctx)> write;
    std::function<void(const void* from, void* to, CopyContext& ctx)> copy;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* object, const MethodArg& arg)> invoke;
};

/// A registered component or struct type.
class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Components only.
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> fromComponent;        // Component* to the registered type
    std::function<Component*(const GameObject&)> getFrom;  // first component of this type on an object

    bool isComponent() const { return static_cast<bool>(create); }
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

/// Named integer values of a registered enum.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view valueName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// The registered table itself, for ExtendType; nullptr when the type is not registered.
    TypeInfo* FindMutable(std::type_index type);
    /// The registered type of a component instance, or nullptr.
    const TypeInfo* TypeOf(const Component& component) const { return Find(typeid(component)); }
    const EnumInfo* FindEnum(std::type_index type) const;
    std::vector<std::string> ComponentNames() const;

    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    void AddEnum(std::type_index type, EnumInfo info);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
};

/// The registered name of a component's type, or "Component" when it is not registered.
std::string TypeNameOf(const Component& component);

// --- contexts ---

/// Reading data: where we are (for messages), errors, and references resolved after the tree.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}
    virtual ~ReadContext() = default;

    const std::string& file() const { return file_; }
    std::string objectPath;  ///< path of the object being read
    std::string fieldPath;   ///< "Component.field[2].inner"

    /// Records an error that names the file, object path and field.
    void Error(std::string_view message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    /// Looks up a reference text ("#id", "@resource/path" or "Root/Child") once every object of
    /// the file exists. `assign` gets the object and returns an error text, empty when it took
    /// it; a reference that finds nothing is an error of its own. Loaders override this.
    using Assign = std::function<std::string(GameObject&)>;
    virtual void ResolveLater(std::string reference, Assign assign);

    /// Records an error at an explicit place (for errors found after reading moved on).
    void ErrorAt(const std::string& objectAt, const std::string& fieldAt, std::string_view message);
    /// Logs a warning that names the file, object path and field; the read goes on.
    void Warn(std::string_view message) const;

private:
    std::string file_;
    std::vector<std::string> errors_;
};

/// Writing state out: references become object paths.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json Reference(const GameObject* target);
};

/// Copying on instantiation: references into the copied tree point to the copies.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `original` if it is inside the copied tree, else `original` itself.
    virtual Object* Remap(Object* original) { return original; }
};

// --- codecs for built-in field types ---

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

bool ReadFloats(const Json& value, float* out, int count, ReadContext& ctx);
Json WriteFloats(const float* values, int count);
std::string TypeWord(const Json& value);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& v, ReadContext& ctx);
    static Json Write(const bool& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<int> {
    static bool Read(int& out, const Json& v, ReadContext& ctx);
    static Json Write(const int& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<float> {
    static bool Read(float& out, const Json& v, ReadContext& ctx);
    static Json Write(const float& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<double> {
    static bool Read(double& out, const Json& v, ReadContext& ctx);
    static Json Write(const double& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& v, ReadContext& ctx);
    static Json Write(const std::string& v, WriteContext&) { return v; }
};
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& out, const Json& v, ReadContext& ctx) { return detail::ReadFloats(v, &out[0], N, ctx); }
    static Json Write(const V& v, WriteContext&) { return detail::WriteFloats(&v[0], N); }
};
/// Rotations are Euler degrees [x, y, z] in data.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(glm::quat& out, const Json& v, ReadContext& ctx);
    static Json Write(const glm::quat& v, WriteContext&);
};

/// Registered enums: a value name ("Good") or its number in data; names when written.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const Json& v, ReadContext& ctx);
    static Json Write(const E& v, WriteContext&);
};

/// References: "#id", "@resource/path" (a template) or an object path; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& v, ReadContext& ctx);
    static Json Write(const Ref<T>& v, WriteContext& ctx);
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const Json& v, ReadContext& ctx);
    static Json Write(const std::vector<T>& v, WriteContext& ctx);
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& ctx);
};

// Copy defaults to assignment for codecs without a Copy of their own.
template <class T>
concept HasCopy = requires(const T& a, T& b, CopyContext& c) { FieldCodec<T>::Copy(a, b, c); };

template <class T>
void CopyField(const T& from, T& to, CopyContext& ctx) {
    if constexpr (HasCopy<T>)
        FieldCodec<T>::Copy(from, to, ctx);
    else
        to = from;
}

// --- builders ---

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A data field. `name` is the key in data files; keep it equal to the designed field name.
    template <class T>
    TypeBuilder& Field(const char* name, T C::*member) {
        FieldInfo f;
        f.name = name;
        f.access = [member](void* object) -> void* { return &(static_cast<C*>(object)->*member); };
        f.read = [](void* field, const Json& value, ReadContext& ctx) {
            return FieldCodec<T>::Read(*static_cast<T*>(field), value, ctx);
        };
        f.write = [](const void* field, WriteContext& ctx) { return FieldCodec<T>::Write(*static_cast<const T*>(field), ctx); };
        f.copy = [](const void* from, void* to, CopyContext& ctx) {
            CopyField(*static_cast<const T*>(from), *static_cast<T*>(to), ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A method that scene events and automation may call: no argument, or one bool, int,
    /// float or string.
    TypeBuilder& Method(const char* name, void (C::*fn)()) {
        return AddMethod(name, ArgKind::None, [fn](void* o, const MethodArg&) { (static_cast<C*>(o)->*fn)(); });
    }
    TypeBuilder& Method(const char* name, void (C::*fn)(bool)) {
        return AddMethod(name, ArgKind::Bool, [fn](void* o, const MethodArg& a) { (static_cast<C*>(o)->*fn)(ArgAs<bool>(a)); });
    }
    TypeBuilder& Method(const char* name, void (C::*fn)(int)) {
        return AddMethod(name, ArgKind::Int, [fn](void* o, const MethodArg& a) { (static_cast<C*>(o)->*fn)(ArgAs<int>(a)); });
    }
    TypeBuilder& Method(const char* name, void (C::*fn)(float)) {
        return AddMethod(name, ArgKind::Float, [fn](void* o, const MethodArg& a) { (static_cast<C*>(o)->*fn)(ArgAs<float>(a)); });
    }
    TypeBuilder& Method(const char* name, void (C::*fn)(const std::string&)) {
        return AddMethod(name, ArgKind::String,
                         [fn](void* o, const MethodArg& a) { (static_cast<C*>(o)->*fn)(ArgAs<std::string>(a)); });
    }

    /// Takes over the fields and methods of a registered base type (register the base first).
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, C>);
        const TypeInfo* base = TypeRegistry::Instance().Find(typeid(Base));
        // Silently skipping would leave every inherited field unreadable from data.
        if (!base) throw std::logic_error("register the base type before '" + info_.name + "', which inherits it");
        for (const FieldInfo& bf : base->fields) {
            FieldInfo f = bf;
            f.access = [inner = bf.access](void* o) { return inner(static_cast<Base*>(static_cast<C*>(o))); };
            info_.fields.push_back(std::move(f));
        }
        for (const MethodInfo& bm : base->methods) {
            MethodInfo m = bm;
            m.invoke = [inner = bm.invoke](void* o, const MethodArg& a) { inner(static_cast<Base*>(static_cast<C*>(o)), a); };
            info_.methods.push_back(std::move(m));
        }
        return *this;
    }

private:
    template <class A>
    static A ArgAs(const MethodArg& a) {
        if (const A* v = std::get_if<A>(&a)) return *v;
        if constexpr (std::is_arithmetic_v<A>) {
            if (const int* i = std::get_if<int>(&a)) return static_cast<A>(*i);
            if (const float* f = std::get_if<float>(&a)) return static_cast<A>(*f);
            if (const bool* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
        }
        return A{};
    }
    TypeBuilder& AddMethod(const char* name, ArgKind kind, std::function<void(void*, const MethodArg&)> invoke) {
        info_.methods.push_back(MethodInfo{name, kind, std::move(invoke)});
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& t) { T::Reflect(t); };

/// Registers component type C under `name`, with the fields and methods of C::Reflect if any.
template <class C>
const TypeInfo& RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, C>);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(C);
    info->create = [] { return std::unique_ptr<Component>(Component::Make<C>()); };
    info->fromComponent = [](Component* c) -> void* { return static_cast<C*>(c); };
    info->getFrom = [](const GameObject& o) -> Component* { return o.GetComponent<C>(); };
    if constexpr (Reflectable<C>) {
        TypeBuilder<C> builder(*info);
        C::Reflect(builder);
    }
    return TypeRegistry::Instance().Add(std::move(info));
}

/// Registers a plain struct used as a field type; it needs a static Reflect.
template <class S>
const TypeInfo& RegisterStruct(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(S);
    TypeBuilder<S> builder(*info);
    S::Reflect(builder);
    return TypeRegistry::Instance().Add(std::move(info));
}

/// Adds fields and methods to a type registered earlier, from a module that completes the types
/// they name (a controller in an early module whose fields point at a later module's components).
/// Names the table already has stay as they are, so extending twice changes nothing. False when
/// C is not registered.
template <class C>
bool ExtendType(const std::function<void(TypeBuilder<C>&)>& add) {
    TypeInfo* info = TypeRegistry::Instance().FindMutable(typeid(C));
    if (!info) return false;
    TypeInfo extra;
    TypeBuilder<C> builder(extra);
    add(builder);
    for (FieldInfo& f : extra.fields)
        if (!info->FindField(f.name)) info->fields.push_back(std::move(f));
    for (MethodInfo& m : extra.methods)
        if (!info->FindMethod(m.name)) info->methods.push_back(std::move(m));
    return true;
}

/// Registers the value names of an enum: RegisterEnum<ItemType>("ItemType", {{"Good", 0}, {"Bad", 1}}).
template <class E>
void RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    TypeRegistry::Instance().AddEnum(typeid(E), EnumInfo{std::move(name), std::move(values)});
}

/// Calls a registered method by name on a component; false (with `error` set) when it cannot.
bool InvokeMethod(Component& target, std::string_view method, const MethodArg& arg, std::string* error = nullptr);

}  // namespace engine

#include "engine/data/ReflectionCodecs.inl"
