// Object trees from JSON.
#include "engine/data/ObjectReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/ScenePart.h"

namespace engine {

// Works on the raw text by counting open brackets, so the depth is known before anything is
// parsed. It returns the zero-based offset of the bracket that goes past the limit, or npos. With
// limit 2, the text "[[[" gives depths 1, 2, 3 and returns 2.
std::size_t JsonTooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and an escaped backslash does not hide the real closing quote.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            // Brackets inside a string are plain text. Without this state a label such as "[[["
            // would count as nesting.
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

namespace {

// Walks a text that failed to parse up to the failure, keeping the objects and keys around it,
// so that the error can say where it is the way the object reader does: the object's path of
// names and the component's field.
class JsonErrorLocator final : public nlohmann::json_sax<Json> {
public:
    // Bytes the parser had read when it failed, counting the offending one, so it is one more than
    // that byte's offset. Zero means no error was reported.
    std::size_t byte = 0;
    std::string message;

    // "object 'Main Camera': field 'Camera.fieldOfView'", or less when the names are not known.
    std::string Where() const {
        // First pass: joins the names of the open objects, outermost first, and remembers the
        // innermost named one. A name that stands after the failure in the text has not been seen
        // yet and is left out.
        std::string objectPath;
        std::size_t named = frames_.size();
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (!frames_[i].object || frames_[i].name.empty()) continue;
            objectPath += (objectPath.empty() ? "" : "/") + frames_[i].name;
            named = i;
        }
        std::string field;
        // Second pass: from the innermost named object down to the failure, or from the outermost
        // frame when none has a name. Keys "components", index 0 and "fieldOfView" first build
        // "components[0]"; then the type "Camera" of the inner object replaces that, which gives
        // "Camera.fieldOfView".
        for (std::size_t i = named == frames_.size() ? 0 : named; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (!f.object) {
                field += "[" + std::to_string(f.index) + "]";
                continue;
            }
            // A known type is a better anchor than the route to it, so it replaces the text so
            // far. The named object itself is skipped, because its name is already in the object
            // path.
            if (i != named && !f.type.empty()) field = f.type;
            if (!f.key.empty()) field += (field.empty() ? "" : ".") + f.key;
        }
        std::string where;
        if (!objectPath.empty()) where = "object '" + objectPath + "'";
        if (!field.empty()) where += (where.empty() ? "" : ": ") + std::string("field '") + field + "'";
        return where;
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& value) override {
        // A string at the top level has no frame around it. The key must be looked at before
        // Value() clears it, or names and types would not be recognised.
        if (!frames_.empty() && frames_.back().object) {
            Frame& f = frames_.back();
            // Cut to 60 bytes, like keys and types, to keep the error message short when the data
            // holds very long strings.
            if (f.key == "name") f.name = value.substr(0, 60);
            if (f.key == "type") f.type = value.substr(0, 60);
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        frames_.push_back({true});
        return true;
    }
    bool key(string_t& value) override {
        frames_.back().key = value.substr(0, 60);
        return true;
    }
    bool end_object() override {
        // The frame goes first, so that Value() then counts the finished object as one value of
        // whatever encloses it.
        frames_.pop_back();
        return Value();
    }
    bool start_array(std::size_t) override {
        frames_.push_back({false});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        return Value();
    }
    // Returning false stops the parser. The frames still open at that moment are what Where()
    // reads, so nothing may pop them afterwards.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        byte = position;
        message = e.what();
        return false;
    }

private:
    // One open object or array. Objects use the key, name and type; arrays use the index, which is
    // that of the element being read now.
    struct Frame {
        bool object = false;
        std::string key, name, type;
        std::size_t index = 0;
    };
    // A value ends: in an array the next one has the next index, in an object the next key is
    // not known yet.
    bool Value() {
        // The outermost value has just ended, so there is no container to move on.
        if (frames_.empty()) return true;
        if (frames_.back().object)
            frames_.back().key.clear();
        else
            ++frames_.back().index;
        return true;
    }
    // Containers still open, outermost first. Closed ones are popped, so siblings that were read
    // completely leave no trace in the error's path.
    std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." without
// the parts the message says itself, and not longer than a line.
std::string PlainJsonMessage(std::string text) {
    if (text.rfind("[json.exception.", 0) == 0) text.erase(0, text.find("] ") + 2);
    // This test looks at the start of the text, so it works only after the exception tag has been
    // cut off above. The position goes because JsonErrorText states it itself.
    if (text.rfind("parse error at line ", 0) == 0) text.erase(0, text.find(": ") + 2);
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

std::string JsonErrorText(const std::string& text, const std::string& file) {
    JsonErrorLocator locator;
    Json::sax_parse(text, &locator);
    // Turns the count of bytes read into the offset of the offending byte. The clamp keeps it
    // inside the text, since a failure at the very end can be reported one past the last byte.
    const std::size_t end = std::min(locator.byte > 0 ? locator.byte - 1 : 0, text.size());
    // The search starts one byte before the error, so a newline that is itself the offending byte
    // still belongs to the line it ends.
    const std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    const std::size_t column = end - (lineStart == std::string::npos || end == 0 ? 0 : lineStart + 1) + 1;
    const std::string where = locator.Where();
    return file + ": malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
           (where.empty() ? "" : " (" + where + ")") + ": " + PlainJsonMessage(locator.message);
}

}  // namespace

// Returns the value, or nullopt with `error` filled in. `error` is left untouched on success, so
// callers should test the result and not the string.
std::optional<Json> ParseJson(const std::string& text, const std::string& file, std::string& error) {
    // Copying or printing a value recurses once per level; text nested far deeper than any data
    // file is refused before it can run the stack out.
    if (const std::size_t at = JsonTooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos) {
        error = file + ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                std::to_string(at);
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which has to be caught
    // here before anyone reads from it.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        error = JsonErrorText(text, file);
        return std::nullopt;
    }
    return json;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code ec;
    // The error_code overload reports trouble without throwing. A status that is neither missing
    // nor a folder goes on to the open below, which has its own error.
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        error = path + ": no such file";
        return std::nullopt;
    }
    if (type == std::filesystem::file_type::directory) {
        error = path + ": is a folder, not a file";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk, with no newline translation, so the offsets
    // in JSON errors match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The input stream is tested, not `text`: copying from an empty file sets the fail bit on
    // `text`, yet an empty file is a valid result and comes back as an empty string.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// The reading context of one file: ids, roots and the references waiting for the whole tree.
class ObjectReader::Context : public ReadContext {
public:
    Context(World& world, std::string file) : ReadContext(std::move(file)), world_(world) {}

    // Called while fields are read, when the target may not exist yet. The current paths are
    // copied because they will have moved on to other objects by the time the reference is
    // resolved.
    void ResolveLater(std::string reference, Assign assign) override {
        pending_.push_back({std::move(reference), std::move(assign), objectPath, fieldPath});
    }

    // Runs once the whole tree exists, so references may point forwards as well as backwards. A
    // failure does not end the loop: each bad reference is reported at the place where it was
    // written.
    void Resolve() {
        for (auto& p : pending_) {
            GameObject* target = Find(p.reference);
            if (!target) {
                ErrorAt(p.objectPath, p.fieldPath, "reference '" + p.reference + "' finds no object");
                continue;
            }
            // The assigner answers with an empty string on success, otherwise with the text of the
            // problem, such as a target that does not suit the field.
            if (std::string problem = p.assign(*target); !problem.empty()) ErrorAt(p.objectPath, p.fieldPath, problem);
        }
        pending_.clear();
    }

    // Filled from the "id" keys as objects are read, and looked up by "#id" references.
    std::map<std::string, Ref<GameObject>> ids;
    // Top-level objects, the starting points for path references. Build fills this before it calls
    // Resolve.
    std::vector<Ref<GameObject>> roots;
    std::vector<Ref<GameObject>> made;  // every root made, deleted again on failure

private:
    struct Pending {
        std::string reference;
        Assign assign;
        std::string objectPath;
        std::string fieldPath;
    };

    // Three forms: "#id" looks in this context's ids, "@path" asks Resources, and the rest is a
    // path of names that starts at a root, not at the object holding the reference. Null means not
    // found.
    GameObject* Find(const std::string& reference) {
        if (reference.empty()) return nullptr;
        if (reference[0] == '#') {
            auto it = ids.find(reference.substr(1));
            return it == ids.end() ? nullptr : it->second.get();
        }
        if (reference[0] == '@') return world_.Module<Resources>().LoadReferenced(reference.substr(1));
        const std::size_t slash = reference.find('/');
        // For "Canvas/Panel/Button", `first` is "Canvas" and the root's transform is asked for
        // "Panel/Button". Without a slash the whole text is the root's name.
        const std::string first = reference.substr(0, slash);
        for (auto& root : roots) {
            GameObject* r = root.get();
            if (!r || r->name() != first) continue;
            if (slash == std::string::npos) return r;
            // Roots may share a name. If the rest of the path is not below this one, the loop goes
            // on to the next root with that name.
            if (Transform* t = r->transform().Find(std::string_view(reference).substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    World& world_;
    std::vector<Pending> pending_;
};

ObjectReader::ObjectReader(World& world, std::string file)
    : world_(world), ctx_(std::make_unique<Context>(world, std::move(file))) {}

// Defined here because Context is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
ObjectReader::~ObjectReader() = default;

const std::vector<std::string>& ObjectReader::errors() const { return ctx_->errors(); }

std::string ObjectReader::ErrorText() const {
    std::string out;
    for (const auto& e : ctx_->errors()) out += (out.empty() ? "" : "\n") + e;
    return out;
}

// All or nothing: returns the roots when no error was recorded, otherwise deletes what was made
// and returns an empty list. Reading goes on after an error, so one run can report several.
std::vector<GameObject*> ObjectReader::Build(const Json& specs, Scene& scene) {
    // The construction stays open through reading, resolving and clean-up. Each path through this
    // function must reach the matching EndConstruction, so do not add an early return.
    world_.BeginConstruction();
    // A lone object is treated as a list of one.
    const Json list = specs.is_array() ? specs : Json::array({specs});
    for (const Json& spec : list)
        if (GameObject* root = ReadObject(spec, scene, nullptr, "")) {
            ctx_->roots.emplace_back(root);
            ctx_->made.emplace_back(root);
        }
    // The paths still name the last object read. Pending references carry their own, so the shared
    // ones are cleared before resolving.
    ctx_->objectPath.clear();
    ctx_->fieldPath.clear();
    ctx_->Resolve();

    std::vector<GameObject*> roots;
    if (!ctx_->ok()) {
        // Failed trees are destroyed before the construction closes. The Refs are asked again
        // because a root may be gone by now.
        for (auto& r : ctx_->made)
            if (GameObject* o = r.get()) world_.DestroyImmediate(*o);
    } else {
        for (auto& r : ctx_->roots)
            if (GameObject* o = r.get()) roots.push_back(o);
    }
    world_.EndConstruction();
    return roots;
}

// Makes one object and, by recursion, everything below it. Null comes back only when the spec is
// not a JSON object or its include fails; other errors are recorded and the object is still built,
// so that the rest of its keys get checked too.
GameObject* ObjectReader::ReadObject(const Json& spec, Scene& scene, Transform* parent, const std::string& parentPath) {
    Context& ctx = *ctx_;
    ctx.fieldPath.clear();
    if (!spec.is_object()) {
        ctx.objectPath = parentPath;
        ctx.Error("an object must be a JSON object, got " + detail::TypeWord(spec));
        return nullptr;
    }
    if (spec.contains("include")) {
        std::string error;
        // The expanded spec is read in place of this one, with the same parent and path. If it has
        // an include of its own, the recursion expands that as well.
        if (std::optional<Json> expanded = ExpandInclude(spec, world_.Module<Resources>(), error))
            return ReadObject(*expanded, scene, parent, parentPath);
        // The name is needed only for the error's path. On a const Json, operator[] requires the
        // key to exist, hence the contains() test before it.
        const std::string name = spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : "GameObject";
        ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.fieldPath = "include";
        ctx.Error(error);
        return nullptr;
    }
    std::string name = "GameObject";
    if (spec.contains("name")) {
        if (spec["name"].is_string())
            name = spec["name"].get<std::string>();
        else {
            ctx.objectPath = parentPath;
            ctx.fieldPath = "name";
            ctx.Error("expected a string, got " + detail::TypeWord(spec["name"]));
        }
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;

    GameObject* object = nullptr;
    bool missingTemplate = false;
    if (spec.contains("template")) {
        ctx.fieldPath = "template";
        const Json& t = spec["template"];
        Resources& resources = world_.Module<Resources>();
        // Asked before Load and tested before the null check below, so that a template reached
        // from within its own loading is reported as a cycle and not as a missing file.
        const bool cycle = t.is_string() && resources.IsLoading(t.get<std::string>());
        GameObject* original = t.is_string() ? resources.Load(t.get<std::string>()) : nullptr;
        if (!t.is_string()) {
            ctx.Error("expected a resource path, got " + detail::TypeWord(t));
        } else if (cycle) {
            ctx.Error("template '" + t.get<std::string>() + "' contains a copy of itself");
        } else if (!original) {
            // The rest of the file still loads; what was meant to stand here shows as a placeholder.
            ctx.Warn("template '" + t.get<std::string>() + "' could not be loaded; a placeholder stands in");
            missingTemplate = true;
        }
        if (original) {
            object = CloneTree(*original, scene, parent);
            // The copy takes the name from this spec, or "GameObject" when the spec gives none, in
            // place of the template's own name.
            object->SetName(name);
        }
        ctx.fieldPath.clear();
    }
    // Also reached when a template was refused or missing. The object is made anyway, so the
    // remaining keys, components and children can still be read and checked.
    if (!object) {
        object = world_.CreateObject(name, &scene);
        if (parent) object->transform().SetParent(parent, false);
    }
    // Done before the spec's own components are read, so an entry there of the same type patches
    // the placeholder's component and does not add a second one.
    if (missingTemplate) AddPlaceholderLook(*object);

    // Handles the keys that stand for themselves. Components, children and active are skipped here
    // and read afterwards in that fixed order, wherever they stand in the spec.
    for (const auto& [key, value] : spec.items()) {
        ctx.objectPath = path;
        ctx.fieldPath = key;
        if (key == "name" || key == "template" || key == "components" || key == "children" || key == "active") continue;
        if (key == "id") {
            if (!value.is_string() || value.get<std::string>().empty())
                ctx.Error("an id must be a non-empty string");
            else if (!ctx.ids.emplace(value.get<std::string>(), object).second)
                ctx.Error("id '" + value.get<std::string>() + "' is used twice in this file");
        } else if (key == "tag") {
            if (!value.is_string())
                ctx.Error("expected a tag name, got " + detail::TypeWord(value));
            else if (!world_.layers().IsKnownTag(value.get<std::string>()))
                ctx.Error("unknown tag '" + value.get<std::string>() + "' (tags are listed in build.json)");
            else
                object->SetTag(value.get<std::string>());
        } else if (key == "layer") {
            // Stays -1 for a value that is neither a string nor an integer, so the range test
            // below refuses it as well. Layers run from 0 to 31: 32 and 1.5 both end as "unknown
            // layer".
            int layer = -1;
            if (value.is_string())
                layer = world_.layers().Find(value.get<std::string>());
            else if (value.is_number_integer())
                layer = value.get<int>();
            if (layer < 0 || layer > 31)
                ctx.Error("unknown layer " + value.dump());
            else
                object->SetLayer(layer);
        } else if (key == "position" || key == "scale") {
            glm::vec3 v(0.0f);
            // A single number is a uniform scale: 2 becomes (2, 2, 2). A position has no such
            // short form and goes to ReadFloats, and when that fails the transform keeps what it
            // had.
            if (key == "scale" && value.is_number()) v = glm::vec3(value.get<float>());
            else if (!detail::ReadFloats(value, &v[0], 3, ctx)) continue;
            if (key == "position")
                object->transform().SetLocalPosition(v);
            else
                object->transform().SetLocalScale(v);
        } else if (key == "rotation") {
            // Left without a value here, so it may be used only when the codec reports success.
            glm::quat q;
            if (FieldCodec<glm::quat>::Read(q, value, ctx)) object->transform().SetLocalRotation(q);
        } else if (key == "remove") {
            ctx.Error("nothing of this name to remove in the included part");
        } else if (key == "before") {
            ctx.Error("no sibling named " + value.dump() + " to stand before");
        } else {
            // A misspelled key fails the file instead of being silently ignored.
            ctx.Error("unknown object key");
        }
    }

    if (spec.contains("components")) {
        ctx.objectPath = path;
        ctx.fieldPath = "components";
        if (spec["components"].is_array())
            ReadComponents(*object, spec["components"]);
        else
            ctx.Error("expected an array of components, got " + detail::TypeWord(spec["components"]));
    }
    if (spec.contains("children")) {
        const Json& children = spec["children"];
        if (!children.is_array()) {
            ctx.objectPath = path;
            ctx.fieldPath = "children";
            ctx.Error("expected an array of objects, got " + detail::TypeWord(children));
        } else {
            // Each child becomes a new object under this one, next to any children a template copy
            // brought along. A null result needs no handling, since its error is already recorded.
            for (const Json& child : children) ReadObject(child, scene, &object->transform(), path);
        }
    }
    ctx.objectPath = path;
    ctx.fieldPath = "active";
    // Read last, when the components and children are in place. Without the key, the object keeps
    // the state it was created or copied with.
    if (spec.contains("active")) {
        bool active = true;
        if (FieldCodec<bool>::Read(active, spec["active"], ctx)) object->SetActive(active);
    }
    return object;
}

void ObjectReader::AddPlaceholderLook(GameObject& object) {
    // A magenta box where drawing is registered; data-only worlds get the bare object.
    if (!TypeRegistry::Instance().Find("MeshRenderer")) return;
    // Parsed once, on the first placeholder that needs it, and then read through the same code as
    // components from a file.
    static const Json look = Json::parse(R"([{"type": "MeshRenderer", "mesh": "Box",
        "overrides": [{"name": "_Color", "value": [1.0, 0.0, 1.0, 1.0]}]}])");
    ReadComponents(object, look);
}

// Adds or patches components from a JSON array. A bad entry or field is reported and skipped, and
// the rest of the list is still read.
void ObjectReader::ReadComponents(GameObject& object, const Json& list) {
    Context& ctx = *ctx_;
    // A copy, because the context's own path can change while fields are read; each entry starts
    // again from this one.
    const std::string objectPath = ctx.objectPath;
    std::unordered_set<const TypeInfo*> readHere;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& spec = list[i];
        ctx.objectPath = objectPath;
        ctx.fieldPath = "components[" + std::to_string(i) + "]";
        // A type with a field called "type" is named under "component" instead.
        const char* typeKey = spec.is_object() && spec.contains("component") ? "component" : "type";
        if (!spec.is_object() || !spec.contains(typeKey) || !spec[typeKey].is_string()) {
            ctx.Error("a component needs a \"type\" (or \"component\") name");
            continue;
        }
        const std::string type = spec[typeKey].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        // The registry also holds types that are not components, and those cannot be attached to
        // an object.
        if (!info || !info->isComponent()) {
            ctx.Error("unknown component type '" + type + "'");
            continue;
        }
        // On a template copy, the entry patches the copy's component of that type if it has one.
        // A second entry of a type in this list adds another: patching the first again would
        // overwrite fields whose references are still waiting to be resolved.
        Component* component = readHere.contains(info) ? nullptr : info->getFrom(object);
        if (!component) component = object.AddComponent(info->create());
        readHere.insert(info);
        // Field access starts from the pointer to the concrete type, which need not have the same
        // address as its Component base. Do not pass `component` itself to access().
        void* target = info->fromComponent(component);
        for (const auto& [key, value] : spec.items()) {
            // Only the key that named the type is skipped. When that is "component", a "type" key
            // in the same entry is read as an ordinary field.
            if (key == typeKey) continue;
            ctx.fieldPath = type + "." + key;
            // Handled ahead of the registered fields, so a field registered under the name
            // "enabled" cannot be set from data.
            if (key == "enabled") {
                bool enabled = true;
                if (FieldCodec<bool>::Read(enabled, value, ctx)) component->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                ctx.Error("unknown field of " + type);
                continue;
            }
            // The codec writes straight into the field. A reference may instead be queued through
            // ResolveLater, so such a field can stay unset until Build calls Resolve.
            f->read(f->access(target), value, ctx);
        }
    }
}

}  // namespace engine
