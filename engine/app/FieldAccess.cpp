// Object state by name.
#include "engine/app/FieldAccess.h"

#include <cctype>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Reads and writes the state of live objects through text such as "Transform.position.x".
// SplitProperty cuts the text into this struct, and ReadProperty and WriteProperty then take one
// of three routes: the object's own properties, the fixed Transform table, or a field found
// through the type registry. Values travel as Json on each route. Writing to a Transform or a
// field fetches the current value, changes the whole or one element, and stores the result back,
// so a single element can be set without knowing the others.
struct PropertyPath {
    std::string component;  // empty for the object's own properties
    std::string field;
    std::string element;    // "x".."w" or a number; empty for the whole value
};

// Only the first two dots split. "active" is a field alone, "Transform.position.x" fills all three
// parts, and in "A.b.c.d" the element is "c.d", which ElementIndex later refuses.
PropertyPath SplitProperty(std::string_view property) {
    PropertyPath p;
    const std::size_t firstDot = property.find('.');
    if (firstDot == std::string_view::npos) {
        p.field = std::string(property);
        return p;
    }
    p.component = std::string(property.substr(0, firstDot));
    std::string_view rest = property.substr(firstDot + 1);
    const std::size_t secondDot = rest.find('.');
    // Without a second dot the position is npos, and substr then takes all that is left.
    p.field = std::string(rest.substr(0, secondDot));
    if (secondDot != std::string_view::npos) p.element = std::string(rest.substr(secondDot + 1));
    return p;
}

// "x".."w" or a decimal index; -1 when it is neither.
int ElementIndex(const std::string& element) {
    // The colour letters are plain aliases: "r" also picks the first element of a position.
    if (element == "x" || element == "r") return 0;
    if (element == "y" || element == "g") return 1;
    if (element == "z" || element == "b") return 2;
    if (element == "w" || element == "a") return 3;
    // At most six digits, so the result stays at or below 999999 and cannot overflow an int.
    if (element.empty() || element.size() > 6) return -1;
    int n = 0;
    for (char c : element) {
        // The cast is needed because isdigit is undefined for negative char values. A sign is not
        // a digit, so "-1" is refused.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

Json Vec3Json(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// On failure out may already hold the first elements, so it may be used only after true.
bool JsonVec3(const Json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// The getter returns a copy. A change reaches the Transform only through the setter, which takes
// all three numbers at once.
struct TransformProperty {
    const char* name;
    std::function<glm::vec3(const Transform&)> get;
    std::function<void(Transform&, const glm::vec3&)> set;
};

// Built on the first call and never changed afterwards, so the pointers FindTransformProperty
// returns stay valid.
const std::vector<TransformProperty>& TransformProperties() {
    static const std::vector<TransformProperty> table = {
        {"position", [](const Transform& t) { return t.position(); }, [](Transform& t, const glm::vec3& v) { t.SetPosition(v); }},
        {"localPosition", [](const Transform& t) { return t.localPosition(); },
         [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }},
        {"eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
         [](Transform& t, const glm::vec3& v) { t.SetEulerAngles(v); }},
        {"localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
         [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); }},
        {"localScale", [](const Transform& t) { return t.localScale(); },
         [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }},
    };
    return table;
}

const TransformProperty* FindTransformProperty(const std::string& name) {
    for (const TransformProperty& p : TransformProperties())
        if (name == p.name) return &p;
    return nullptr;
}

// Picks one element of an array value, or the whole value.
bool SelectElement(const Json& whole, const std::string& element, Json& out, std::string& error) {
    if (element.empty()) {
        out = whole;
        return true;
    }
    const int index = ElementIndex(element);
    // A value that is not an array has no elements. For [1, 2, 3] the element "w" is index 3 and
    // is refused, since the size is 3.
    if (index < 0 || !whole.is_array() || index >= static_cast<int>(whole.size())) {
        error = "no element '" + element + "' in " + whole.dump();
        return false;
    }
    out = whole[static_cast<std::size_t>(index)];
    return true;
}

// Writes `value` into one element of `whole` (or replaces it), for read-modify-write of vectors.
bool ReplaceElement(Json& whole, const std::string& element, const Json& value, std::string& error) {
    // Does not look at the type of the new value; that is left to JsonVec3 or the field's own
    // reader. An index past the end is an error, so the array never grows.
    if (element.empty()) {
        whole = value;
        return true;
    }
    const int index = ElementIndex(element);
    if (index < 0 || !whole.is_array() || index >= static_cast<int>(whole.size())) {
        error = "no element '" + element + "' in " + whole.dump();
        return false;
    }
    whole[static_cast<std::size_t>(index)] = value;
    return true;
}

// Points into a live component, so it is for immediate use and must not be kept. The component is
// remembered so that WriteProperty can call OnValidate on it.
struct FieldTarget {
    const FieldInfo* field = nullptr;
    void* address = nullptr;
    Component* component = nullptr;
};

bool FindField(const GameObject& object, const PropertyPath& p, FieldTarget& target, std::string& error) {
    // An unknown name and a registered type that is not a component give the same error.
    const TypeInfo* type = TypeRegistry::Instance().Find(p.component);
    if (!type || !type->isComponent()) {
        error = "no component type '" + p.component + "'";
        return false;
    }
    Component* component = type->getFrom(object);
    if (!component) {
        error = "'" + object.transform().path() + "' has no " + p.component;
        return false;
    }
    target.field = type->FindField(p.field);
    if (!target.field) {
        error = p.component + " has no field '" + p.field + "'";
        return false;
    }
    // The accessor works on the pointer fromComponent returns, not on the Component pointer
    // itself.
    target.address = target.field->access(type->fromComponent(component));
    target.component = component;
    return true;
}

}  // namespace

// For "A/B/C" the root must be named A, and "B/C" is looked up below it. Returns null when nothing
// matches.
GameObject* FindObjectByPath(World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : world.scenes().loadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            // Several roots may share a name. If one lacks the child, the search goes on to the
            // next, and the first full match in scene order wins.
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
        }
    }
    return nullptr;
}

// When it returns false, out keeps its old value and error says why.
bool ReadProperty(const GameObject& object, std::string_view property, Json& out, std::string& error) {
    const PropertyPath p = SplitProperty(property);
    if (p.component.empty()) {
        if (p.field == "active") out = object.activeInHierarchy();
        else if (p.field == "activeSelf") out = object.activeSelf();
        else if (p.field == "name") out = object.name();
        else if (p.field == "tag") out = object.tag();
        else if (p.field == "layer") out = object.layer();
        else {
            error = "unknown property '" + p.field + "' (want Component.field, active, activeSelf, name, tag or layer)";
            return false;
        }
        return true;
    }
    // Handled before the registry is asked, so this name always means the table above.
    if (p.component == "Transform") {
        const TransformProperty* tp = FindTransformProperty(p.field);
        if (!tp) {
            error = "Transform has no property '" + p.field + "'";
            return false;
        }
        return SelectElement(Vec3Json(tp->get(object.transform())), p.element, out, error);
    }
    FieldTarget target;
    if (!FindField(object, p, target, error)) return false;
    WriteContext writer;
    // The field is turned into Json as a whole first, and the element is picked from that.
    return SelectElement(target.field->write(target.address, writer), p.element, out, error);
}

bool WriteProperty(GameObject& object, std::string_view property, const Json& value, std::string& error) {
    const PropertyPath p = SplitProperty(property);
    if (p.component.empty()) {
        // Both names end in the same SetActive, although ReadProperty answers them from two
        // different getters.
        if (p.field == "active" || p.field == "activeSelf") {
            if (!value.is_boolean()) {
                error = "'" + p.field + "' takes true or false";
                return false;
            }
            object.SetActive(value.get<bool>());
            return true;
        }
        error = "'" + p.field + "' cannot be written (only active and Component.field)";
        return false;
    }
    if (p.component == "Transform") {
        const TransformProperty* tp = FindTransformProperty(p.field);
        if (!tp) {
            error = "Transform has no property '" + p.field + "'";
            return false;
        }
        // With a position of (1, 2, 3), writing 5 to "Transform.position.y" makes [1, 5, 3], and
        // SetPosition gets all three.
        Json whole = Vec3Json(tp->get(object.transform()));
        glm::vec3 v;
        if (!ReplaceElement(whole, p.element, value, error)) return false;
        // Checked after the replacement, so it catches a text put into one element as well as a
        // whole value of the wrong length. The Transform is untouched until this passes.
        if (!JsonVec3(whole, v)) {
            error = "Transform." + p.field + " takes numbers, not " + value.dump();
            return false;
        }
        tp->set(object.transform(), v);
        return true;
    }
    FieldTarget target;
    if (!FindField(object, p, target, error)) return false;
    WriteContext writer;
    // The same read, change and store as for Transform, but the field's own writer and reader do
    // the conversion.
    Json whole = target.field->write(target.address, writer);
    if (!ReplaceElement(whole, p.element, value, error)) return false;
    ReadContext reader("script");
    // Both paths are set before the read so that the reader has them if it reports an error.
    reader.objectPath = object.transform().path();
    reader.fieldPath = p.component + "." + p.field;
    // Both tests are needed: a read may return true and still have recorded errors in the reader.
    const bool ok = target.field->read(target.address, whole, reader) && reader.ok();
    target.component->OnValidate();  // a failed read may still have changed part of the value
    if (!ok) {
        // Only the first recorded error is passed on; the general message covers a read that
        // failed without recording one.
        error = reader.errors().empty() ? "cannot set " + reader.fieldPath + " to " + value.dump() : reader.errors().front();
        return false;
    }
    return true;
}

}  // namespace engine
