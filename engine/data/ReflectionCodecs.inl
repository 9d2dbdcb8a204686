// Template codecs of Reflection.h: enums, references, vectors and registered structs.
#pragma once

namespace engine {

template <class E>
bool FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::Read(E& out, const Json& v, ReadContext& ctx) {
    if (v.is_number_integer()) {
        out = static_cast<E>(v.get<int>());
        return true;
    }
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E));
    if (v.is_string()) {
        if (!info) {
            ctx.Error("this enum has no registered value names; use a number");
            return false;
        }
        if (const int* value = info->ValueOf(v.get<std::string>())) {
            out = static_cast<E>(*value);
            return true;
        }
        std::string names;
        for (const auto& [n, _] : info->values) names += (names.empty() ? "" : ", ") + n;
        ctx.Error("'" + v.get<std::string>() + "' is not a value of " + info->name + " (" + names + ")");
        return false;
    }
    ctx.Error("expected an enum value name or number, got " + detail::TypeWord(v));
    return false;
}

template <class E>
Json FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::Write(const E& v, WriteContext&) {
    if (const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E)))
        if (const std::string* name = info->NameOf(static_cast<int>(v))) return *name;
    return static_cast<int>(v);
}

template <class T>
bool FieldCodec<Ref<T>>::Read(Ref<T>& out, const Json& v, ReadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) {
        ctx.Error("expected a reference (\"#id\", \"@resource\" or an object path) or null, got " + detail::TypeWord(v));
        return false;
    }
    ctx.ResolveLater(v.get<std::string>(), [&out](GameObject& target) -> std::string {
        if constexpr (std::is_same_v<T, GameObject>) {
            out = &target;
            return {};
        } else {
            T* c = target.GetComponent<T>();
            if (!c) return "object '" + target.transform().path() + "' has no component of the field's type";
            out = c;
            return {};
        }
    });
    return true;
}

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v, WriteContext& ctx) {
    T* target = v.get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return ctx.Reference(target);
    else
        return ctx.Reference(&static_cast<Component*>(target)->gameObject());
}

template <class T>
void FieldCodec<Ref<T>>::Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) {
    T* original = from.get();
    to = original ? static_cast<T*>(ctx.Remap(static_cast<Object*>(original))) : nullptr;
}

template <class T>
bool FieldCodec<std::vector<T>>::Read(std::vector<T>& out, const Json& v, ReadContext& ctx) {
    if (!v.is_array()) {
        ctx.Error("expected an array, got " + detail::TypeWord(v));
        return false;
    }
    // Sized once before reading: references resolved later point into these elements.
    out.clear();
    out.resize(v.size());
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        ok = FieldCodec<T>::Read(out[i], v[i], ctx) && ok;
    }
    ctx.fieldPath = base;
    return ok;
}

template <class T>
Json FieldCodec<std::vector<T>>::Write(const std::vector<T>& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
    return out;
}

template <class T>
void FieldCodec<std::vector<T>>::Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& ctx) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) CopyField(from[i], to[i], ctx);
}

namespace detail {
bool ReadStruct(const TypeInfo* info, void* object, const Json& v, ReadContext& ctx);
Json WriteStruct(const TypeInfo* info, const void* object, WriteContext& ctx);
void CopyStruct(const TypeInfo* info, const void* from, void* to, CopyContext& ctx);
}  // namespace detail

template <class S>
    requires(Reflectable<S> && !std::is_base_of_v<Component, S>)
struct FieldCodec<S> {
    static bool Read(S& out, const Json& v, ReadContext& ctx) {
        return detail::ReadStruct(TypeRegistry::Instance().Find(typeid(S)), &out, v, ctx);
    }
    static Json Write(const S& v, WriteContext& ctx) {
        return detail::WriteStruct(TypeRegistry::Instance().Find(typeid(S)), &v, ctx);
    }
    static void Copy(const S& from, S& to, CopyContext& ctx) {
        to = from;  // unreflected members too; reflected references are then remapped
        detail::CopyStruct(TypeRegistry::Instance().Find(typeid(S)), &from, &to, ctx);
    }
};

}  // namespace engine
