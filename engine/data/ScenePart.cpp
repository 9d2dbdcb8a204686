// Laying scene parts into the files that include them.
#include "engine/data/ScenePart.h"

#include <algorithm>
#include <vector>

#include "engine/data/Resources.h"

namespace engine {
namespace {

// Lays an object spec that has an "include" over the part it names, and repeats while the result
// still includes something. ExpandInclude drives this: it fetches each part from Resources and
// hands it to MergeObjectSpec as the base, with what was merged so far on top, so outer files win
// over inner ones. MergeObjectSpec replaces plain keys and sends component and child lists to
// MergeComponents and MergeChildren; the latter calls MergeObjectSpec again for each child it
// patches.
std::string StringAt(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// As the reader names a component: under "component" when the type has a field called "type".
std::string TypeOf(const Json& component) {
    return StringAt(component, component.is_object() && component.contains("component") ? "component" : "type");
}

bool Flag(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

void MergeComponents(Json& base, const Json& over) {
    if (!base.is_array() || !over.is_array()) {
        base = over;  // not lists: the reader reports whichever is wrong
        return;
    }
    // One flag per base entry, so that repeated types pair up in order: with Text, Image, Text in
    // the base, the second Text in `over` skips entry 0 and patches entry 2.
    std::vector<bool> patched(base.size(), false);
    for (const Json& entry : over) {
        const std::string type = TypeOf(entry);
        std::size_t match = 0;
        while (match < base.size() && (type.empty() || patched[match] || TypeOf(base[match]) != type)) ++match;
        if (match == base.size()) {
            base.push_back(entry);
            patched.push_back(true);
            continue;
        }
        patched[match] = true;
        for (const auto& [key, value] : entry.items()) base[match][key] = value;
    }
}

// A child while the lists are being merged. Only an unpatched child from the base can be matched
// by name, so a second entry with the same name takes the next such child or is added.
struct Child {
    Json spec;
    bool fromBase = false;
    bool patched = false;
};

// Puts `child` before the sibling named `before`; false (and appended) when there is none.
bool PlaceBefore(std::vector<Child>& children, Child child, const std::string& before) {
    auto at = std::find_if(children.begin(), children.end(), [&](const Child& c) { return StringAt(c.spec, "name") == before; });
    const bool found = at != children.end();
    children.insert(found ? at : children.end(), std::move(child));
    return found;
}

void MergeChildren(Json& base, const Json& over) {
    if (!base.is_array() || !over.is_array()) {
        base = over;
        return;
    }
    std::vector<Child> children;
    for (Json& b : base) children.push_back({std::move(b), true, false});
    for (const Json& entry : over) {
        const std::string name = StringAt(entry, "name");
        const std::string before = StringAt(entry, "before");
        auto match = std::find_if(children.begin(), children.end(), [&](const Child& c) {
            return !name.empty() && c.fromBase && !c.patched && StringAt(c.spec, "name") == name;
        });
        Json patch = entry;
        if (match != children.end()) {
            if (Flag(entry, "remove")) {
                children.erase(match);
                continue;
            }
            patch.erase("before");
            Child merged{MergeObjectSpec(std::move(match->spec), patch), true, true};
            if (before.empty()) {
                *match = std::move(merged);
                continue;
            }
            // Taken out before the search, so the child cannot be placed before itself. With A, B,
            // C and an entry that puts C before A, the result is C, A, B. If the sibling is not
            // found, the child goes last and keeps its "before", which a deeper part may still
            // satisfy.
            children.erase(match);
            if (!PlaceBefore(children, merged, before)) children.back().spec["before"] = before;
            continue;
        }
        // Nothing to patch: a new child (a "remove" stays for an inner part, or for the reader).
        if (before.empty() || Flag(entry, "remove")) {
            children.push_back({patch, false, false});
            continue;
        }
        patch.erase("before");
        if (!PlaceBefore(children, {patch, false, false}, before)) children.back().spec["before"] = before;
    }
    base = Json::array();
    for (Child& c : children) base.push_back(std::move(c.spec));
}

}  // namespace

Json MergeObjectSpec(Json base, const Json& over) {
    if (!base.is_object() || !over.is_object()) return over;
    for (const auto& [key, value] : over.items()) {
        // A list the base lacks is copied as it is, with any "remove" or "before" inside it.
        if ((key == "components" || key == "children") && base.contains(key)) {
            if (key == "components")
                MergeComponents(base[key], value);
            else
                MergeChildren(base[key], value);
        } else {
            base[key] = value;
        }
    }
    return base;
}

std::optional<Json> ExpandInclude(const Json& spec, Resources& resources, std::string& error) {
    Json result = spec;
    std::vector<std::string> seen;
    while (result.is_object() && result.contains("include")) {
        const Json& include = result["include"];
        if (!include.is_string()) {
            error = "expected the name of a part, got " + detail::TypeWord(include);
            return std::nullopt;
        }
        // Copied, because erasing "include" below destroys the string that `include` refers to.
        const std::string name = include.get<std::string>();
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            error = "part '" + name + "' includes itself";
            return std::nullopt;
        }
        // With the limit at 16, a chain of 16 different parts is accepted and a seventeenth is
        // refused.
        if (static_cast<int>(seen.size()) >= kMaxPartDepth) {
            error = "parts include parts more than " + std::to_string(kMaxPartDepth) + " deep";
            return std::nullopt;
        }
        seen.push_back(name);
        const Json* part = resources.LoadPart(name, error);
        if (!part) return std::nullopt;
        // Erased before the merge, so that an "include" found afterwards is the part's own. The
        // old one would otherwise override it and name the same part again.
        result.erase("include");
        result = MergeObjectSpec(*part, result);
    }
    return result;
}

}  // namespace engine
