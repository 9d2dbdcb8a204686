// Type registry, reading contexts and the codecs of the built-in field types.
#include "engine/data/Reflection.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// The first match wins, so where an inherited field and an own field share a name, the one
// registered earlier is found. The pointer leads into the fields vector: don't keep it across
// ExtendType, which may grow that vector.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// Returns a pointer so that a name whose value is 0 can be told from an unknown name.
const int* EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return &v;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so registration doesn't depend on the order in which globals are
    // initialised.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact type only. TypeOf passes the dynamic type of a component, so an unregistered
// class derived from a registered one gives nullptr, not its base's table.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

// Plain structs share the map but have no create function, which is how isComponent leaves them
// out. Names come out in the map's sorted order.
std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_)
        if (info->isComponent()) names.push_back(name);
    return names;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Registering twice (tests, several start-ups in one process) keeps the first table.
    if (auto it = byName_.find(info->name); it != byName_.end()) return *it->second;
    TypeInfo& ref = *info;
    // byName_ owns the table and byType_ only points to it. This line must run before the move
    // below empties info; the table itself stays at the same address.
    byType_[info->type] = info.get();
    byName_.emplace(info->name, std::move(info));
    return ref;
}

// Unlike Add, a second registration of the same enum replaces the first.
void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) { enums_.insert_or_assign(type, std::move(info)); }

std::string TypeNameOf(const Component& component) {
    const TypeInfo* info = TypeRegistry::Instance().TypeOf(component);
    return info ? info->name : "Component";
}

// The argument's kind isn't compared with the method's: the bound invoker converts it through
// ArgAs. An int 3 reaches a float method as 3.0f, and a string given to an int method arrives as
// 0.
bool InvokeMethod(Component& target, std::string_view method, const MethodArg& arg, std::string* error) {
    const TypeInfo* info = TypeRegistry::Instance().TypeOf(target);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        if (error) *error = Concat(info ? info->name : std::string("an unregistered component"), " has no method '", method, "'");
        return false;
    }
    // The invoker casts its void* straight to the registered class, so the pointer must first go
    // through fromComponent, which adjusts it where the Component base isn't at the start of the
    // object.
    m->invoke(info->fromComponent(&target), arg);
    return true;
}

// --- contexts ---

namespace {
// Builds "file: object 'Level/Door': field 'Door.speed': message", leaving out the object or field
// part when its path is empty.
std::string PlaceText(const std::string& file, const std::string& objectAt, const std::string& fieldAt,
                      std::string_view message) {
    std::string text = file;
    if (!objectAt.empty()) text += ": object '" + objectAt + "'";
    if (!fieldAt.empty()) text += ": field '" + fieldAt + "'";
    text += ": ";
    text += message;
    return text;
}
}  // namespace

void ReadContext::Error(std::string_view message) { ErrorAt(objectPath, fieldPath, message); }

void ReadContext::ErrorAt(const std::string& objectAt, const std::string& fieldAt, std::string_view message) {
    errors_.push_back(PlaceText(file_, objectAt, fieldAt, message));
}

void ReadContext::Warn(std::string_view message) const { Log::Warning(PlaceText(file_, objectPath, fieldPath, message)); }

// This base context has no objects to search, so it reports the reference at once and drops the
// assign callback.
void ReadContext::ResolveLater(std::string reference, Assign) {
    Error("reference '" + reference + "' cannot be resolved here");
}

Json WriteContext::Reference(const GameObject* target) {
    return target ? Json(target->transform().path()) : Json(nullptr);
}

// --- built-in codecs ---

namespace detail {

// The words include their article so that they fit after "got " in the codecs' messages.
std::string TypeWord(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unexpected value";
    }
}

// The length must match exactly. Elements are stored as they are checked, so [1, "x", 3] sets
// out[0] to 1 before failing at element 1; a caller that needs the old value kept must read into a
// temporary.
bool ReadFloats(const Json& value, float* out, int count, ReadContext& ctx) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        ctx.Error(Concat("expected an array of ", count, " numbers, got ", TypeWord(value)));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) {
            ctx.Error(Concat("element ", i, " should be a number, got ", TypeWord(value[static_cast<std::size_t>(i)])));
            return false;
        }
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

Json WriteFloats(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(values[i]);
    return out;
}

// Fields that the data doesn't name keep their current values. A bad key doesn't stop the loop, so
// one pass reports the problems of all keys.
bool ReadStruct(const TypeInfo* info, void* object, const Json& v, ReadContext& ctx) {
    if (!info) {
        ctx.Error("this struct type is not registered");
        return false;
    }
    if (!v.is_object()) {
        ctx.Error("expected an object of " + info->name + " fields, got " + TypeWord(v));
        return false;
    }
    // Each key is appended to this saved path, and nested structs extend it further; it is put
    // back after the loop so that later errors name the right field.
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (const auto& [key, value] : v.items()) {
        ctx.fieldPath = base + "." + key;
        const FieldInfo* f = info->FindField(key);
        if (!f) {
            ctx.Error("unknown field of " + info->name);
            ok = false;
            continue;
        }
        // The read stands before ok in the condition so that it still runs after an earlier field
        // has failed.
        ok = f->read(f->access(object), value, ctx) && ok;
    }
    ctx.fieldPath = base;
    return ok;
}

Json WriteStruct(const TypeInfo* info, const void* object, WriteContext& ctx) {
    Json out = Json::object();
    if (!info) return out;
    // access takes a mutable pointer because reading shares it; the field is then passed to write
    // as const.
    for (const FieldInfo& f : info->fields) out[f.name] = f.write(f.access(const_cast<void*>(object)), ctx);
    return out;
}

// Copies registered fields only; anything else in the target stays as it was. The context travels
// along so that references inside the struct can be remapped.
void CopyStruct(const TypeInfo* info, const void* from, void* to, CopyContext& ctx) {
    if (!info) return;
    for (const FieldInfo& f : info->fields) f.copy(f.access(const_cast<void*>(from)), f.access(to), ctx);
}

}  // namespace detail

// Strict: 0, 1 and "true" are refused.
bool FieldCodec<bool>::Read(bool& out, const Json& v, ReadContext& ctx) {
    if (!v.is_boolean()) {
        ctx.Error("expected true or false, got " + detail::TypeWord(v));
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(int& out, const Json& v, ReadContext& ctx) {
    if (v.is_number_integer()) {
        // Widened first so that a value such as 3000000000 is caught by the range test and not cut
        // down to an int.
        const auto n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            ctx.Error("integer out of range");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    // 3.0 is an integer in data written by hand or by tools; 3.5 is not.
    if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) < 2e9) {
        // The 2e9 limit lies below the int maximum of 2147483647, so this cast can't overflow. It
        // also means 2100000000.0 is refused although 2100000000 is accepted.
        out = static_cast<int>(v.get<double>());
        return true;
    }
    ctx.Error("expected an integer, got " + detail::TypeWord(v));
    return false;
}

// Integers are accepted too, so 2 reads as 2.0f.
bool FieldCodec<float>::Read(float& out, const Json& v, ReadContext& ctx) {
    if (!v.is_number()) {
        ctx.Error("expected a number, got " + detail::TypeWord(v));
        return false;
    }
    out = v.get<float>();
    return true;
}

bool FieldCodec<double>::Read(double& out, const Json& v, ReadContext& ctx) {
    if (!v.is_number()) {
        ctx.Error("expected a number, got " + detail::TypeWord(v));
        return false;
    }
    out = v.get<double>();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& out, const Json& v, ReadContext& ctx) {
    if (!v.is_string()) {
        ctx.Error("expected a string, got " + detail::TypeWord(v));
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool FieldCodec<glm::quat>::Read(glm::quat& out, const Json& v, ReadContext& ctx) {
    // Reading into a local leaves out untouched when the array is bad.
    glm::vec3 euler(0.0f);
    if (!detail::ReadFloats(v, &euler[0], 3, ctx)) return false;
    out = EulerToQuat(euler);
    return true;
}

// Writes the three-angle form that Read accepts. A quaternion doesn't remember the angles it came
// from, so the triple may differ from the one in the data and still mean the same rotation.
Json FieldCodec<glm::quat>::Write(const glm::quat& v, WriteContext&) {
    const glm::vec3 euler = QuatToEuler(v);
    return detail::WriteFloats(&euler[0], 3);
}

}  // namespace engine
