// Dumping and hashing object state.
#include "engine/data/StateDump.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Turns live objects into a JSON tree and folds that tree into one 64-bit number. DumpObject
// recurses through the child transforms, DumpScene and DumpWorld wrap its results, and HashState
// works on the serialised text, so the values and the order of components and children both feed
// the hash. A component whose type isn't registered is still listed, with a generic name and its
// enabled flag.
Json DumpObject(const GameObject& object) {
    WriteContext ctx;
    const Transform& t = object.transform();
    Json out = {
        {"name", object.name()},
        {"active", object.activeSelf()},
        {"tag", object.tag()},
        {"layer", object.layer()},
        {"position", FieldCodec<glm::vec3>::Write(t.localPosition(), ctx)},
        {"rotation", FieldCodec<glm::quat>::Write(t.localRotation(), ctx)},
        {"scale", FieldCodec<glm::vec3>::Write(t.localScale(), ctx)},
    };
    Json components = Json::array();
    for (const auto& c : object.components()) {
        const TypeInfo* info = TypeRegistry::Instance().TypeOf(*c);
        // Named as the reader takes it back: under "component" when "type" is one of its fields.
        const char* typeKey = info && info->FindField("type") ? "component" : "type";
        Json entry = {{typeKey, info ? info->name : "Component"}, {"enabled", c->enabled()}};
        if (info) {
            // The field accessors take the pointer that fromComponent returns, so it is fetched
            // once and shared by the loop below.
            void* self = info->fromComponent(c.get());
            for (const FieldInfo& f : info->fields) entry[f.name] = f.write(f.access(self), ctx);
        }
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t.children()) children.push_back(DumpObject(child->gameObject()));
    out["children"] = std::move(children);
    return out;
}

Json DumpScene(const Scene& scene) {
    Json roots = Json::array();
    for (const GameObject* root : scene.GetRootGameObjects()) roots.push_back(DumpObject(*root));
    return {{"scene", scene.name()}, {"objects", std::move(roots)}};
}

// The frame number is part of the dump, so two identical scenes at different frames hash
// differently.
Json DumpWorld(World& world) {
    return {{"frame", world.time().frameCount},
            {"active", DumpScene(world.scenes().activeScene())},
            {"persistent", DumpScene(world.scenes().persistentScene())}};
}

std::uint64_t HashState(const Json& dump) {
    const std::string text = dump.dump();
    std::uint64_t hash = 14695981039346656037ULL;
    // Reading the bytes as unsigned keeps those from 0x80 up from sign-extending, which would flip
    // the upper bits of the hash in the xor.
    for (unsigned char ch : text) {
        hash ^= ch;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::uint64_t WorldStateHash(World& world) { return HashState(DumpWorld(world)); }

}  // namespace engine
